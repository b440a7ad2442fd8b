// The clan screen of the main script, from the start screen: against a loopback clan server
// whose address and test authority the game was given, and without one. The clan server's
// address and authority as the executable takes them.

#include "ClanServer.h"
#include "CommandLine.h"
#include "ScreensTestSupport.h"
#include "clan/ClanGlobal.h"
#include "clan/views/ClanCardCells.h"
#include "platform/net/websocket/WssTestSupport.h"
#include "platform/ui/controls/InputField.h"
#include "world/town/Building.h"
#include "world/town/MainTown.h"

#include <chrono>
#include <thread>

namespace {

class ClanScreenTest : public screenstest::ScreensFixture {
protected:
    ~ClanScreenTest() override {
        ServerAddresses::SetClan("", "");
        ServerAddresses::SetClanLogin("", "");
        Clan::ClanGlobal::IsUserLogin = false;
    }
    // Steps with a short pause a frame, so that the clan server's replies come in.
    bool StepUntilLoggedWithServer(const std::string& part, int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames && !Logged(part); ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Logged(part);
    }
    // The game, given the server's address and authority and a login for "u-player", opens the
    // clan screen from the start screen.
    void OpenTheScreenAgainst(const clanserver::ClanServer& server, const wss_testing::TrustedAuthority& authority) {
        ServerAddresses::SetClan("wss://localhost:" + std::to_string(server.Port()) + "/", (authority.folder / "ca.pem").string());
        ServerAddresses::SetClanLogin("u-player", server.TokenFor("u-player"));
        BattleManager::SetPlayedAtTheWindow(true);
        StartGame();
        Step(2);
        Click("StartMenu/ClanButton");
    }
    // A tap on the button at a path below the canvas (its click listeners, as the event system calls them).
    static void Press(const std::string& path) {
        platform::GameObject* object = platform::GameObject::Find("Canvas/" + path);
        auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    // Every label below the object whose text is exactly this.
    static std::vector<const platform::Text*> LabelsReading(const platform::GameObject* root, const std::string& text) {
        std::vector<const platform::Text*> found;
        std::vector<const platform::GameObject*> open{root};
        while (!open.empty()) {
            const platform::GameObject* object = open.back();
            open.pop_back();
            if (!object) continue;
            if (const auto* label = object->GetComponent<platform::Text>(); label && label->text() == text) found.push_back(label);
            for (std::size_t i = 0; i < object->childCount(); ++i) open.push_back(object->GetChild(i));
        }
        return found;
    }
};

TEST_F(ClanScreenTest, WithoutAClanServerTheScreenSaysItIsNotReachableAndTheGamePlaysOn) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    Click("StartMenu/ClanButton");
    ASSERT_TRUE(StepUntilLogged("[clan] no clan server", 10));
    EXPECT_NE(Shown("clan_panel/Status").find("Clan server not reachable"), std::string::npos) << Shown("clan_panel/Status");
    Back();
    ASSERT_TRUE(StepUntilLogged("[screens] start", 10));
    Click("StartMenu/Play");
    ASSERT_TRUE(StepUntilLogged("[screens] battle", 10));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(ClanScreenTest, TheScreenListsTheLoopbackServersClansJoinsOneAndShowsItsChatAsTyped) {
    wss_testing::TrustedAuthority authority;
    clanserver::ClanServer server(authority.Localhost());
    server.AddOfflineUser("o-host", "Host", 30, "");
    const std::string line = "<b>not bold</b> <color=red>not red</color>";
    server.AddOfflineClan("Open Club", "", 1, true, {"o-host"}, {line});
    OpenTheScreenAgainst(server, authority);
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] clans to join: 1"));

    // The player taps the first clan's join button.
    const platform::GameObject* list = platform::GameObject::Find("Canvas/clan_panel/JoinList");
    ASSERT_NE(list, nullptr);
    platform::Button* join = nullptr;
    for (std::size_t i = 0; i < list->childCount() && !join; ++i) {
        platform::GameObject* cell = list->GetChild(i);
        if (cell->activeSelf() && cell->GetComponent<ClanScroll::ClanJoinCardCell>()) join = cell->FindChild("btnJoin")->GetComponent<platform::Button>();
    }
    ASSERT_NE(join, nullptr);
    Step();  // the shown cells start and listen to their buttons
    join->onClick.Invoke();
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] members: 2"));
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] world leaderboard"));
    EXPECT_EQ(server.ClanOf("u-player"), server.ClanOf("o-host"));
    EXPECT_EQ(Shown("clan_panel/Status"), "Clan: Open Club");

    const platform::GameObject* panel = platform::GameObject::Find("Canvas/clan_panel");
    const auto shownLine = LabelsReading(panel, line);
    ASSERT_EQ(shownLine.size(), 1u);
    EXPECT_FALSE(shownLine[0]->supportRichText());
    ASSERT_EQ(LabelsReading(panel, "Host").size(), 3u);  // member card, chat name, world leaderboard
    Back();
    ASSERT_TRUE(StepUntilLogged("[screens] start", 10));
    for (const auto& error : ErrorLines()) ADD_FAILURE() << error;
}

// The field's name searches clans, a tapped clan is visited until "My clan", the same field names
// a new clan, and "Gift skin" dresses the clan's gifts for the season.
TEST_F(ClanScreenTest, TheScreenSearchesVisitsAndCreatesClansAndSwitchesTheGiftSkin) {
    wss_testing::TrustedAuthority authority;
    clanserver::ClanServer server(authority.Localhost());
    server.AddOfflineUser("o-host", "Host", 30, "");
    server.AddOfflineUser("o-dee", "Dee", 40, "");
    server.AddOfflineClan("Open Club", "", 1, true, {"o-host"}, {});
    server.AddOfflineClan("Candy Crew", "", 2, true, {"o-dee"}, {});
    OpenTheScreenAgainst(server, authority);
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] clans to join: 2"));
    auto* field = platform::GameObject::Find("Canvas/clan_panel/SearchField")->GetComponent<platform::InputField>();
    ASSERT_NE(field, nullptr);

    field->Append("Candy");
    EXPECT_EQ(Shown("clan_panel/SearchField/Text"), "Candy");
    Press("clan_panel/Search");
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] search Candy: 1 clans"));
    EXPECT_EQ(Shown("clan_panel/Status"), "Clans called like \"Candy\": 1");

    // A tap on the found clan visits it: its members show in place of the player's.
    const platform::GameObject* list = platform::GameObject::Find("Canvas/clan_panel/JoinList");
    platform::GameObject* card = nullptr;
    for (std::size_t i = 0; i < list->childCount() && !card; ++i)
        if (list->GetChild(i)->activeSelf() && list->GetChild(i)->GetComponent<ClanScroll::ClanJoinCardCell>()) card = list->GetChild(i);
    ASSERT_NE(card, nullptr);
    card->FindChild("btnSelect")->GetComponent<platform::Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] visiting"));
    EXPECT_EQ(Shown("clan_panel/MembersTitle"), "Visiting: Candy Crew");
    EXPECT_FALSE(platform::GameObject::Find("Canvas/clan_panel")->FindChild("MemberList")->activeSelf());
    const platform::GameObject* visit = platform::GameObject::Find("Canvas/clan_panel")->FindChild("VisitList");
    ASSERT_TRUE(visit->activeSelf());
    EXPECT_EQ(LabelsReading(visit, "Dee").size(), 1u);
    Press("clan_panel/MyClan");
    EXPECT_TRUE(platform::GameObject::Find("Canvas/clan_panel")->FindChild("MemberList")->activeSelf());
    EXPECT_FALSE(visit->activeSelf());
    EXPECT_EQ(Shown("clan_panel/MembersTitle"), "Members");

    // The typed name makes the player's clan, shown as typed.
    field->SetText("");
    field->Append("New <b>Guild</b>");
    Press("clan_panel/Create");
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] created"));
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] members: 1"));
    const std::string clanId = server.ClanOf("u-player");
    ASSERT_FALSE(clanId.empty());
    EXPECT_EQ(Shown("clan_panel/Status"), "Clan: New <b>Guild</b>");
    Press("clan_panel/Create");  // a second clan is refused
    ASSERT_TRUE(StepUntilLoggedWithServer("[clan] world leaderboard"));
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_EQ(Shown("clan_panel/Status").rfind("The clan server refused:", 0), 0u) << Shown("clan_panel/Status");
    EXPECT_EQ(server.ClanOf("u-player"), clanId);

    // A gift arrives; "Gift skin" shows it in the Christmas look.
    ASSERT_FALSE(server.AddClanGift(clanId, "u-player", "gold=5").empty());
    const platform::GameObject* chat = platform::GameObject::Find("Canvas/clan_panel/Chat/Content");
    auto giftShownAs = [chat](const std::string& look) {
        for (std::size_t i = 0; i < chat->childCount(); ++i)
            if (const platform::GameObject* widget = chat->GetChild(i)->FindChild(look); widget && widget->activeInHierarchy()) return true;
        return false;
    };
    for (int frame = 0; frame < 600 && !giftShownAs("ClanGift"); ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(giftShownAs("ClanGift"));
    Press("clan_panel/GiftSkin");
    ASSERT_TRUE(StepUntilLogged("[clan] gift skin: Christmas", 10));
    Step(2);  // the list binds its rows again
    EXPECT_TRUE(giftShownAs("ClanGiftChristmas"));
    EXPECT_FALSE(giftShownAs("ClanGift"));
    for (const auto& error : ErrorLines()) ADD_FAILURE() << error;
}

// The town's clan building opens the clan screen, whose way back is the town.
TEST_F(ClanScreenTest, TheTownsClanBuildingOpensTheClanScreenAndItsBackReturnsToTheTown) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    Click("StartMenu/Town");
    ASSERT_TRUE(StepUntilLogged("[town] entered", 20));
    const platform::GameObject* object = platform::GameObject::Find("Town");
    Building* clanBuilding = object ? object->GetComponent<MainTown>()->FindBuildingById(3) : nullptr;
    ASSERT_NE(clanBuilding, nullptr);
    platform::PointerEventData click;
    clanBuilding->OnPointerDown(click);
    clanBuilding->OnPointerUp(click);
    clanBuilding->OnPointerClick(click);
    ASSERT_TRUE(StepUntilLogged("[screens] clan", 300));
    Back();
    ASSERT_TRUE(StepUntilLogged("[town] entered", 20));
    EXPECT_EQ(std::count_if(log_.lines().begin(), log_.lines().end(),
                            [](const auto& line) { return line.second.find("[town] entered") != std::string::npos; }),
              2);
}

// The executable takes the clan server's address and authority; the authority is trusted only
// for a server on this machine.
TEST(ClanServerAddress, TheAuthorityIsTrustedOnlyForALoopbackAddressAndTheAddressMustBeWss) {
    struct Case {
        const char* url;
        bool trusted;
    };
    for (const Case& c : {Case{"wss://localhost:4000/", true}, Case{"wss://127.0.0.1:4000/", true},
                          Case{"wss://clans.example.com/", false}, Case{"wss://localhost.example.com:4000/", false}}) {
        EXPECT_EQ(ServerAddresses::SetClan(c.url, "/tmp/ca.pem"), c.trusted) << c.url;
        EXPECT_EQ(platform::net::WebSocketTrust::CaFile(), c.trusted ? "/tmp/ca.pem" : "") << c.url;
        EXPECT_EQ(ServerAddresses::Clan(), c.url);
        platform::net::WebSocketTrust::SetCaFile("");
    }
    ServerAddresses::SetClan("", "");

    const CommandLine line = CommandLine::Parse({"--clan-server", "wss://localhost:4000/", "--clan-ca", "ca.pem"});
    EXPECT_EQ(line.clanServer, "wss://localhost:4000/");
    EXPECT_EQ(line.clanCa, "ca.pem");
    for (const char* bad : {"http://localhost:4000/", "wss:///", "localhost"})
        EXPECT_THROW(CommandLine::Parse({"--clan-server", bad}), CommandLineError) << bad;
}

}  // namespace
