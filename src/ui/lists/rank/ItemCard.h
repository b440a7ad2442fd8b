#pragma once
// A card of the tournament card view: place (medal or number), head, name, clan, score and
// reward box, and the bubble that leads to the player's clan.

#include "platform/core/Object.h"
#include "platform/ui/lists/PositionScrollView.h"
#include "ui/lists/rank/RankingItemData.h"

#include <functional>
#include <memory>
#include <string>

class PassUserTagEffect;
class PointerPressListener;

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace TournamentScroll::Medal {

class MedalContext;
class RankCardScrollView;
class TempBox;
class TempRankMedal;

class ItemCard : public platform::ScrollViewCell {
public:
    // Whether the player is logged in to the clan service; the clan client sets it at start-up.
    // Unset, bubbles stay closed.
    static std::function<bool()> IsUserLogin;
    // Where the bubble stands above or below the head.
    static constexpr float kBubbleOffset = 170.0f;

    ItemCard() = default;
    // A copy takes the settings; its buttons are connected when it starts.
    ItemCard(const ItemCard& other) : ScrollViewCell(other), paths_(other.paths_) {}

    std::shared_ptr<RankingNewItemData> rankingNewItemData;
    std::string clanId;
    int32_t lastIndex = -1;

    using ScrollViewCell::UpdatePosition;
    void UpdateContent(const std::any& item) override;
    // The card stands at the viewport position; its horizontal place and depth stay.
    void UpdatePosition(float position, float viewportPosition) override;
    void OnBoxClicked();
    void OpenBubble();
    void CloseBubble();

    RankCardScrollView* rankCardScrollView() const;
    platform::GameObject* viewTeam() const;
    platform::Image* box() const;
    platform::Button* btnBoxClick() const;
    platform::Button* playIconClick() const;
    platform::Button* viewTeamClick() const;
    platform::Text* playerName() const;
    platform::Text* clanName() const;

    // Fields: the paths below the card of "background", "background_Self", "tempRankMedal",
    // "medal", "rankNumText", "playerIcon", "playerName", "clanIcon", "clanName", "score",
    // "tempBox", "noBoxText", "box", "btnBoxClick", "playIconClick", "viewTeam", "qipao",
    // "viewTeamClick", "passUserTagEffect", "pointerPressListener".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Track(int32_t index);

    struct Paths {
        std::string background, background_Self, tempRankMedal, medal, rankNumText, playerIcon, playerName, clanIcon,
            clanName, score, tempBox, noBoxText, box, btnBoxClick, playIconClick, viewTeam, qipao, viewTeamClick,
            passUserTagEffect, pointerPressListener;
    };
    Paths paths_;
    // The bubble moves below the head button when it opens, out of reach of its paths.
    platform::ObjectRef<platform::GameObject> viewTeam_, qipao_;
    platform::ObjectRef<platform::Button> viewTeamClick_;
};

}  // namespace TournamentScroll::Medal
