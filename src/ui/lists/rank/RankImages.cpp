/*
 * Maps a place to a slot and looks the slot's path up in the scene on each call, so nothing is
 * cached.
 */
#include "ui/lists/rank/RankImages.h"

#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Image.h"
#include "ui/SceneRef.h"

namespace TournamentScroll {

platform::Image* RankImageHolder::At(std::size_t slot) const {
    return slot < paths_.size() ? FindSceneComponent<platform::Image>(*this, paths_[slot]) : nullptr;
}

// Place 2 gives slot 1 and place 7 gives slot 3, which is null for a holder with three keys; 0 and
// below give null.
platform::Image* RankImageHolder::ForRanking(int32_t ranking) const {
    if (ranking >= 1 && ranking <= 3) return At(static_cast<std::size_t>(ranking - 1));
    return ranking > 3 ? At(3) : nullptr;
}

void RankImageHolder::ReadFields(const nlohmann::json& fields) {
    for (std::size_t i = 0; i < keys_.size(); ++i) paths_[i] = platform::readField(fields, keys_[i], paths_[i]);
}

}  // namespace TournamentScroll
