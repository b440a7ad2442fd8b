#pragma once
// The ranking list with zones: a promotion zone behind the top rows and a demotion zone behind
// the bottom ones, taller rows where a zone's header sits, and one row that can be shown moving
// to another place while the list scrolls there.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/lists/RecyclingListView.h"
#include "ui/lists/rank/RankingItemData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PassUserTagEffect;

namespace platform {
class Button;
class RectTransform;
class Text;
class Image;
}  // namespace platform

namespace TournamentScroll {

class MedalRankingCardItem;

class MedalScrollRect : public platform::Component {
public:
    float promoteZoneMinHeight = 0.0f;
    float demoteZoneMinHeight = 0.0f;
    float defaultItemHeight = 0.0f;
    // (ranking, world position of the box preview slot)
    std::function<void(int32_t, float, float, float)> OnBoxClickListener;

    platform::RecyclingListView* list() const;
    platform::RectTransform* promoteZone() const;
    platform::RectTransform* demoteZone() const;
    // The row that moves in MoveItemTo, none when nothing has moved since the rows were set.
    platform::GameObject* movingCopy() const { return movingCopy_.Get(); }

    int32_t PromoteItemRanking() const { return promoteItemRanking_; }
    int32_t DemoteItemRanking() const { return demoteItemRanking_; }
    float PromoteZoneMinHeight() const { return promoteZoneMinHeight; }
    float DemoteZoneMinHeight() const { return demoteZoneMinHeight; }
    float PromoteZoneHeightOffset() const { return promoteZoneMinHeight - defaultItemHeight; }
    float DemoteZoneHeightOffset() const { return demoteZoneMinHeight - defaultItemHeight; }

    void UpdateRankingItems(const std::vector<std::shared_ptr<RankingItemData>>& items);
    // Puts the row at the top of the view; an index outside the rows does nothing.
    void ScrollTo(int32_t itemIndex);
    void ScrollToBottom(int32_t) {}
    // The promotion zone covers the rows down to the given place (the last row at most).
    void SetStagePromoteZone(int32_t promoteItemRanking);
    // The demotion zone covers the rows from the given place on; it moves down from where it
    // stands, so staging twice moves it twice.
    void SetStageDemoteZone(int32_t demoteItemRanking, bool hasPremoteZone);
    // A copy of the row at `from` stays at the top of the view while the list scrolls to the
    // place `to` over the duration.
    void MoveItemTo(int32_t moveItemRanking, int32_t targetItemRanking, float duration);

    // Card items register themselves when they are made.
    void Register(MedalRankingCardItem& item);
    const std::vector<platform::ObjectRef<MedalRankingCardItem>>& items() const { return items_; }

    // Fields: "list", "content", "itemTemplate", "promoteZone", "demoteZone" (paths below the
    // object; the list defaults to the object itself, the content to its scroll rect's own).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Items in view fit their heights to the zones again, and the list lays out now.
    void Refit();
    void DropMovingCopy();

    int32_t promoteItemRanking_ = -1;
    int32_t demoteItemRanking_ = -1;
    std::vector<platform::ObjectRef<MedalRankingCardItem>> items_;
    platform::ObjectRef<platform::GameObject> movingCopy_;
    std::string list_;
    std::string content_;
    std::string itemTemplate_;
    std::string promoteZone_;
    std::string demoteZone_;
};

class MedalRankingCardItem : public platform::RecyclingListItem {
public:
    // Rankings above this read "100+", at this scale.
    static constexpr int32_t kMaxShownRanking = 100;
    static constexpr float kCappedRankScale = 0.8f;

    MedalRankingCardItem() = default;
    MedalRankingCardItem(const MedalRankingCardItem& other) : RecyclingListItem(other), paths_(other.paths_) {}

    float defaultItemHeight = 0.0f;
    std::shared_ptr<RankingItemData> curRankingItemData;
    platform::Vector3 rawRankNumScale;

    MedalScrollRect* medalScrollRect() const;
    int32_t CurItemRanking() const { return curRankingItemData ? curRankingItemData->ranking : -1; }
    bool IsPromoteZoneAttachedItem(const RankingItemData* record) const;
    bool IsDemoteZoneAttachedItem(const RankingItemData* record) const;
    platform::Text* rankNumText() const;
    platform::Text* playerNameText() const;
    platform::Text* clanNameText() const;

    void UpdateItemData(const std::any& data) override;
    void Hide() override;
    // The height the current row asks for (a zone's row is taller); reported to the list.
    void FitHeight();
    void OnBoxClicked();

    // Fields: the paths below the item of "normalCardBackgroud", "selfCardbackgroud",
    // "templateMedals", "templateBoxes", "rankMedal", "rankNumText", "playerNameText",
    // "clanNameText", "scoreText", "boxImage", "btnClickBox", "boxPreviewSlot",
    // "passUserTagEffect".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void Render(const RankingItemData& row);

    struct Paths {
        std::string normalCardBackgroud, selfCardbackgroud, templateMedals, templateBoxes, rankMedal, rankNumText,
            playerNameText, clanNameText, scoreText, boxImage, btnClickBox, boxPreviewSlot, passUserTagEffect;
    };
    Paths paths_;
    platform::ObjectRef<platform::ItemSizeBinder> binder_;
};

}  // namespace TournamentScroll
