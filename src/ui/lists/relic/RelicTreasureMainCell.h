#pragma once
// A player row of the relic ranking: medal or rank number, avatar, name, reward and score. The
// name comes from another player and is shown as plain text.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "ui/lists/relic/RelicTreasureItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"


namespace RelicTreasureSrcoll {

class RelicTreasureScrollControl;

class RelicTreasureMainCell : public RelicTreasureItem {
public:
    template <typename T>
    using Ref = platform::ObjectRef<T>;

    Ref<platform::Image> background, backgroundSelf;
    // Holds the medal pictures as its images "medal1st", "medal2st", "medal3st".
    Ref<platform::GameObject> tempRankMedal;
    Ref<platform::Image> rankMedal, playerIcon, rewardIcon;
    Ref<platform::Text> rankNum, playername, rewardCount, score;
    Ref<platform::Button> reward;
    Ref<RelicTreasureScrollControl> scrollControl;
    Ref<PassUserTagEffect> passUserTagEffect;

    void UpdataCardData(const RelicTreasureCellData* data) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Finds the parts (at creation, or on the first fill of a copy that was never active).
    void FindParts();
    void SetSprite(platform::Image* image, const std::string& spriteName) const;
    // The object the parts were found on (a copy finds its own).
    platform::ObjectRef<platform::GameObject> foundOn_;
};

}  // namespace RelicTreasureSrcoll
