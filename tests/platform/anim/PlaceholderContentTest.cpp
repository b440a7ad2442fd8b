// The placeholder generator's content, read back through the engine layer as the game reads it.

#include "PlaceholderContent.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimTestSupport.h"
#include "platform/render/ElementPictures.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Template.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

// Stages a small set of name lists and one real template into an output folder before each test.
// The tests then read that output through the engine or straight from disk, or overwrite the lists
// to provoke a refusal.
class PlaceholderContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    PlaceholderContentTest() : root_(fs::temp_directory_path() / ("m3-placeholders-" + std::to_string(::getpid()))) {
        // The folders come first because an output stream does not create them. Each temporary
        // stream closes at the end of its statement, so the text is on disk before staging reads
        // it.
        fs::create_directories(root_ / "lists");
        // Each line gives a name and its kind; the four names cover the four kinds used here.
        std::ofstream(root_ / "lists" / "templates.txt") << "# kinds\neff_bomb_small particle\nframe_hint frame\nelement_potion skeleton\nicon plain\n";
        std::ofstream(root_ / "lists" / "animator_states.txt") << "fadeout\n";
        // The word after the second name marks an animation that carries a start event, which the
        // loading test looks for at its midpoint.
        std::ofstream(root_ / "lists" / "skeleton_animations.txt") << "a_ready\nb_start start\n";
        std::ofstream(root_ / "lists" / "sprites.txt") << "board_new_tile_16\nsign_dropwater\n";
        std::ofstream(root_ / "lists" / "sounds.txt") << "sfx_listed_only\n";
        // Real content of one listed name, which the placeholder must not replace.
        fs::create_directories(root_ / "res" / "templates");
        // The child called real is the marker: it can be found later only if this file, and not a
        // generated one, was staged.
        std::ofstream(root_ / "res" / "templates" / "icon.json") << R"({"name": "icon", "children": [{"name": "real"}]})";
        m3placeholders::StageResources(root_ / "res", root_ / "lists", root_ / "out");
    }
    ~PlaceholderContentTest() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(PlaceholderContentTest, EveryKindLoadsAndPlaysWithinItsLengths) {
    RegisterAnimComponentTypes();
    // The engine is opened on the output folder alone, so whatever loads below has come through
    // staging.
    Engine engine(EngineOptions{root_ / "out"});
    RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(64, 64));
    std::vector<std::string> warnings;
    // Installed before the first template loads, so the check for no warnings further down covers
    // all of them.
    engine.log().SetSink([&](EngineLogLevel, const std::string& line) { warnings.push_back(line); });

    auto* particles = Template::Load(engine, "eff_bomb_small")->Instantiate(engine)->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_GE(particles->EffectLength(), 0.5f);
    EXPECT_LE(particles->EffectLength(), 1.5f);

    auto* animator = Template::Load(engine, "frame_hint")->Instantiate(engine)->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The default state carries the template's own name; fadeout comes from the list of animator
    // states and must be playable on the same object.
    EXPECT_EQ(animator->currentStateName(), "frame_hint");
    animator->Play("fadeout");
    EXPECT_GE(animator->currentStateLength(), 0.3f);
    EXPECT_LE(animator->currentStateLength(), 1.0f);

    auto* skeleton = Template::Load(engine, "element_potion")->Instantiate(engine)->GetComponent<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    const SkeletonAnimationData* start = skeleton->skeleton().data().FindAnimation("b_start");
    ASSERT_NE(start, nullptr);
    // Must hold before the event is read by index on the next line.
    ASSERT_EQ(start->events.size(), 1u);
    EXPECT_FLOAT_EQ(start->events[0].time, start->duration / 2.0f);  // at the midpoint
    EXPECT_GE(start->duration, 0.3f);
    EXPECT_LE(start->duration, 1.0f);

    EXPECT_NE(Template::Load(engine, "icon")->Instantiate(engine)->FindChild("real"), nullptr);  // the real one
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(fs::exists(root_ / "out" / "atlases" / "placeholders.png"));
    // The sound names reach the resource builder, which makes their tones.
    std::ifstream sounds(root_ / "out" / "placeholders" / "sounds.txt");
    std::string listed;
    // The list holds a single sound name, so the first line is enough.
    std::getline(sounds, listed);
    EXPECT_EQ(listed, "sfx_listed_only");
}

TEST_F(PlaceholderContentTest, LengthsAreStableAndListsRefusePaths) {
    // The length has to depend on the name and range alone, so two calls agree exactly and no
    // tolerance is needed.
    EXPECT_EQ(m3placeholders::LengthFor("eff_bomb_small", 0.5f, 1.5f), m3placeholders::LengthFor("eff_bomb_small", 0.5f, 1.5f));
    // Opening the file again truncates it, leaving the bad line as the only entry and therefore
    // the cause of the refusal. The name would climb out of the folder.
    std::ofstream(root_ / "lists" / "templates.txt") << "../escape particle\n";
    EXPECT_THROW(m3placeholders::NameLists::Read(root_ / "lists"), std::runtime_error);
    // Here the name is acceptable and the kind is the unknown part.
    std::ofstream(root_ / "lists" / "templates.txt") << "fine sparkly\n";
    EXPECT_THROW(m3placeholders::NameLists::Read(root_ / "lists"), std::runtime_error);
    EXPECT_THROW(m3placeholders::StageResources(root_ / "res", root_ / "lists", root_ / "res" / "staged"), std::runtime_error);
}

// The board stays readable: the kinds that looked alike draw apart, the floors and the hint mark
// leave the piece in the middle in view, and levels show on the picture.
TEST_F(PlaceholderContentTest, ElementKindsDrawAsPicturesOfWhatTheyAre) {
    // False also when either name has no picture, so a kind that is not drawn fails the test
    // instead of passing as different.
    const auto differ = [](const std::string& a, const std::string& b) {
        const auto pa = ElementPictures::Draw(a, 64), pb = ElementPictures::Draw(b, 64);
        return pa && pb && pa->bytes() != pb->bytes();
    };
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"element_woodbox", "element_hardrock1"}, {"element_hardrock1", "element_icebrick2"},
             {"element_chocolate2", "element_whitechoc2"}, {"element_icebrick1", "element_icebrick2"},
             {"element_snow1", "element_snow3"}})
        EXPECT_TRUE(differ(a, b)) << a << " / " << b;
    // Pixel (32, 32) is the middle of a 64-pixel picture, where the piece lies; below half opacity
    // it still shows through.
    for (const char* underThePiece : {"element_ice_cake1", "element_jam1", "element_marshmallow_net1", "eff_move_hint"})
        EXPECT_LT(ElementPictures::Draw(underThePiece, 64)->pixel(32, 32).a, 0.5f) << underThePiece;
    EXPECT_EQ(ElementPictures::Draw("board_new_tile_16", 64), nullptr);  // no element: the generic placeholder
}

// Frame placeholders move: their own state runs through pulse and shake frames of the picture, and
// one listed to loop repeats them.
TEST_F(PlaceholderContentTest, FramePlaceholdersPulseAndShake) {
    std::ifstream atlas(root_ / "out" / "atlases" / "placeholders.json");
    const auto sprites = nlohmann::json::parse(atlas).at("sprites");
    std::vector<std::string> names;
    for (const auto& sprite : sprites) names.push_back(sprite.at("name"));
    // A superset check, since the other listed names may put sprites in the same atlas.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"frame_hint", "frame_hint~pulse", "frame_hint~shake"}));
    std::ifstream frame(root_ / "out" / "templates" / "frame_hint.json");
    // The path depends on the order of the generated components: the one with the controller must
    // be second.
    const auto states = nlohmann::json::parse(frame)["components"][1]["fields"]["controller"]["states"];
    // The plain picture stands between the pulse and the shake, so each movement starts from rest.
    EXPECT_EQ(states[0]["frames"], nlohmann::json::array({"frame_hint", "frame_hint~pulse", "frame_hint", "frame_hint~shake"}));
    // This name is listed as a frame with nothing about looping, so its state plays once.
    EXPECT_FALSE(states[0]["loop"].get<bool>());
}

}  // namespace
}  // namespace platform::testing
