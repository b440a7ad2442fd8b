#pragma once
// The tournament card view: ranking cards that slide in from the right one after another when
// scripts hand in the rows, a pinned copy of the player's own card at the bottom of the view
// while the player's row is out of sight, and a clan bubble on each card.

#include "platform/core/Object.h"
#include "platform/ui/lists/PositionScrollView.h"
#include "ui/lists/rank/RankingItemData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace TournamentScroll::Medal {

class MedalContext : public platform::ScrollViewContext {
public:
    // (ranking, the box image's object)
    std::function<void(int32_t, platform::GameObject*)> OnBoxClick;
    // (clan id)
    std::function<void(const std::string&)> OnSelect;

    void Dispose() {
        OnBoxClick = nullptr;
        OnSelect = nullptr;
    }
};

class RankCardScrollView : public platform::ScrollRectView {
public:
    // Seconds a card takes to slide in, and between the starts of two cards.
    static constexpr float interval = 0.128f;
    static constexpr float kCardDelay = 0.048f;
    // The pinned card hangs this far below the view's bottom edge.
    static constexpr float kSelfCardDrop = 20.0f;

    RankCardScrollView();
    RankCardScrollView(const RankCardScrollView& other);

    platform::GameObject* CellTemplate() const;
    MedalContext& medalContext() const { return *medalContext_; }

    std::vector<std::shared_ptr<RankingNewItemData>> rankingNewItemDatas;
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;
    float cardHeight = 0.0f;
    float canvasHeight = 0.0f;
    int32_t showMaxCount = 0;
    std::vector<int32_t> rankList;
    std::shared_ptr<RankingNewItemData> selfItemData;
    std::function<void(int32_t, platform::GameObject*)> OnSelfBoxClickListener;
    bool IsRewardView = false;
    float finalItemDelay = 0.0f;

    platform::GameObject* selfCard() const { return selfCard_.Get(); }
    std::vector<platform::Image*> Boxes() const;

    // Keeps the rows, shows them and starts the entry animation.
    void UpdateData(const std::vector<std::shared_ptr<RankingNewItemData>>& items);
    void RankingStartTween();
    void SetOnBoxClickListener(std::function<void(int32_t, platform::GameObject*)> f) { medalContext_->OnBoxClick = std::move(f); }
    void SetOnPlayerIconListener(std::function<void(const std::string&)> f) { medalContext_->OnSelect = std::move(f); }
    void AddRank(int32_t r);
    void RemoveRank(int32_t r);
    // Shows the pinned card while the view is full and the player's row is below its cards.
    void SetSelfCard();
    // The player's own card, at this vertical position in the view, shows or hides the pinned one.
    void CloseSelfCard(float cardPositionY);

    // Fields: "cardTemplate", "cellContainer", "scroller", "box" (paths; "box" a list),
    // "cellSize", "cellSpacing", "viewportSize", "IsRewardView".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSelfCard(bool show);
    // Slides an object from its current horizontal place to 0 after the delay.
    void SlideIn(platform::GameObject& object, float delay);

    std::shared_ptr<MedalContext> medalContext_;
    platform::ObjectRef<platform::GameObject> selfCard_;
    std::string cardTemplate_;
    std::string cellContainer_;
    std::string scroller_;
    std::vector<std::string> box_;
};

}  // namespace TournamentScroll::Medal
