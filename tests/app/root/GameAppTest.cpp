/*
 * Runs the game's start-up against a scripted device and a scene of named objects, then checks
 * which managers are made, in what order, what is logged and what survives a scene change. The
 * fixture registers probe components under the service type names, so start-up creates probes in
 * their place, and each notes its name on waking. Tests of Init load the start scene first,
 * because Init looks for those objects and logs an error for a missing one. The country code tests
 * skip Init and ask the game object directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/root/GameApp.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace {

// The objects Init expects in the start scene and keeps alive across later scene loads.
const std::vector<std::string> kStartObjects = {"UICamera",  "Canvas",    "CanvasTop", "EventSystem",
                                                "AudioRoot", "SpawnPool", "launcher"};

// Stands in for a higher layer's root component and notes when its creation hook ran.
template <int N>
class ServiceProbe : public platform::Component {
public:
    // Each N gives a separate class with its own statics, which lets one template stand for four
    // services that are registered by type.
    static inline std::vector<std::string>* awakened = nullptr;
    static inline const char* name = "";

protected:
    void Awake() override {
        if (awakened) awakened->push_back(name);
    }
};

class GameAppTest : public ::testing::Test {
protected:
    GameAppTest() {
        Probe<0>(ServiceComponentNames::SNSManager);
        Probe<1>(ServiceComponentNames::TouchManager);
        Probe<2>(ServiceComponentNames::DirtyWordsManager);
        Probe<3>(ServiceComponentNames::AndroidBack);
        // Set before a test can ask for the country code, since the device's first answer is kept.
        app.device().script().countryCode = "DE";
    }
    // The probes stay registered for the process; they stop noting once the fixture is gone.
    ~GameAppTest() override {
        ServiceProbe<0>::awakened = ServiceProbe<1>::awakened = ServiceProbe<2>::awakened = ServiceProbe<3>::awakened =
            nullptr;
    }

    // Runs again for each test, because the statics must point at the list of the current fixture.
    template <int N>
    void Probe(const char* typeName) {
        ServiceProbe<N>::awakened = &awakened;
        ServiceProbe<N>::name = typeName;
        platform::ComponentRegistry::Instance().Register<ServiceProbe<N>>(typeName);
    }

    // The type names of the root's components, and where the audio manager was made among them.
    std::vector<std::string> CreationOrder(const GameApp& game) const {
        // Pairs sort by their first member, so ordering by instance id gives the order of
        // creation. The audio manager lives on an object of its own and is not among the root's
        // components, so it is added by hand.
        std::vector<std::pair<uint64_t, std::string>> made;
        std::size_t probe = 0;
        for (const auto& component : game.GameRoot()->components()) {
            const bool isProbe = dynamic_cast<ServiceProbe<0>*>(component.get()) ||
                                 dynamic_cast<ServiceProbe<1>*>(component.get()) ||
                                 dynamic_cast<ServiceProbe<2>*>(component.get()) ||
                                 dynamic_cast<ServiceProbe<3>*>(component.get());
            // A probe's type says nothing about its service, so its name is taken from awakened.
            // This relies on components() listing the probes in the order they woke; at() throws
            // if there are more probes than notes.
            made.emplace_back(component->instanceId(),
                              isProbe ? awakened.at(probe++) : SimpleTypeName(typeid(*component)));
        }
        made.emplace_back(game.AudioMgr()->instanceId(), "AudioManager");
        std::sort(made.begin(), made.end());
        std::vector<std::string> names;
        for (const auto& entry : made) names.push_back(entry.second);
        return names;
    }

    // Members are destroyed in reverse order: the game goes first, while the log capture and the
    // engine still exist, and this list outlasts them all.
    std::vector<std::string> awakened;
    apptest::AppEngine app;
    apptest::LogCapture log;
    GameApp game;
};

TEST_F(GameAppTest, InitAddsTheManagersInOrderAndLogsTheEnvironment) {
    app.LoadSceneOf("start", kStartObjects);
    game.Init();

    ASSERT_NE(game.GameRoot(), nullptr);
    EXPECT_EQ(game.GameRoot()->name(), "GameApp");
    // AudioManager comes eighth although it sits on another object. LuaMananger has to be spelled
    // as the class is, because that name is read from typeid.
    const std::vector<std::string> expected = {
        "GlobalTaskHost", "EventManager", "LuaMananger",   "SNS.SNSManager", "AssetBundleManager",
        "ResourceMgr",    "TouchManager", "AudioManager",  "DirtyWordsManager", "HTTPComponent",
        "DownloadMgr",    "DLCManager",   "AndroidBack"};
    EXPECT_EQ(CreationOrder(game), expected);
    EXPECT_EQ(awakened, (std::vector<std::string>{"SNS.SNSManager", "TouchManager", "DirtyWordsManager", "AndroidBack"}));
    EXPECT_EQ(game.AudioMgr()->gameObject()->name(), "AudioManager");
    EXPECT_EQ(game.Emg(), game.GameRoot()->GetComponent<EventManager>());

    // After the environment line the hot update reads its stored versions when a data folder is
    // set for the process (other tests may have set one).
    const auto lines = log.texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[I] App Env=release Country=DE SafeArea=(x:0.00, y:0.00, width:1280.00, height:720.00) "
                             "Resolution=1280 x 720 @ 60Hz");
    // rfind with position 0 can match at the start of the line only, so a result of 0 means the
    // line begins with this prefix.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("[I] [res_up] local res version: ", 0), 0u);
    EXPECT_TRUE(app.device().keepScreenAwake());
    EXPECT_FALSE(app.input().multiTouchEnabled());
    EXPECT_EQ(GameApp::TargetFrameRate(), 60);

    // The root, the start objects and the managers survive the next scene.
    app.LoadSceneOf("town", {"Town"});
    for (const auto& name : kStartObjects) EXPECT_NE(platform::GameObject::Find(name), nullptr) << name;
    EXPECT_NE(game.Emg(), nullptr);
    EXPECT_NE(game.AudioMgr(), nullptr);
}

TEST_F(GameAppTest, AMissingStartObjectIsLoggedAndTheOthersAreStillKept) {
    std::vector<std::string> withoutPool = kStartObjects;
    std::erase(withoutPool, "SpawnPool");
    app.LoadSceneOf("start", withoutPool);
    game.Init();

    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // The error comes ahead of the environment line, which shows that the start objects are looked
    // up before the environment is logged.
    EXPECT_EQ(lines.front(), std::make_pair(Log::Channel::Error, std::string("[E] Can not found non-destroy object: SpawnPool")));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.first == Log::Channel::Error; }), 1);

    app.LoadSceneOf("town", {});
    for (const auto& name : withoutPool) EXPECT_NE(platform::GameObject::Find(name), nullptr) << name;
    EXPECT_NE(game.LuaMgr(), nullptr);  // Init went on
}

TEST_F(GameAppTest, CountryCodeIsAskedOnceAndAnEmptyCodeIsIgnored) {
    EXPECT_EQ(game.CountryCode(), "DE");
    EXPECT_EQ(game.CountryCode(), "DE");
    // Two calls but one query: the second answer came from the stored value.
    EXPECT_EQ(app.device().recorder().count("countryCode"), 1u);
    game.SetCountryCode("");
    EXPECT_EQ(game.CountryCode(), "DE");
    game.SetCountryCode("FR");
    EXPECT_EQ(game.CountryCode(), "FR");
}

TEST_F(GameAppTest, ADeviceWithoutARegionAnswersUnkownOnce) {
    // The replacement text is stored as well, so an empty answer does not lead to a second query.
    app.device().script().countryCode = "";  // what LANG=C.UTF-8 gives
    EXPECT_EQ(game.CountryCode(), "unkown");
    EXPECT_EQ(game.CountryCode(), "unkown");
    EXPECT_EQ(app.device().recorder().count("countryCode"), 1u);
}

}  // namespace
