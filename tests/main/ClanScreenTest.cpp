// The clan screen of the main script, from the start screen: against a loopback clan server
// whose address and test authority the game was given, and without one. The clan server's
// address and authority as the executable takes them.

#include "ClanServer.h"
#include "CommandLine.h"
#include "ScreensTestSupport.h"
#include "clan/ClanGlobal.h"
#include "clan/views/ClanCardCells.h"
#include "platform/net/websocket/WssTestSupport.h"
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
    ServerAddresses::SetClan("wss://localhost:" + std::to_string(server.Port()) + "/", (authority.folder / "ca.pem").string());
    ServerAddresses::SetClanLogin("u-player", server.TokenFor("u-player"));
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    Click("StartMenu/ClanButton");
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
