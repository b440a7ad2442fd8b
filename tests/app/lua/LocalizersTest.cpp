/*
 * Checks that localised texts, localised images and animation events go through functions defined
 * in Lua. The fixture mounts and runs one main script before each test body. A test then changes
 * script globals or component fields and reads back the mesh text, a global or the error log. The
 * script counts text requests in "asked" and keeps the last image id in "imageAsked", which shows
 * whether a request reached it at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "LuaHostTestSupport.h"
#include "app/lua/AnimationEvent2Lua.h"
#include "app/lua/LocalizeImageUpdate.h"
#include "app/lua/LocalizeTextUpdate.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

namespace luahost_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// In this raw literal the doubled backslash reaches Lua as written, and Lua reads it as a
// backslash followed by the letter n. A real line break in the mesh text therefore has to be made
// after the script has returned its string.
const char* kLocalisingMain = R"(
    asked = 0
    language = "en"
    local texts = {
        en = { greet = "Hello\\n<playername>", pair = "{0} and {1}" },
        fr = { greet = "Salut <playername>" },
    }
    function Awake() end
    function Start() end
    function GetLocalizeText(id) asked = asked + 1 return texts[language][id] or id end
    function GetPlayerName() return "Ann" end
    function GetLocalizeImage(id) imageAsked = id return nil end
)";

class LocalizersTest : public LuaHostFixture {
protected:
    LocalizersTest() {
        MountScripts({SignedScript("lua/main", kLocalisingMain)});
        host_->RunLua();
    }

    // Each call points mesh_ at the new object's renderer, so after a second call the first mesh
    // can no longer be read through it.
    LocalizeTextUpdate* TextObject(const char* name) {
        auto* object = platform::GameObject::Create(name);
        mesh_ = object->AddComponent<platform::TextRenderer>();
        return object->AddComponent<LocalizeTextUpdate>();
    }

    platform::TextRenderer* mesh_ = nullptr;
};

TEST_F(LocalizersTest, TextGetsLineBreaksThePlayersNameAndFormatArguments) {
    LocalizeTextUpdate* text = TextObject("label");
    text->updateLocalization("greet");
    EXPECT_EQ(mesh_->text(), "Hello\n<playername>");  // the name label is off
    text->EnableNameLabel(true);
    text->updateLocalization("greet");
    EXPECT_EQ(mesh_->text(), "Hello\nAnn");

    // Setting LocalizeID alone is not followed by a check; setFillList does the refresh, putting
    // "salt" at {0} and "pepper" at {1}.
    text->LocalizeID = "pair";
    text->setFillList({"salt", "pepper"});  // refreshes at once
    EXPECT_EQ(mesh_->text(), "salt and pepper");
}

TEST_F(LocalizersTest, AnEmptyIdShowsTheEmptyTextWithoutAskingTheScript) {
    LocalizeTextUpdate* text = TextObject("label");
    // Comparing with a count taken beforehand keeps the check valid however many requests came
    // earlier.
    const int before = Global<int>("asked");
    text->updateLocalization("");
    EXPECT_EQ(mesh_->text(), "");
    EXPECT_EQ(Global<int>("asked"), before);
}

TEST_F(LocalizersTest, ALanguageSwitchRefreshesStartedTexts) {
    LocalizeTextUpdate* text = TextObject("label");
    text->EnableNameLabel(true);
    text->updateLocalization("greet");
    engine_.step(0.1f);  // Start: listens for language switches
    host_->LuaEnv()->run("language = 'fr'");
    // The switch makes the component ask again for "greet", the id it was last given, now in the
    // "fr" table.
    GameApp::App().Emg()->LanguageSwitch();
    EXPECT_EQ(mesh_->text(), "Salut Ann");
}

TEST_F(LocalizersTest, AMissingTextComponentIsReported) {
    auto* object = platform::GameObject::Create("bare");
    object->AddComponent<LocalizeTextUpdate>()->updateLocalization("greet");
    EXPECT_THAT(ErrorLines(), Contains(HasSubstr("LocalizeTextUpdate text component miss! go name:bare")));
}

TEST_F(LocalizersTest, ImagesAskTheScriptAndDestroyedOnesHearNoSwitch) {
    auto* object = platform::GameObject::Create("picture");
    object->AddComponent<platform::SpriteRenderer>();
    auto* image = object->AddComponent<LocalizeImageUpdate>();
    image->LocalizeID = "flag";
    engine_.step(0.1f);
    EXPECT_EQ(Global<std::string>("imageAsked"), "flag");
    platform::Object::Destroy(object);
    engine_.step(0.1f);
    // Clearing the global after the destruction frame means that a value found below could only
    // come from the switch.
    host_->LuaEnv()->run("imageAsked = nil");
    GameApp::App().Emg()->LanguageSwitch();
    EXPECT_TRUE(host_->LuaEnv()->getGlobal<std::optional<std::string>>("imageAsked") == std::nullopt);
}

TEST_F(LocalizersTest, AnimationEventsReachTheScriptFunction) {
    auto* forwarder = platform::GameObject::Create("animated")->AddComponent<AnimationEvent2Lua>();
    host_->LuaEnv()->run("function onEvent(name) lastEvent = name end");
    forwarder->SetLuaCallBack(host_->LuaEnv()->global("onEvent"));
    forwarder->OnAnimationEvent("hit");
    EXPECT_EQ(Global<std::string>("lastEvent"), "hit");
}

}  // namespace
}  // namespace luahost_test
