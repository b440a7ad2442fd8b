/*
 * Writes small scene files into a temporary folder, loads them through the engine's scene manager
 * and checks the objects, the order of life-cycle calls and the errors. Marker and Counter are
 * registered by name, so JSON can create them; Marker logs its calls to a global list that the
 * tests empty with Take(). Loading goes from text through checks to objects with their fields set,
 * and only then to Awake and the loaded listeners. A refused file must leave the current scene as
 * it was. Templates are held to the same checks as scenes, whether built directly or through
 * Template.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Probe.h"
#include "platform/core/Template.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every Marker keeps a reference to this list, and an engine logs into it even while shutting
// down, so it has to outlive them all. The fixture clears it so that nothing carries over from the
// test before.
CallLog sceneLog;  // scene-built components cannot take constructor arguments

// A scene component with a field, which checks in Awake that the whole scene already exists.
class Marker : public Probe {
public:
    Marker() : Probe(sceneLog) {}
    // A missing tag reads as empty text.
    void ReadFields(const nlohmann::json& fields) override { tag = fields.value("tag", ""); }
    std::string tag;
    bool sawLastObjectInAwake = false;

protected:
    void Awake() override {
        Probe::Awake();
        // "last" is the final root in kStartScene. Finding it from the Awake of the first object
        // proves that the whole tree was built before anything woke.
        sawLastObjectInAwake = GameObject::Find("last") != nullptr;
    }
};

// A component with an integer field.
class Counter : public Component {
public:
    // The current count is passed as the fallback, so a file that leaves the field out changes
    // nothing.
    void ReadFields(const nlohmann::json& fields) override { count = readSceneField<int32_t>(fields, "count", count); }
    int32_t count = 0;
};

// An object nested `depth` levels deep (the root is level 1), as scene-file text.
std::string Nested(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += level ? R"(, "children": [{ "name": "n")" : R"({ "name": "n")";
    // Closes the innermost object; the loop below then closes one list and one object for each
    // outer level. Nested(2) gives { "name": "n", "children": [{ "name": "n"}]}.
    text += "}";
    for (int level = 1; level < depth; ++level) text += "]}";
    return text;
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        // A writable array and not a literal, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/m3-scenes-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "scenes");
        // Component types have to be known before a scene names them; a file with an unknown type
        // is refused.
        ComponentRegistry::Instance().Register<Marker>("Marker");
        ComponentRegistry::Instance().Register<Counter>("Counter");
        sceneLog.clear();
        engine_ = std::make_unique<Engine>(EngineOptions{root_});
    }
    ~SceneTest() override {
        // The engine goes first, while its content folder still exists, and the folder is deleted
        // afterwards.
        engine_.reset();
        std::filesystem::remove_all(root_);
    }
    // The name comes without its extension, as LoadScene takes it. Writing the same name again
    // replaces the earlier text.
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    Engine& engine() { return *engine_; }

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
};

// Laid out for the searches: two objects called Button in different trees, an inactive child, and
// a root that comes last. Three Markers are listed, but the one on Hidden gets no calls because
// its object is inactive.
constexpr const char* kStartScene = R"({ "objects": [
  { "name": "UI", "transform": { "position": [10, 20, 3], "rotation": 90, "scale": [2, 2] },
    "components": [ { "type": "Marker", "fields": { "tag": "root" } } ],
    "children": [
      { "name": "Panel", "children": [ { "name": "Button", "components": [ { "type": "Marker" } ] } ] },
      { "name": "Hidden", "active": false, "components": [ { "type": "Marker" } ] } ] },
  { "name": "launcher", "children": [ { "name": "Button" } ] },
  { "name": "last" } ] })";

TEST_F(SceneTest, LoadsObjectsTransformsAndFieldsBeforeWakingThem) {
    WriteScene("start", kStartScene);
    std::vector<std::string> loaded;
    // The listener writes to the same log as the components, which shows that it is called after
    // the last Awake and OnEnable.
    engine().scenes().AddSceneLoadedListener([&](Scene& scene) {
        loaded.push_back(scene.name());
        sceneLog.push_back("loaded");
    });
    engine().scenes().LoadScene("start");

    EXPECT_THAT(loaded, ElementsAre("start"));
    EXPECT_THAT(Take(sceneLog), ElementsAre("UI:Awake", "UI:OnEnable", "Button:Awake", "Button:OnEnable", "loaded"));
    GameObject* ui = GameObject::Find("UI");
    ASSERT_NE(ui, nullptr);
    auto* marker = ui->GetComponent<Marker>();
    EXPECT_EQ(marker->tag, "root");
    EXPECT_TRUE(marker->sawLastObjectInAwake);
    EXPECT_EQ(ui->transform().localPosition(), Vector3(10, 20, 3));
    // The file gives two numbers for the scale; z is filled in with 1.
    EXPECT_EQ(ui->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_FLOAT_EQ(ui->transform().localRotation(), 90.0f);
    EXPECT_FALSE(ui->FindChild("Hidden")->activeSelf());
    EXPECT_EQ(engine().scenes().FindObjectOfType<Marker>(), marker);

    engine().step(0.1f);
    EXPECT_THAT(Take(sceneLog), ElementsAre("UI:Start", "Button:Start", "UI:Update", "Button:Update",
                                            "UI:LateUpdate", "Button:LateUpdate"));
}

TEST_F(SceneTest, FindsByNameAndByPath) {
    WriteScene("start", kStartScene);
    engine().scenes().LoadScene("start");
    GameObject* ui = GameObject::Find("UI");
    GameObject* uiButton = ui->FindChild("Panel/Button");
    ASSERT_NE(uiButton, nullptr);

    EXPECT_EQ(GameObject::Find("Button"), uiButton);  // depth first, scene order
    EXPECT_EQ(GameObject::Find("UI/Panel/Button"), uiButton);
    EXPECT_EQ(GameObject::Find("/UI/Panel/Button"), uiButton);
    EXPECT_EQ(GameObject::Find("launcher/Button"), GameObject::Find("launcher")->GetChild(0));
    EXPECT_EQ(GameObject::Find("UI/Button"), nullptr);
    EXPECT_EQ(GameObject::Find("Panel/Button"), nullptr);  // a path starts at a root
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);        // searches see active objects only
    EXPECT_EQ(GameObject::Find("UI/Hidden"), nullptr);
    EXPECT_NE(ui->FindChild("Hidden"), nullptr);            // a child search sees them all
    EXPECT_EQ(ui->FindChild("Panel/Nothing"), nullptr);

    // No step runs before the next search. An object marked for destruction drops out of it at
    // once, and the other Button, so far hidden behind this one, is found.
    Object::Destroy(uiButton);
    EXPECT_EQ(GameObject::Find("Button"), GameObject::Find("launcher")->GetChild(0));
}

TEST_F(SceneTest, KeptObjectsSurviveASceneLoadAndTheOthersDoNot) {
    WriteScene("start", kStartScene);
    WriteScene("town", R"({ "objects": [ { "name": "Town", "components": [ { "type": "Marker" } ] } ] })");
    engine().scenes().LoadScene("start");
    GameObject* button = GameObject::Find("UI/Panel/Button");
    GameObject::DontDestroyOnLoad(button);  // keeps its whole root tree
    GameObject* manager = GameObject::Create("GameApp");
    auto* managerProbe = manager->AddComponent<Probe>(sceneLog);
    GameObject::DontDestroyOnLoad(manager);
    // References and not plain pointers, since the launcher is gone after the next load and the
    // test still has to ask about it.
    ObjectRef<GameObject> launcher(GameObject::Find("launcher"));
    ObjectRef<GameObject> kept(button);
    engine().step(0.1f);
    Take(sceneLog);

    engine().scenes().LoadScene("town");
    EXPECT_FALSE(launcher.IsAlive());
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(GameObject::Find("UI/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("GameApp"), manager);
    EXPECT_EQ(engine().scenes().activeScene().name(), "town");
    // Town is the only root here. Kept objects belong to a separate scene, yet Find reaches them
    // as before.
    ASSERT_EQ(engine().scenes().activeScene().roots().size(), 1u);
    EXPECT_EQ(button->scene(), &engine().scenes().keepAliveScene());
    // Outside a frame the old scene is torn down before the new one wakes.
    EXPECT_THAT(Take(sceneLog), ElementsAre("Town:Awake", "Town:OnEnable"));
    // Neither launcher nor last carries a Marker, so their teardown leaves no line in the log
    // above and the reference has to show it.
    EXPECT_EQ(launcher.Get(), nullptr);

    // Only Town is due a Start, because the kept components had theirs before the load. They still
    // run ahead of Town in both passes.
    engine().step(0.1f);
    EXPECT_THAT(Take(sceneLog), ElementsAre("Town:Start", "UI:Update", "Button:Update", "GameApp:Update",
                                            "Town:Update", "UI:LateUpdate", "Button:LateUpdate",
                                            "GameApp:LateUpdate", "Town:LateUpdate"));
    EXPECT_EQ(managerProbe->gameObject(), manager);
}

TEST_F(SceneTest, ABadSceneIsRefusedAndTheCurrentOneStays) {
    WriteScene("start", kStartScene);
    WriteScene("broken", "{ \"objects\": [ { \"name\": ");
    WriteScene("unknown", R"({ "objects": [ { "name": "x", "components": [ { "type": "NoSuchType" } ] } ] })");
    WriteScene("badfield", R"({ "objects": [ { "name": "x", "transform": { "position": [1] } } ] })");
    WriteScene("nameless", R"({ "objects": [ { "active": true } ] })");
    // A valid scene one level above the scenes folder. "../outside" would lead to it, so that load
    // has to fail because of the name and not for want of a file.
    std::ofstream(root_ / "outside.json") << kStartScene;
    engine().scenes().LoadScene("start");

    // The first four files exist but hold text that breaks off, an unknown type, a position of one
    // number and an object without a name. Then come a name with no file and names that climb out
    // of the folder, are absolute, are empty or contain an empty part.
    for (const char* name : {"broken", "unknown", "badfield", "nameless", "missing", "../outside", "/etc/passwd",
                             "scenes/../../outside", "", "a//b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(engine().scenes().LoadScene(name), SceneError);
        // Checked after each refusal: a load that tore down the old scene before finding the fault
        // would fail here.
        EXPECT_EQ(engine().scenes().activeScene().name(), "start");
        EXPECT_NE(GameObject::Find("launcher"), nullptr);
    }
}

// Crafted files: deep nesting is refused before anything is built, and integer fields take only
// integers their type can hold.
TEST_F(SceneTest, CraftedScenesAreRefusedWithTheReason) {
    WriteScene("start", kStartScene);
    engine().scenes().LoadScene("start");
    const auto counter = [](const std::string& value) {
        // The value goes in without quotes, so the caller decides its JSON type: 7 would be a
        // number, while "\"7\"" arrives as text.
        return R"({ "objects": [ { "name": "c", "components": [ { "type": "Counter", "fields": { "count": )" + value +
               " } } ] } ] }";
    };
    // The rows sit on both sides of each limit. 64 levels load and 65 do not; -2147483648 is the
    // lowest 32-bit integer and loads, while 4294967296 is 2^32 and does not fit. 1e10 is refused
    // although its value is whole, because JSON written with an exponent is read as a
    // floating-point number.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // empty: loads
    } cases[] = {
        {"deepest allowed", R"({ "objects": [ )" + Nested(kMaxObjectDepth) + " ] }", ""},
        {"one level deeper", R"({ "objects": [ )" + Nested(kMaxObjectDepth + 1) + " ] }", "nested deeper than 64"},
        {"100000 levels", R"({ "objects": [ )" + Nested(100000) + " ] }", "nested deeper than 64"},
        {"a float in an integer field", counter("1e10"), "field \"count\" needs an integer"},
        {"an integer beyond 32 bits", counter("4294967296"), "field \"count\" needs an integer"},
        {"an integer beyond 64 bits", counter("18446744073709551616"), "field \"count\" needs an integer"},
        {"text in an integer field", counter("\"7\""), "field \"count\" needs an integer"},
        {"the smallest integer", counter("-2147483648"), ""},
        {"children that are no list", R"({ "objects": [ { "name": "x", "children": 5 } ] })", "is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one file name, so each load has to read the file afresh.
        WriteScene("crafted", c.text);
        if (*c.reason == 0) {
            EXPECT_NO_THROW(engine().scenes().LoadScene("crafted"));
            // Returns to the start scene, because the cases that fail check that it is still the
            // active one.
            engine().scenes().LoadScene("start");
            continue;
        }
        // Caught by hand and not with EXPECT_THROW, since the message matters as well: a refusal
        // for some other reason must not pass.
        try {
            engine().scenes().LoadScene("crafted");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.reason));
        }
        EXPECT_EQ(engine().scenes().activeScene().name(), "start");
    }
    // Templates go through the same checks.
    EXPECT_THROW(engine().scenes().Instantiate(nlohmann::json::parse(Nested(8000))), SceneError);
}

TEST_F(SceneTest, InstantiatesATemplateUnderAParent) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetActive(false);
    const auto description = nlohmann::json::parse(
        R"({ "name": "Popup", "components": [ { "type": "Marker", "fields": { "tag": "popup" } } ],
             "children": [ { "name": "OK", "components": [ { "type": "Marker" } ] } ] })");
    GameObject* popup = engine().scenes().Instantiate(description, canvas);
    EXPECT_EQ(popup->parent(), canvas);
    // Fields are filled in while the object is still asleep, so the tag is there before Awake
    // could use it.
    EXPECT_EQ(popup->GetComponent<Marker>()->tag, "popup");
    EXPECT_THAT(Take(sceneLog), IsEmpty());  // under an inactive parent nothing wakes yet
    canvas->SetActive(true);
    // The parent wakes completely, Awake and then OnEnable, before its child does.
    EXPECT_THAT(Take(sceneLog), ElementsAre("Popup:Awake", "Popup:OnEnable", "OK:Awake", "OK:OnEnable"));
}


// A template whose fields its components refuse fails when it is read, not at every use; one
// that was never checked (built in by code) still instantiates: a placeholder and one warning.
TEST_F(SceneTest, ABadTemplateFailsAtLoadAndNeverThrowsAtInstantiation) {
    const std::string bad = R"({ "name": "Bad", "components": [ { "type": "Counter", "fields": { "count": 1e10 } } ] })";
    try {
        // Parse tries the fields on their components, so the bad count shows up here, before an
        // object is asked for.
        Template::Parse("bad", bad);
        ADD_FAILURE() << "parsed";
    } catch (const SceneError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("field \"count\" needs an integer"));
    }
    std::vector<std::string> warnings;
    engine().log().SetSink([&](EngineLogLevel, const std::string& line) { warnings.push_back(line); });
    // The constructor takes parsed JSON as it is, which lets the bad count get as far as
    // Instantiate.
    const Template unchecked("bad", nlohmann::json::parse(bad));
    GameObject* parent = GameObject::Create("Parent");
    // Two rounds, because each use must return its own placeholder under the parent while the
    // warning is logged for the first alone.
    for (int i = 0; i < 2; ++i) {
        GameObject* built = nullptr;
        ASSERT_NO_THROW(built = unchecked.Instantiate(engine(), parent));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->name(), "template bad");
        EXPECT_EQ(built->parent(), parent);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("needs an integer"));
}

// Numbers from files reach integer fields only through the checked reader.
TEST_F(SceneTest, OutOfRangeNumbersInIntegerFieldsAreRefused) {
    // Returns a call that is made straight away by the second pair of brackets. It merely runs
    // ReadFields; whether that must throw is decided by the macro around it, so it serves the
    // accepted values too.
    const auto refuses = [](Component& component, const char* fields) {
        return [&component, fields] { component.ReadFields(nlohmann::json::parse(fields)); };
    };
    // These components belong to no object, so reading their fields must not depend on having one.
    Text text;
    ParticleSystem particles;
    EXPECT_THROW(refuses(text, R"({ "alignment": 1e10 })")(), SceneError);
    // A proper integer, but below the 32-bit minimum of -2147483648.
    EXPECT_THROW(refuses(text, R"({ "alignment": -3000000000 })")(), SceneError);
    EXPECT_THROW(refuses(particles, R"({ "seed": 1e20 })")(), SceneError);
    EXPECT_THROW(refuses(particles, R"({ "seed": -1 })")(), SceneError);
    // 40 fits the integer type and passes the reader; the component then limits it to 8. The
    // reader guards the type's range, the component its own.
    EXPECT_NO_THROW(refuses(text, R"({ "alignment": 40 })")());
    EXPECT_EQ(static_cast<int>(text.alignment()), 8) << "clamped to the last anchor";
    // The largest unsigned 32-bit value, 2^32 - 1, is still a valid seed, whereas -1 above is
    // refused and not wrapped round to this same number.
    EXPECT_NO_THROW(refuses(particles, R"({ "seed": 4294967295 })")());
}

}  // namespace
}  // namespace platform::testing
