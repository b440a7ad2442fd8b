/*
 * Fills a race row, built from its template, with player records and checks which of its parts
 * appear, what they say and where the row stands among its siblings. InitItemData is the main way
 * in: it takes one record and sets up the whole row, and the button tests then fire the clicks it
 * has prepared. The helpers address the row's children by path. The last test needs no row and
 * covers the reading of records from JSON text.
 */
#include "world/speedrace/PlayerItemUIInit.h"

#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "ui/UIToolkit.h"
#include "world/speedrace/SpeedraceBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Speedrace::Airship::PlayerItemData;
using Speedrace::Airship::PlayerItemUIInit;

// The game's race row template on a headless canvas.
class PlayerItemUIInitTest : public ::testing::Test {
protected:
    // The types used by the row are registered before its template is instantiated, and the canvas
    // exists first because the row is created under it.
    PlayerItemUIInitTest() : engine(platform::EngineOptions(M3_RES_DIR)) {
        platform::RegisterUIComponentTypes();
        platform::RegisterAnimComponentTypes();
        RegisterUIToolkit();
        RegisterSpeedraceComponentTypes();
        platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>(1280, 720));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        canvas = platform::GameObject::Create("Canvas");
        canvas->AddComponent<platform::Canvas>();
        // This sibling is created ahead of the row, so the row starts at index 1. Without it, a
        // row moved to the front could not be told from one left in place.
        other = platform::GameObject::Create("other", canvas);
        object = platform::Template::Load(engine, "speedrace_row")->Instantiate(engine, canvas);
        row = object->GetComponent<PlayerItemUIInit>();
        engine.step(1.0f / 60.0f);
    }
    // This reads the object's own flag, not its parents' flags: a true answer for End/ClaimBox
    // says nothing about End.
    bool Shown(const std::string& path) { return object->FindChild(path)->activeSelf(); }
    std::string TextOf(const std::string& path) { return object->FindChild(path)->GetComponent<platform::Text>()->text(); }
    // The click event is invoked directly, so no pointer input, position or hit test plays a part.
    void Press(const std::string& path) { object->FindChild(path)->GetComponent<platform::Button>()->onClick.Invoke(); }

    platform::Engine engine;
    platform::GameObject* canvas = nullptr;
    platform::GameObject* other = nullptr;
    platform::GameObject* object = nullptr;
    PlayerItemUIInit* row = nullptr;
};

TEST_F(PlayerItemUIInitTest, AnOwnRowThatFinishedSinceTheLastVisitShowsTheMedalItsBoxAndTheLastProgress) {
    // The current score has reached the maximum of 100 but the last one, 80, had not, so the
    // finish is new since the last visit.
    PlayerItemData data;
    data.name = "You";
    data.lastScore = 80;
    data.curScore = 100;
    data.maxScore = 100;
    data.rank = 2;
    data.isSelf = true;
    row->InitItemData(&data);

    EXPECT_TRUE(Shown("EndlineRank"));  // had not finished at the last visit
    // The own row gets the box to claim in place of the preview; another player's row in the next
    // test gets the preview.
    EXPECT_TRUE(Shown("End/ClaimBox"));
    EXPECT_FALSE(Shown("End/PreviewBox"));
    // Rank 2 lights the second effect and leaves the first and third off.
    EXPECT_FALSE(Shown("Fx1"));
    EXPECT_TRUE(Shown("Fx2"));
    EXPECT_FALSE(Shown("Fx3"));
    EXPECT_TRUE(Shown("Track"));
    // The slider and the text start from the last score of 80, although the current score is
    // already 100.
    EXPECT_FLOAT_EQ(object->FindChild("Track")->GetComponent<platform::Slider>()->value(), 80.0f);
    EXPECT_EQ(TextOf("Score"), "80");
    EXPECT_TRUE(Shown("SelfFinish"));
    EXPECT_EQ(object->siblingIndex(), 0u);  // the own row comes first
}

TEST_F(PlayerItemUIInitTest, ARowThatHadFinishedShowsOnlyTheBoxInTheMiddle) {
    PlayerItemData data;
    // With all three scores equal, the finish was already there at the last visit, so the medal
    // and the track stay hidden.
    data.lastScore = data.curScore = data.maxScore = 100;
    data.rank = 1;
    // End is moved away first, so that the zero checked below must come from InitItemData. The
    // height of 7 shows that just x is reset.
    object->FindChild("End")->transform().SetLocalPosition({400.0f, 7.0f, 0.0f});
    row->InitItemData(&data);
    EXPECT_FALSE(Shown("EndlineRank"));
    EXPECT_FALSE(Shown("Track"));
    EXPECT_TRUE(Shown("End/PreviewBox"));
    EXPECT_FLOAT_EQ(object->FindChild("End")->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(object->FindChild("End")->transform().localPosition().y, 7.0f);
    EXPECT_EQ(object->siblingIndex(), 1u);  // another player's row keeps its place
}

TEST_F(PlayerItemUIInitTest, ScoresAreRoundedUpAndZeroShowsNothing) {
    // 0.2 becomes 1, so a score that has barely begun still shows, while 41 is whole and stays as
    // it is. Zero gives an empty text and not "0".
    for (const auto& [score, text] : {std::pair{0.2f, "1"}, std::pair{0.0f, ""}, std::pair{41.0f, "41"}}) {
        row->UpdateScore(score);
        EXPECT_EQ(TextOf("Score"), text) << score;
    }
}

TEST_F(PlayerItemUIInitTest, TheBoxShownAgainStillAnswersAPressOnceAndTheButtonsReachTheirCallbacks) {
    PlayerItemData data;
    data.lastScore = 50;
    data.curScore = data.maxScore = 100;
    data.rank = 3;
    data.isSelf = true;
    data.clanId = "c1";
    row->InitItemData(&data);
    // The box is set up twice more after InitItemData. If each call added another press handler,
    // one press would be reported several times.
    row->UpdataEndlineBox(false, true, 3, true);
    row->UpdataEndlineBox(false, true, 3, true);
    int rewards = 0;
    int claims = 0;
    std::string team;
    // The callbacks are set after the row was filled, so the buttons must look them up when
    // pressed. Adding the rank to a sum exposes both a wrong rank and a repeated call.
    row->showRankRewardListener = [&](int32_t rank, platform::Vector3) { rewards += rank; };
    row->claimRewardListener = [&] { ++claims; };
    row->viewTeamListener = [&](const std::string& clanId, platform::Vector3, platform::GameObject*) { team = clanId; };

    Press("End/ClaimBox/box");
    EXPECT_EQ(rewards, 3);  // once, with the rank
    // The medal reports through the same callback as the box, so the sum goes from 3 to 6.
    Press("EndlineRank");
    EXPECT_EQ(rewards, 6);
    Press("Reward");
    Press("ViewTeam");
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(team, "c1");
}

TEST_F(PlayerItemUIInitTest, NamesAreShownAsTypedAndANullRecordChangesNothing) {
    // A null record returns the row to its caller untouched, with no stored data.
    row->InitItemData(nullptr);
    EXPECT_FALSE(row->playerItemData.has_value());
    PlayerItemData data;
    // The names contain markup on purpose. The text must keep it character for character with rich
    // text off, so a player's name cannot style the row.
    data.name = "<color=#ff0000>Rex</color>";
    data.clanId = "c9";
    data.clanname = "<b>Gale</b>";
    row->InitItemData(&data);
    auto* name = object->FindChild("Name")->GetComponent<platform::Text>();
    EXPECT_EQ(name->text(), data.name);
    EXPECT_FALSE(name->supportRichText());
    EXPECT_FALSE(object->FindChild("Clan")->GetComponent<platform::Text>()->supportRichText());
    EXPECT_TRUE(Shown("Clan"));
    // The clan name is still filled in here, so it is the empty id alone that hides the clan. It
    // also shows that a row can be filled again with new data.
    data.clanId.clear();
    row->InitItemData(&data);
    EXPECT_FALSE(Shown("Clan"));
}

TEST(PlayerItemDataTest, ARaceFileGivesItsValidRecordsAndDefaultsForWrongMembers) {
    // Three entries give two records: the number 7 is not an object and is dropped. The last entry
    // is kept with an empty name and rank 0 in place of its wrongly typed members, and its valid
    // maximum of 100 survives.
    const auto records = PlayerItemData::ReadList(
        R"({"players": [{"name": "a", "rank": 1, "isSelf": true}, 7, {"name": 5, "rank": "x", "maxScore": 100}]})");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "a");
    EXPECT_TRUE(records[0].isSelf);
    EXPECT_EQ(records[1].name, "");
    EXPECT_EQ(records[1].rank, 0);
    EXPECT_EQ(records[1].maxScore, 100);
    // Text that does not parse and a players member that is not an array both give an empty list
    // instead of an error.
    EXPECT_TRUE(PlayerItemData::ReadList("not json").empty());
    EXPECT_TRUE(PlayerItemData::ReadList(R"({"players": {}})").empty());
    std::string many = R"({"players": [)";
    // The comma goes before each entry but the first, which keeps the text valid JSON. Even an
    // empty object counts as a record, so it is the cap that limits the result.
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + "{}";
    EXPECT_EQ(PlayerItemData::ReadList(many + "]}").size(), PlayerItemData::MaxRecords);
}

}  // namespace
