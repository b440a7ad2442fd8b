/*
 * Drives an input field, a button, grouped toggles and a slider with simulated pointer and
 * keyboard input, then checks their values, events and drawn state. Each test builds its objects
 * with Box, which places them by centre and size, and adds a control to them. Where events matter,
 * listeners append to a local vector that is compared with the exact sequence expected. Typed text
 * and keys take effect when the engine steps, so their checks follow a frame.
 */
#include "UITestSupport.h"

#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using ::testing::ElementsAre;

class ControlsTest : public UITest {
protected:
    // Builds a 200 by 40 field centred on (200, 150), so a click there focuses it. The Text sits
    // on a child and is handed over with SetTextComponent.
    InputField* Field() {
        GameObject* object = Box("field", 200, 150, 200, 40);
        auto* field = object->AddComponent<InputField>();
        GameObject* label = GameObject::Create("label", object);
        field->SetTextComponent(label->AddComponent<Text>());
        return field;
    }
    // Queues the text, then runs one frame to deliver it, so a whole string arrives as one batch.
    void Type(const std::string& text) {
        input->typeText(text);
        engine.step(kDt);
    }
};

TEST_F(ControlsTest, ValidationHookRefusesOrReplacesTypedCharacters) {
    InputField* field = Field();
    std::vector<std::string> asked;
    // The hook gets the text as it is before the character goes in, and the index where it would
    // go. For "axb", a at 0 becomes A, x at 1 is refused, and b is asked about at 1 again because
    // x left nothing behind.
    field->onValidateInput = [&asked](const std::string& text, int32_t index, const std::string& c) -> std::string {
        asked.push_back(text + "|" + std::to_string(index) + "|" + c);
        if (c == "x") return "";    // refused
        if (c == "a") return "A";   // replaced
        return c;
    };
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&changes](const std::string& t) { changes.push_back(t); });

    Type("ignored");  // not focused yet: typing goes nowhere
    Click(200, 150);
    EXPECT_TRUE(field->isFocused());
    Type("axb");
    EXPECT_EQ(field->text(), "Ab");
    EXPECT_THAT(asked, ElementsAre("|0|a", "A|1|x", "A|1|b"));
    // Three characters typed in one frame give one change event, not one each.
    EXPECT_THAT(changes, ElementsAre("Ab"));
    EXPECT_EQ(field->gameObject()->GetComponentInChildren<Text>()->text(), "Ab");
}

TEST_F(ControlsTest, InputFieldEditsEndsAndCountsItsLimitInUtf16Units) {
    InputField* field = Field();
    field->SetCharacterLimit(3);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });
    Click(200, 150);
    // The literal is split because a hex escape swallows the hex digits that follow it, and a and
    // b are both hex digits. With the limit of 3, the emoji's 2 units plus 1 for "a" fill the
    // field and "b" is dropped.
    Type("\xF0\x9F\x98\x80" "ab");  // an emoji takes two units: only "a" still fits
    EXPECT_EQ(field->text(), "\xF0\x9F\x98\x80" "a");
    input->keyDown(Key::Backspace);
    engine.step(kDt);
    input->keyUp(Key::Backspace);
    EXPECT_EQ(field->text(), "\xF0\x9F\x98\x80");
    input->keyDown(Key::Return);
    engine.step(kDt);
    EXPECT_THAT(ended, ElementsAre("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(field->isFocused());

    field->ActivateInputField();  // focused again without a click
    Type("b");
    EXPECT_EQ(field->text(), "\xF0\x9F\x98\x80" "b");

    field->SetText("");
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // An integer field takes a minus only at the front and refuses letters.
    field->Append("-1a2-");
    EXPECT_EQ(field->text(), "-12");
}

TEST_F(ControlsTest, ButtonFadesItsGraphicsTintToEachPointerState) {
    GameObject* object = Box("button", 100, 100, 80, 40);
    auto* button = object->AddComponent<Button>();
    Selectable::ColorBlock colors;
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1.0f};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    colors.fadeDuration = 4 * kDt;
    button->SetColors(colors);
    auto* image = object->GetComponent<Image>();
    // The fade lasts four frames, so five are enough to finish it. The tint is then compared
    // without a tolerance and must land exactly on the target.
    const auto settle = [this] {
        for (int i = 0; i < 5; ++i) engine.step(kDt);
    };

    MoveTo(100, 100);
    settle();
    EXPECT_EQ(image->tint(), colors.highlightedColor);
    Press(100, 100);  // one frame into the fade: part of the way from highlighted to pressed
    EXPECT_GT(image->tint().r, colors.pressedColor.r);
    EXPECT_LT(image->tint().r, colors.highlightedColor.r);
    settle();
    EXPECT_EQ(image->tint(), colors.pressedColor);
    // The pointer is still over the button after the release, so the tint returns to highlighted
    // and not to the normal colour.
    Release(100, 100);
    settle();
    EXPECT_EQ(image->tint(), colors.highlightedColor);
    button->SetInteractable(false);
    settle();
    EXPECT_EQ(image->tint(), colors.disabledColor);
    colors.fadeDuration = 0.0f;  // no fade: the colour changes at once
    button->SetColors(colors);
    button->SetInteractable(true);
    EXPECT_EQ(image->tint(), colors.highlightedColor);
}

TEST_F(ControlsTest, TogglesOfAGroupKeepOneOn) {
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    auto* first = Box("first", 50, 50, 40, 40)->AddComponent<Toggle>();
    auto* second = Box("second", 150, 50, 40, 40)->AddComponent<Toggle>();
    GameObject* mark = Box("mark", 0, 0, 20, 20, second->gameObject());
    second->SetGraphic(mark->GetComponent<Image>());
    first->SetIsOn(true);
    first->SetGroup(group);
    second->SetGroup(group);
    std::vector<bool> secondChanges;
    second->onValueChanged.AddListener([&secondChanges](bool on) { secondChanges.push_back(on); });

    Click(150, 50);
    EXPECT_TRUE(second->isOn());
    EXPECT_FALSE(first->isOn());
    EXPECT_TRUE(mark->GetComponent<Image>()->enabled());
    Click(150, 50);  // the last one on stays on
    EXPECT_TRUE(second->isOn());
    group->allowSwitchOff = true;
    Click(150, 50);
    EXPECT_FALSE(second->isOn());
    EXPECT_FALSE(mark->GetComponent<Image>()->enabled());
    // The refused click raises no event: the list holds just the switch on and the later, allowed
    // switch off.
    EXPECT_THAT(secondChanges, ElementsAre(true, false));
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAndMovesItsFill) {
    GameObject* object = Box("slider", 200, 150, 200, 20);  // spans x 100..300
    auto* slider = object->AddComponent<Slider>();
    slider->SetRange(0.0f, 10.0f);
    slider->SetWholeNumbers(true);
    GameObject* fill = Box("fill", 0, 0, 0, 0, object);
    slider->SetFillRect(&RectOf(*fill));
    std::vector<float> values;
    slider->onValueChanged.AddListener([&values](float v) { values.push_back(v); });

    // Values follow (x - 100) / 200 * 10: 150 gives 2.5, 240 gives 7, and 400 would give 15 but
    // stops at 10. The release adds no event of its own.
    Press(150, 150);  // a quarter along
    MoveTo(240, 150);
    MoveTo(400, 150);  // past the end: clamped
    Release(400, 150);
    EXPECT_THAT(values, ElementsAre(3.0f, 7.0f, 10.0f));  // 2.5 rounds to 3 (half away from zero)
    EXPECT_FLOAT_EQ(RectOf(*fill).anchorMax().x, 1.0f);
    slider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(RectOf(*fill).anchorMax().x, 0.5f);
}

}  // namespace
}  // namespace platform
