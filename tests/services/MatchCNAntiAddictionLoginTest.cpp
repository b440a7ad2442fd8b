#include "services/MatchCNAntiAddictionLogin.h"
#include "services/AntiAddiction.h"
#include "platform/ui/controls/Button.h"

#include <fstream>
#include <map>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "services/ServicesComponentTypes.h"
#include "platform/ui/controls/InputField.h"

namespace {

TEST(RealNameCheckTest, Names) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Length counts characters, not bytes: two to six pass, so 欧阳娜娜娜娜 (6) is valid and one more 娜
    // (7) is not. The \xE4\xB8 case is a three-byte UTF-8 character cut short, which has to be
    // refused rather than read past its end.
    const Case cases[] = {
        {"张", false}, {"张三", true}, {"欧阳娜娜娜娜", true}, {"欧阳娜娜娜娜娜", false},
        {"张a", false}, {"", false},   {"\xE4\xB8", false},     {"龦龦", false},  // U+9FA6 is past the range
    };
    for (const auto& c : cases) EXPECT_EQ(MatchCNAntiAddictionLogin::CheckName(c.name), c.valid) << c.name;
}

TEST(RealNameCheckTest, IdentityNumbers) {
    struct Case {
        const char* number;
        bool valid;
    };
    // In the 18-character form the weighted sum of the first 17 digits gives the last one: for
    // 11010519491231002 it is 167, which leaves 2 when divided by 11, and 2 maps to X. The
    // 15-digit form has a two-digit year and no check character, so its month and region cases
    // fail on those parts alone.
    const Case cases[] = {
        {"11010519491231002X", true},   // a well-formed number with check character X
        {"11010519491231002x", true},
        {"110105194912310021", false},  // wrong check character
        {"99010519491231002X", false},  // no such region
        {"11010519490231002X", false},  // 31 February
        {"01010519491231002X", false},  // leading zero
        {"1101051949123100XX", false},
        {"110105491231002", true},      // 15 digits, 1949-12-31
        {"110105491331002", false},     // month 13
        {"990105491231002", false},
        {"1101054912310", false},       // neither length
    };
    for (const auto& c : cases) EXPECT_EQ(MatchCNAntiAddictionLogin::CheckIDCard(c.number), c.valid) << c.number;
}

// The form as a template lays it out: the parts found by their paths at the first frame.
class RealNameFormTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so app_ already exists when the objects are
    // created. The path table has to be read before the first frame, because that is when the form
    // looks its parts up.
    RealNameFormTest() {
        platform::GameObject* root = platform::GameObject::Create("MatchCNAntiAddictionLoginPanel");
        name_ = platform::GameObject::Create("InputFieldName", root)->AddComponent<platform::InputField>();
        number_ = platform::GameObject::Create("InputFieldIDCard", root)->AddComponent<platform::InputField>();
        // Keys are the form's field names and values are child paths under the root; here they are
        // the same because the parts are direct children.
        nlohmann::json paths = {{"InputFieldName", "InputFieldName"}, {"InputFieldIDCard", "InputFieldIDCard"}};
        for (const char* part : {"button_gray", "button_green", "name_right", "name_wrong", "id_right", "id_wrong"}) {
            parts_[part] = platform::GameObject::Create(part, root);
            paths[part] = part;
        }
        form_ = root->AddComponent<MatchCNAntiAddictionLogin>();
        form_->ReadFields(paths);
        app_.Step();
    }
    // Takes a name from the constructor's list, since parts_[part] yields a null entry for any
    // other. activeSelf reads the part's own flag, whatever its parents are set to.
    bool Shown(const char* part) { return parts_[part]->activeSelf(); }

    apptest::LogCapture log_;
    apptest::AppEngine app_;
    platform::InputField* name_ = nullptr;
    platform::InputField* number_ = nullptr;
    MatchCNAntiAddictionLogin* form_ = nullptr;
    std::map<std::string, platform::GameObject*> parts_;
};

TEST_F(RealNameFormTest, TheGreenButtonShowsExactlyWhileBothChecksPass) {
    EXPECT_TRUE(Shown("button_gray"));
    // Before anything is typed a field has neither a right nor a wrong mark, so an untouched form
    // does not look like a failed one.
    for (const char* part : {"button_green", "name_right", "name_wrong", "id_right", "id_wrong"}) EXPECT_FALSE(Shown(part)) << part;

    // No frame is stepped after SetText: the check and the marks update inside the call.
    name_->SetText("张三");
    EXPECT_TRUE(form_->name_check);
    EXPECT_TRUE(Shown("name_right"));
    EXPECT_FALSE(Shown("name_wrong"));
    EXPECT_TRUE(Shown("button_gray"));  // the number is not checked yet

    number_->SetText("11010519491231002X");
    EXPECT_TRUE(form_->idcard_check);
    EXPECT_TRUE(Shown("id_right"));
    EXPECT_TRUE(Shown("button_green"));
    EXPECT_FALSE(Shown("button_gray"));
    // The log tells which length was checked: check18 for this number, check15 for the shorter one
    // below.
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("check18:True")));

    // The number still passes here, so this shows that one failing field is enough to bring the
    // grey button back.
    name_->SetText("张");
    EXPECT_FALSE(form_->name_check);
    EXPECT_TRUE(Shown("name_wrong"));
    EXPECT_TRUE(Shown("button_gray"));
    EXPECT_FALSE(Shown("button_green"));

    name_->SetText("李四");
    number_->SetText("990105491231002");
    EXPECT_FALSE(form_->idcard_check);
    EXPECT_TRUE(Shown("id_wrong"));
    EXPECT_FALSE(Shown("button_green"));
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("check15:False")));
}

TEST(RealNameTemplateTest, TheShippedFormShowsWhatIsTypedAndItsChecks) {
    apptest::AppEngine app;
    // Both registrations come before Instantiate, so that the component types the template uses
    // can be created.
    platform::RegisterUIComponentTypes();
    RegisterServicesComponentTypes();
    std::ifstream file(std::string(M3_RES_DIR) + "/templates/MatchCNAntiAddictionLoginPanel.json");
    platform::GameObject* panel = app.engine().scenes().Instantiate(nlohmann::json::parse(file));
    auto* form = panel->GetComponent<MatchCNAntiAddictionLogin>();
    ASSERT_NE(form, nullptr);
    app.Step();
    ASSERT_TRUE(form->InputFieldName && form->InputFieldIDCard && form->button_gray && form->button_green);
    EXPECT_TRUE(form->button_gray->activeSelf());
    EXPECT_FALSE(form->button_green->activeSelf());
    form->InputFieldName->SetText("张三");
    form->InputFieldIDCard->SetText("110105491231002");
    EXPECT_TRUE(form->button_green->activeSelf());
    EXPECT_TRUE(form->name_right->activeSelf());
    EXPECT_TRUE(form->id_right->activeSelf());
    // The typed text has to reach the Text child that draws it, not just the field's own value.
    const platform::GameObject* shown = panel->FindChild("content/InputFieldName/Text");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<platform::Text>()->text(), "张三");
}

// The green button hands the fields to the installed facade; the form closes once the
// stand-in verified the player.
TEST(RealNameTemplateTest, SubmittingTheShippedFormRegistersAndClosesIt) {
    apptest::AppEngine app;
    platform::RegisterUIComponentTypes();
    RegisterServicesComponentTypes();
    auto desktop = std::make_unique<AASystem::AntiAddictionDesktop>();
    // Ownership moves into the facade on the next line, so this plain pointer is good for as long
    // as the facade lives.
    AASystem::AntiAddictionDesktop* standIn = desktop.get();
    auto facade = std::make_shared<AASystem::AntiAddiction>(std::move(desktop));
    standIn->askRealName = true;
    // Nothing to open here, as the test creates the form from the template itself.
    standIn->showRegisterForm = [] {};
    standIn->sendResult = [&facade](const std::string& result) { facade->OnAntiAddictionResult(result); };
    AASystem::AntiAddiction::Install(facade);
    facade->Init("", false, {});

    std::ifstream file(std::string(M3_RES_DIR) + "/templates/MatchCNAntiAddictionLoginPanel.json");
    // ObjectRef turns false once its object is destroyed, so it can be tested after the form
    // closes. The plain form pointer must not be used past that point.
    const platform::ObjectRef<platform::GameObject> panel(app.engine().scenes().Instantiate(nlohmann::json::parse(file)));
    auto* form = panel->GetComponent<MatchCNAntiAddictionLogin>();
    app.Step();
    form->InputFieldName->SetText("张三");
    form->InputFieldIDCard->SetText("110105491231002");
    ASSERT_TRUE(form->button_green->activeSelf());
    // Fires the click handler directly, without going through pointer input; the step after it
    // gives the form a frame to close.
    form->button_green->GetComponent<platform::Button>()->onClick.Invoke();
    app.Step();
    EXPECT_FALSE(panel) << "the form closes once registered";
    EXPECT_EQ(facade->GetUserStatus(), QVAAUSERSTATUS::QVAAUSER_VERIFIED);
    // The installed facade is global state. Clearing it keeps it out of later tests and lets it go
    // before the local variable that sendResult refers to.
    AASystem::AntiAddiction::Install(nullptr);
}

}  // namespace
