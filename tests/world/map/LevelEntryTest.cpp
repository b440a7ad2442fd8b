// The level buttons: which looks, gift and number show for each status and difficulty, when a
// button takes clicks, which sprite takes the press tint, and the event-map button that hides
// once its level is cleared.

#include "world/map/LevelEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapTestSupport.h"
#include "platform/core/Template.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/events/PointerEventData.h"
#include "world/map/InstanceLevelEntry.h"

namespace {

using InfinityLevel::LevelEntry;
using InfinityLevel::LevelEntryInfo;
using platform::GameObject;

// The shipped level button template.
class LevelEntryTest : public map_test::MapFixture {
protected:
    // Each test gets its own instance, so no listener or look carries over between tests.
    LevelEntryTest() {
        auto entryTemplate = platform::Template::Load(engine_, "map_level_entry");
        button_ = entryTemplate->Instantiate(engine_)->GetComponent<LevelEntry>();
    }
    // Tests the whole chain of parents: "play/play_hard" counts as shown only while "play" is
    // active too. The path must exist, because the found child is used without a check.
    bool Shown(const char* path) const { return button_->gameObject()->FindChild(path)->activeInHierarchy(); }
    // Sends one bare click with no press before it, so the result is 1 if the button let the click
    // through and 0 if not.
    int Clicks() {
        platform::PointerEventData data;
        int clicks = 0;
        button_->AddClickListener([&clicks] { ++clicks; });
        button_->OnPointerClick(data);
        return clicks;
    }
    platform::SpriteRenderer* Sprite(const char* path) const {
        return button_->gameObject()->FindChild(path)->GetComponent<platform::SpriteRenderer>();
    }

    LevelEntry* button_ = nullptr;
};

TEST_F(LevelEntryTest, UntilFilledAButtonShowsNoLookNoGiftNoNumberAndTakesNoClick) {
    EXPECT_EQ(button_->LevelId(), 1);
    // Status 3 is also what an unknown status turns into, as a later test shows.
    EXPECT_EQ(button_->LevelStatusValue(), 3);
    for (const char* look : {"locked", "play", "clear", "id"}) EXPECT_FALSE(Shown(look)) << look;
    EXPECT_FALSE(button_->Active());
    EXPECT_EQ(Clicks(), 0);
}

struct LookCase {
    // 0 shows the locked look, 1 the play look and 2 the clear look.
    int32_t status;
    // 0 picks the normal variant and 1 the one ending in "_hard".
    int32_t difficulty;
    bool gift;
    const char* shown;  // the one state look that shows, with its variant
    // Kept apart from gift because the two differ: a cleared level with a gift, the last case,
    // does not show it under "locked", though its button takes clicks.
    bool giftShown;
    // True for status 1 or for a gift at any of the listed statuses: {0, 0, true} is clickable,
    // {0, 0, false} is not.
    bool clickable;
};

TEST_F(LevelEntryTest, EachStatusShowsItsLookInItsDifficultyAndTakesClicksWhenPlayableOrWithAGift) {
    const LookCase cases[] = {
        {0, 0, false, "locked/locked", false, false}, {0, 1, false, "locked/locked_hard", false, false},
        {0, 0, true, "locked/locked", true, true},    {1, 0, false, "play/play", false, true},
        {1, 1, false, "play/play_hard", false, true}, {2, 0, false, "clear/cup", false, false},
        {2, 1, true, "clear/cup_hard", false, true},
    };
    for (const auto& c : cases) {
        // A new button for each case, so a look or a click listener left by the case before cannot
        // affect the result.
        auto* object = platform::Template::Load(engine_, "map_level_entry")->Instantiate(engine_);
        button_ = object->GetComponent<LevelEntry>();
        button_->SetLevelEntryInfo({17, c.status, c.difficulty, c.gift});
        const std::string label = std::string(c.shown) + (c.gift ? " with gift" : "");
        EXPECT_TRUE(Shown(c.shown)) << label;
        // Counts all six variants. Together with the check above, a count of 1 proves that the
        // other five are hidden.
        int looks = 0;
        for (const char* look : {"locked/locked", "locked/locked_hard", "play/play", "play/play_hard", "clear/cup", "clear/cup_hard"})
            looks += Shown(look) ? 1 : 0;
        EXPECT_EQ(looks, 1) << label;
        EXPECT_EQ(Shown("locked/gift"), c.giftShown) << label;
        EXPECT_TRUE(Shown("id")) << label;
        EXPECT_EQ(object->FindChild("id")->GetComponent<platform::TextRenderer>()->text(), "17") << label;
        EXPECT_EQ(button_->IsEnable(), c.clickable) << label;
        EXPECT_EQ(Clicks(), c.clickable ? 1 : 0) << label;
    }
}

TEST_F(LevelEntryTest, ThePressTintGoesToThePlaySpriteOrElseTheGift) {
    // Level 3, status 1, difficulty 1, no gift: the hard play sprite is the one showing, so it
    // takes the tint.
    button_->SetLevelEntryInfo({3, 1, 1, false});
    const platform::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    button_->SetColor(grey);
    EXPECT_EQ(Sprite("play/play_hard")->color(), grey);
    EXPECT_EQ(button_->GetColor(), grey);
    // The same button filled again as locked with a gift. There is no play look now, so the tint
    // moves to the gift sprite.
    button_->SetLevelEntryInfo({3, 0, 0, true});
    button_->SetColor(grey);
    EXPECT_EQ(Sprite("locked/gift")->color(), grey);
    // Cleared without a gift leaves neither sprite, and GetColor falls back to white instead of
    // the grey set before.
    button_->SetLevelEntryInfo({3, 2, 0, false});
    EXPECT_EQ(button_->GetColor(), (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));  // nothing to tint
}

TEST_F(LevelEntryTest, AClearedButtonKeepsItsSwitchButDropsItsClickListener) {
    button_->SetLevelEntryInfo({5, 1, 0, false});
    int clicks = 0;
    button_->AddClickListener([&clicks] { ++clicks; });
    // Filling the button again as cleared removes the listener added above. The last check shows
    // it is gone, not just skipped for this click.
    button_->SetLevelEntryInfo({5, 2, 0, false});
    platform::PointerEventData data;
    button_->OnPointerClick(data);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button_->HasClickListener());
}

TEST_F(LevelEntryTest, UnknownStatusesAndDifficultiesShowAsInvalidAndNormalWithAWarning) {
    // Status 7 becomes 3 and difficulty 5 becomes Normal. Each bad value logs its own warning with
    // the level id, and the number stays hidden as on an unfilled button.
    button_->SetLevelEntryInfo({9, 7, 5, false});
    EXPECT_EQ(button_->LevelStatusValue(), 3);
    EXPECT_EQ(button_->levelDifficulty, LevelEntry::LevelDifficulty::Normal);
    EXPECT_TRUE(Logged("level 9: no level status 7"));
    EXPECT_TRUE(Logged("level 9: no level difficulty 5"));
    EXPECT_FALSE(Shown("id"));
}

TEST_F(LevelEntryTest, SizeIsTheHitAreaAtTheButtonsScale) {
    // A scale of 2 by 3 gives a size of 2 by 3, so the unscaled hit area is 1 by 1.
    button_->transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    EXPECT_EQ(button_->Size(), (platform::Vector2{2.0f, 3.0f}));
}

// An event-map button: looks "normal" and "key", the id label and two shadow labels.
class InstanceLevelEntryTest : public map_test::MapFixture {
protected:
    InstanceLevelEntryTest() {
        GameObject* root = GameObject::Create("entry");
        root->SetActive(false);  // its parts exist before it wakes
        // Each look is a parent with its sprite one level down, which is why the tint is later
        // read at "key/sprite".
        for (const char* look : {"normal", "key"})
            GameObject::Create("sprite", GameObject::Create(look, root))->AddComponent<platform::SpriteRenderer>();
        GameObject::Create("id", root)->AddComponent<platform::TextRenderer>();
        GameObject* shadows = GameObject::Create("shadows", root);
        for (int i = 0; i < 2; ++i) GameObject::Create("shadow", shadows)->AddComponent<platform::TextRenderer>();
        entry_ = root->AddComponent<Instances::Boxroom::InstanceLevelEntry>();
        entry_->keyShadowColor = {1.0f, 0.8f, 0.0f, 1.0f};
        root->SetActive(true);
    }
    Instances::Boxroom::InstanceLevelEntry* entry_ = nullptr;
};

TEST_F(InstanceLevelEntryTest, AKeyLevelShowsItsKeyLookNumberAndShadowColour) {
    // Level 12, status 1, key level.
    entry_->SetLevelEntryInfo(12, 1, true);
    GameObject* root = entry_->gameObject();
    EXPECT_TRUE(root->FindChild("key")->activeSelf());
    EXPECT_FALSE(root->FindChild("normal")->activeSelf());
    // Covers three labels, the id and both shadows, so the number must reach all of them.
    for (auto* label : root->GetComponentsInChildren<platform::TextRenderer>()) EXPECT_EQ(label->text(), "12");
    // The test never fills this list: the component gathers the two shadow labels itself.
    EXPECT_EQ(entry_->levelIdShadowMeshes.size(), 2u);
    EXPECT_EQ(entry_->levelIdShadowMeshes[0]->color(), entry_->keyShadowColor);
    EXPECT_TRUE(entry_->IsEnable());
    const platform::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    entry_->SetColor(grey);
    EXPECT_EQ(root->FindChild("key/sprite")->GetComponent<platform::SpriteRenderer>()->color(), grey);
}

TEST_F(InstanceLevelEntryTest, AClearedLevelHidesTheButtonWhichALaterStatusDoesNotShowAgain) {
    entry_->SetLevelEntryInfo(4, 2, false);
    EXPECT_FALSE(entry_->gameObject()->activeSelf());
    // Status 1 turns the "normal" look back on and is reported, but the root stays off. The look
    // is therefore checked with activeSelf, as activeInHierarchy would be false under a hidden
    // root.
    entry_->SetLevelEntryInfo(4, 1, false);
    EXPECT_FALSE(entry_->gameObject()->activeSelf());
    EXPECT_TRUE(entry_->gameObject()->FindChild("normal")->activeSelf());
    EXPECT_EQ(entry_->LevelStatusValue(), 1);
}

}  // namespace
