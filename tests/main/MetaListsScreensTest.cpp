// The feature-list screens opened from the start screen's lists menu, played with the mouse: the
// tournament cards and ranking (drag, wheel, box taps, the pinned own card, the moving row) and
// the avatar grid (a choice that shows, a locked avatar that stays locked).

#include <gtest/gtest.h>

#include "main/ScreensTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/lists/Scroller.h"
#include "ui/lists/head/HeadGridView.h"
#include "ui/lists/head/HeadItemCell.h"
#include "ui/lists/rank/ItemCard.h"
#include "ui/lists/rank/MedalScrollRect.h"
#include "ui/lists/rank/RankCardScrollView.h"

namespace {

class MetaListsScreensTest : public screenstest::ScreensFixture {
protected:
    static platform::Vector2 CentreOf(platform::GameObject& object) {
        const platform::Rect r = platform::RectOf(object).worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    void ClickAt(platform::Vector2 at) {
        input_->mouseMove(at);
        Step();
        input_->mouseDown(platform::MouseButton::Left, at);
        Step();
        input_->mouseUp(platform::MouseButton::Left, at);
        Step(2);
    }
    void Drag(platform::Vector2 from, float up) {
        input_->mouseMove(from);
        Step();
        input_->mouseDown(platform::MouseButton::Left, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            input_->mouseMove({from.x, from.y + up * static_cast<float>(i) / 10.0f});
            Step();
        }
        input_->mouseUp(platform::MouseButton::Left, {from.x, from.y + up});
        Step(2);
    }
    void Open(const std::string& button, const std::string& screen) {
        BattleManager::SetPlayedAtTheWindow(true);
        StartGame();
        Step(2);
        Click("StartMenu/lists_button/Lists");
        ASSERT_TRUE(StepUntilLogged("[screens] lists", 10));
        Click("lists_panel/" + button);
        ASSERT_TRUE(StepUntilLogged("[screens] " + screen, 10));
    }
};

TEST_F(MetaListsScreensTest, TheTournamentCardsAndRankingScrollWithTheMouseAndAnswerTaps) {
    Open("Tournament", "tournament");
    Step(30);
    auto* cards = platform::GameObject::Find("Canvas/TournamentPanel/Cards")->GetComponent<TournamentScroll::Medal::RankCardScrollView>();
    auto* ranking = platform::GameObject::Find("Canvas/TournamentPanel/Ranking")->GetComponent<TournamentScroll::MedalScrollRect>();
    ASSERT_TRUE(cards && ranking);
    // The player's name, from the server, inside the game's own markup: escaped.
    EXPECT_EQ(Shown("TournamentPanel/Header"), "<color=#ffd54a>Your place</color>: 57, You <lt>3");
    EXPECT_EQ(ranking->PromoteItemRanking(), 3);
    EXPECT_EQ(ranking->DemoteItemRanking(), 10);
    ASSERT_NE(cards->selfCard(), nullptr);
    EXPECT_EQ(cards->selfCard()->GetComponent<TournamentScroll::Medal::ItemCard>()->rankingNewItemData->ranking, 57);

    // A drag of 200 pixels up moves the 80-pixel cards by two and a half and leaves them there;
    // the player's own row is still far below, so its card is pinned.
    const platform::Vector2 middle = CentreOf(*cards->gameObject());
    Drag(middle, 200.0f);
    const float position = cards->scroller()->position();
    EXPECT_GT(position, 2.0f);
    EXPECT_LT(position, 2.6f);
    Step(5);
    EXPECT_FLOAT_EQ(cards->scroller()->position(), position);
    EXPECT_TRUE(cards->selfCard()->activeSelf());

    // A tap on a card's reward box reaches the box callback.
    for (const auto& cell : cards->cells()) {
        auto* card = dynamic_cast<TournamentScroll::Medal::ItemCard*>(cell.Get());
        if (!card || card->Index < 0 || !card->rankingNewItemData->hasBox || card->rankingNewItemData->ranking != 6) continue;
        ClickAt(CentreOf(*card->box()->gameObject()));
        EXPECT_EQ(Shown("TournamentPanel/Status"), "Reward box of place 6");
    }
    EXPECT_EQ(Shown("TournamentPanel/Status"), "Reward box of place 6");

    // Two notches of the wheel over the ranking scroll it by 40 pixels.
    input_->mouseMove(CentreOf(*ranking->gameObject()));
    Step();
    input_->wheel(-2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(ranking->list()->scrollPosition(), 40.0f);

    ClickAt(CentreOf(*platform::GameObject::Find("Canvas/TournamentPanel/Move")));
    EXPECT_EQ(Shown("TournamentPanel/Status"), "Place 12 moves up to place 3");
    ASSERT_NE(ranking->movingCopy(), nullptr);
    Step(60);
    EXPECT_FLOAT_EQ(ranking->list()->scrollPosition(), 2 * 44.0f + (72.0f - 44.0f))
        << "the top of place 3, which carries the promotion zone: its row is 72 high, not 44";

    Back();  // to the lists menu
    ASSERT_TRUE(StepUntilLogged("[screens] lists", 10));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(MetaListsScreensTest, TheAvatarGridShowsTheChoiceAndKeepsLockedAvatarsLocked) {
    Open("Avatars", "avatars");
    Step(2);
    auto* grid = platform::GameObject::Find("Canvas/AvatarPanel/Grid")->GetComponent<HeadScroll::HeadGridView>();
    ASSERT_NE(grid, nullptr);
    const auto cellOf = [grid](int32_t id) -> HeadScroll::HeadItemCell* {
        for (const auto& row : grid->cells())
            for (size_t c = 0; c < row->gameObject()->childCount(); ++c) {
                auto* cell = row->gameObject()->GetChild(c)->GetComponent<HeadScroll::HeadItemCell>();
                if (cell && cell->Index >= 0 && cell->currentHeadId == id) return cell;
            }
        return nullptr;
    };
    EXPECT_EQ(Shown("AvatarPanel/Chosen"), "Your avatar: 1");
    ASSERT_TRUE(cellOf(1) && cellOf(4) && cellOf(5));
    EXPECT_TRUE(cellOf(1)->selectLight()->activeSelf());
    ClickAt(CentreOf(*cellOf(4)->gameObject()));
    EXPECT_EQ(Shown("AvatarPanel/Chosen"), "Your avatar: 4");
    EXPECT_TRUE(cellOf(4)->selectLight()->activeSelf());
    EXPECT_FALSE(cellOf(1)->selectLight()->activeSelf());
    ClickAt(CentreOf(*cellOf(5)->gameObject()));
    EXPECT_EQ(Shown("AvatarPanel/Status"), "Avatar 5 is locked");
    EXPECT_EQ(Shown("AvatarPanel/Chosen"), "Your avatar: 4");

    // A drag of two rows (125 pixels each, less the drag threshold) snaps to the second row; the
    // wheel goes back one.
    Drag(CentreOf(*grid->gameObject()), 250.0f);
    Step(30);
    EXPECT_FLOAT_EQ(grid->scroller()->position(), 2.0f);
    input_->wheel(1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(grid->scroller()->position(), 1.0f);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
