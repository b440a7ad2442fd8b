#pragma once
// Cats: a cat sent into hiding by a hit on its nest comes back when its hiding time is over,
// into a random free neighbouring nest, else into its own nest; a cat with neither is caught.

#include <memory>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class ItemCat;
class ItemCatNest;

class CatControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_Cat)};

    explicit CatControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override { return appearCatInCatNestList.empty() && !anyRecorded(*level, kWatched); }

    void handleCatAppearComplete(float dTime);
    void handleCatAppearAgain(float dTime);
    void getEmptyCatNestRoundFixedCat(int32_t column, int32_t row, std::vector<std::shared_ptr<ItemCatNest>>& list);

    std::vector<std::shared_ptr<ItemCatNest>> searchCatNestList;
    std::vector<std::pair<std::shared_ptr<ItemCatNest>, float>> appearCatInCatNestList;

private:
    void bringBack(const std::shared_ptr<ItemCat>& cat);
    // The cat settles into the nest, which stays locked while it does.
    void appearInNest(const std::shared_ptr<ItemCat>& cat, const std::shared_ptr<ItemCatNest>& nest);
};

}  // namespace MatchThree
