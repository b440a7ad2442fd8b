// Copies of live objects and templates read by name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ContentSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// Builds objects in code or from JSON templates, duplicates them and checks that the results carry
// the same data but share no state. Speed stands for a component with data: value can come from
// JSON or be set directly, and awoken tells whether Awake ran on an instance or a count was copied
// along. The fixture gathers log lines, so skipped components and failed loads can be counted. The
// last test needs no fixture and checks rotation arithmetic.
struct Speed : Component {
    float value = 1.0f;
    int awoken = 0;
    void ReadFields(const nlohmann::json& fields) override { value = fields.value("value", value); }
    void Awake() override { ++awoken; }
};

// Not entered in the registry, so a copy leaves it out and logs one warning.
struct Unregistered : Component {};

struct CopyTest : ::testing::Test {
    CopyTest() {
        ComponentRegistry::Instance().Register<Speed>("Speed");
        engine.log().SetSink([this](EngineLogLevel, const std::string& line) { warnings.push_back(line); });
    }
    // Declared before the engine and therefore destroyed after it, because the engine's log sink
    // writes here.
    std::vector<std::string> warnings;
    Engine engine;
};

TEST_F(CopyTest, LiveObjectCopiesWithChildrenComponentsAndPlacement) {
    GameObject* original = GameObject::Create("piece");
    original->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    original->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    original->SetLayer(9);
    // Set on the live component and not through ReadFields, so the copy has to take current state
    // and not the default of 1.
    original->AddComponent<Speed>()->value = 4.0f;
    original->AddComponent<Unregistered>();
    GameObject* child = GameObject::Create("sign", original);
    // Keeps everything below it asleep, which is why the copied "deep" component still counts no
    // Awake.
    child->SetActive(false);
    GameObject::Create("deep", child)->AddComponent<Speed>()->value = 7.0f;

    GameObject* holder = GameObject::Create("holder");
    GameObject* copy = engine.scenes().Copy(*original, holder);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(copy->name(), "piece");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_FLOAT_EQ(copy->transform().localRotation(), 30.0f);
    Speed* speed = copy->GetComponent<Speed>();
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->value, 4.0f);
    EXPECT_EQ(speed->awoken, 2);  // the count copied from the original, plus the copy's own Awake
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    GameObject* copiedChild = copy->FindChild("sign");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_FALSE(copiedChild->activeSelf());
    EXPECT_FLOAT_EQ(copy->FindChild("sign/deep")->GetComponent<Speed>()->value, 7.0f);
    EXPECT_EQ(copy->FindChild("sign/deep")->GetComponent<Speed>()->awoken, 0);  // inactive: not awake yet
    // Changing the copy must leave the original at 4.
    speed->value = 9.0f;
    EXPECT_FLOAT_EQ(original->GetComponent<Speed>()->value, 4.0f);
}

TEST_F(CopyTest, TemplateLoadsByNameAndInstantiatesUnderAParent) {
    // The process id keeps test processes running at the same time out of each other's files.
    const auto root = std::filesystem::temp_directory_path() / ("m3-template-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "eff_star.json") << R"({"name": "eff_star",
        "components": [{"type": "Speed", "fields": {"value": 3}}],
        "children": [{"name": "core", "transform": {"position": [0, 0.5]}, "components": [{"type": "Speed"}]}]})";
    // Two ways to fail with the file present: a component type nobody registered, and JSON that
    // breaks off in the middle.
    std::ofstream(root / "templates" / "eff_bad.json") << R"({"name": "eff_bad", "components": [{"type": "Nowhere"}]})";
    std::ofstream(root / "templates" / "eff_torn.json") << R"({"name": "eff_torn", "children": [)";
    Engine local(EngineOptions{root});
    // A second engine has its own log, so it needs the sink as well to reach the same list.
    local.log().SetSink([this](EngineLogLevel, const std::string& line) { warnings.push_back(line); });

    auto star = Template::Load(local, "eff_star");
    ASSERT_NE(star, nullptr);
    // Comparing pointers shows that the second load returns the stored template.
    EXPECT_EQ(Template::Load(local, "eff_star"), star);  // read once
    GameObject* parent = GameObject::Create("EffRoot");
    GameObject* a = star->Instantiate(local, parent);
    GameObject* b = star->Instantiate(local, parent);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->childCount(), 2u);
    EXPECT_FLOAT_EQ(a->GetComponent<Speed>()->value, 3.0f);
    EXPECT_FLOAT_EQ(a->FindChild("core")->transform().localPosition().y, 0.5f);

    for (const char* name : {"eff_bad", "eff_torn", "eff_missing", "../outside"}) {
        EXPECT_EQ(Template::Load(local, name), nullptr) << name;
    }
    EXPECT_EQ(warnings.size(), 4u);
    // The failure is remembered too: asking again for a missing name still gives null but adds no
    // fifth line.
    Template::Load(local, "eff_missing");
    EXPECT_EQ(warnings.size(), 4u);  // one warning per name
    std::filesystem::remove_all(root);
}

TEST(TransformRotation, TiltsForeshortenAndQuaternionsRoundTrip) {
    Engine engine;
    GameObject* card = GameObject::Create("card");
    card->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // turned over about y
    // A half turn about y mirrors x, as cos 180 is -1, so a card seen from behind has a negative
    // width.
    EXPECT_NEAR(card->transform().lossyScale().x, -1.0f, 1e-5f);
    card->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    card->transform().Rotate({0.0f, 0.0f, 90.0f});
    // Rotate adds to the present rotation: 90 + 45 = 135.
    card->transform().Rotate({0.0f, 0.0f, 45.0f});
    EXPECT_NEAR(card->transform().localEulerAngles().z, 135.0f, 1e-3f);

    const Quaternion from = Quaternion::Euler({0, 0, 0}), to = Quaternion::Euler({0, 0, 90});
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    // The limit of 200 exceeds the 90 degrees between the two, so the result stops at the target
    // and does not overshoot.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 200.0f), to), 0.0f, 1e-3f);
    const Vector3 e = Quaternion::Euler({20, 40, 60}).eulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 1e-3f);
    EXPECT_NEAR(e.y, 40.0f, 1e-3f);
    EXPECT_NEAR(e.z, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
