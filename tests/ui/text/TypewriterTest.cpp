/*
 * Checks two ways of revealing text bit by bit. TypewriterEffect rewrites the string of a plain
 * Text, so its tests compare the label's text after each frame, with markup and multi-byte
 * characters kept whole. Typewriter instead drives a TypewriterText, which holds its full text and
 * hides characters through the alpha of their mesh corners, so those tests read the visible count
 * or the mesh. In both, StartEffect begins the run, engine steps advance it, and the finish
 * callback must come once per run, also when the run is cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UITestSupport.h"
#include "platform/ui/Text.h"
#include "ui/text/Typewriter.h"
#include "ui/text/TypewriterEffect.h"
#include "ui/text/TypewriterText.h"

namespace {

class TypewriterTest : public platform::UITest {
protected:
    // A label whose effect types one character per frame at 60 frames a second.
    TypewriterEffect* Typing(const std::string& text, platform::Text** labelOut = nullptr) {
        platform::GameObject* object = platform::GameObject::Create("caption", canvas->gameObject());
        auto* label = object->AddComponent<platform::Text>();
        label->SetText(text);
        auto* effect = object->AddComponent<TypewriterEffect>();
        // Despite its name the field acts as the seconds between two characters: at 0.1 the next
        // one appears after 0.1 s. Half a frame is therefore always used up by one step, with no
        // rounding at the limit, and a step still reveals just one character.
        effect->charsPerSecond = kDt / 2.0f;
        if (labelOut) *labelOut = label;
        return effect;
    }
    // Records the label's text after each step until the effect stops or the frame limit is
    // reached. StartEffect has to come first, since an inactive effect gives an empty list; the
    // limit keeps an effect that never ends from hanging the test.
    std::vector<std::string> TypeAll(TypewriterEffect* effect, platform::Text* label, int frames = 100) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames && effect->active(); ++i) {
            engine.step(kDt);
            shown.push_back(label->text());
        }
        return shown;
    }
    // A typewriter label of that text whose mesh is built once.
    TypewriterText* Label(const std::string& text) {
        platform::GameObject* object = Box("typed", 200.0f, 150.0f, 300.0f, 60.0f);
        platform::Object::Destroy(object->GetComponent<platform::Image>());
        // Destroy is followed by a step so that the Image is gone before the text component joins
        // the same object.
        engine.step(kDt);
        auto* label = object->AddComponent<TypewriterText>();
        label->SetText(text);
        label->SetFontSize(20);
        return label;
    }
    // Flattens the mesh to four alphas per quad, in quad order and scaled to 0 to 255, so
    // character i owns the entries from 4i to 4i + 3.
    static std::vector<int> Alphas(platform::UIMesh& mesh) {
        std::vector<int> alphas;
        for (const auto& quad : mesh.quads())
            for (const auto& corner : quad.corners) alphas.push_back(static_cast<int>(std::lround(corner.color.a * 255.0f)));
        return alphas;
    }
};

TEST_F(TypewriterTest, AColourRunIsTypedWithItsTagsWholeAndFinishesInTheLastStep) {
    platform::Text* label = nullptr;
    const std::string full = "ab<color=red>cd</color>e";
    TypewriterEffect* effect = Typing(full, &label);
    int finished = 0;
    effect->OnEffectFinish([&] { ++finished; });
    effect->StartEffect();
    EXPECT_EQ(label->text(), "");
    const auto shown = TypeAll(effect, label);
    // Five visible characters take five steps. While the run is open the closing tag is already
    // appended, and the last step both completes the text and ends the effect, so no sixth entry
    // appears.
    const std::vector<std::string> expected{"a", "ab", "ab<color=red>c</color>", "ab<color=red>cd</color>", full};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(finished, 1);
}

TEST_F(TypewriterTest, ATextEndingInAClosingTagFinishesWithItsFullText) {
    platform::Text* label = nullptr;
    TypewriterEffect* effect = Typing("x<color=#ff0000>yz</color>", &label);
    effect->StartEffect();
    const auto shown = TypeAll(effect, label);
    EXPECT_EQ(shown.back(), "x<color=#ff0000>yz</color>");
    EXPECT_FALSE(effect->active());
}

TEST_F(TypewriterTest, ALongFrameStillRevealsOneCharacter) {
    platform::Text* label = nullptr;
    TypewriterEffect* effect = Typing("hello", &label);
    effect->charsPerSecond = 0.1f;
    effect->StartEffect();
    // One second holds ten intervals of 0.1 s but reveals one character. The count then starts
    // again from zero, so the two steps of 0.05 s together just reach the next interval.
    engine.step(1.0f);
    EXPECT_EQ(label->text(), "h");
    engine.step(0.05f);
    EXPECT_EQ(label->text(), "h") << "the rest of the long frame was dropped";
    engine.step(0.05f);
    EXPECT_EQ(label->text(), "he");
}

// A tag without its end would otherwise be typed letter by letter and show as half-typed markup.
TEST_F(TypewriterTest, ATagOutsideAColourRunNeverShowsHalfTyped) {
    platform::Text* label = nullptr;
    TypewriterEffect* effect = Typing("ab<color=#ff0000>cd", &label);
    effect->StartEffect();
    for (const std::string& shown : TypeAll(effect, label)) {
        SCOPED_TRACE(shown);
        // Only the last opening bracket needs a look: if it has a closing one after it, the text
        // does not end inside a tag.
        const size_t open = shown.rfind('<');
        EXPECT_TRUE(open == std::string::npos || shown.find('>', open) != std::string::npos);
    }
    EXPECT_EQ(label->text(), "ab<color=#ff0000>cd");
}

// Typing byte by byte would show half of a character of more than one byte.
TEST_F(TypewriterTest, ACharacterOfSeveralBytesIsTypedWhole) {
    platform::Text* label = nullptr;
    // In UTF-8 these characters take 1, 2, 3 and 1 bytes, so seven bytes must appear in four
    // steps.
    TypewriterEffect* effect = Typing("a\u00e9\u4e2dz", &label);
    effect->StartEffect();
    const std::vector<std::string> expected{"a", "a\u00e9", "a\u00e9\u4e2d", "a\u00e9\u4e2dz"};
    EXPECT_EQ(TypeAll(effect, label), expected);
}

TEST_F(TypewriterTest, EmptyAndHugeTextsFinish) {
    platform::Text* label = nullptr;
    TypewriterEffect* empty = Typing("", &label);
    int finished = 0;
    empty->OnEffectFinish([&] { ++finished; });
    empty->StartEffect();
    engine.step(kDt);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text(), "");
    // A 100,000-character text of nested, unbalanced tags: one character a frame, cut short.
    std::string huge;
    for (int i = 0; i < 5000; ++i) huge += "<color=#00ff00><b>ab";
    // Typing points label at the new object's text, so the checks below concern the huge text and
    // no longer the empty one.
    TypewriterEffect* big = Typing(huge, &label);
    big->StartEffect();
    for (int i = 0; i < 20; ++i) engine.step(kDt);
    EXPECT_TRUE(big->active());
    // Twenty frames reveal at most 20 of the 10,000 characters outside the tags, so the full text
    // can only come from OnFinish.
    big->OnFinish();
    EXPECT_EQ(label->text(), huge);
}

TEST_F(TypewriterTest, DestroyingATypingEffectFinishesItFirst) {
    platform::Text* label = nullptr;
    TypewriterEffect* effect = Typing("abc", &label);
    int finished = 0;
    effect->OnEffectFinish([&] { ++finished; });
    effect->StartEffect();
    engine.step(kDt);
    // Only the effect is destroyed, not its object, so the label can still be read afterwards.
    platform::Object::Destroy(effect);
    engine.step(kDt);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text(), "abc");
}

TEST_F(TypewriterTest, OneByOneClampsTheCountAndHidesTheRest) {
    TypewriterText* label = Label("hello");
    // The count is read after BuildMesh in each case, as the test relies on the clamp having been
    // applied by then: 100 becomes 5 and -3 becomes 0.
    label->SetVisibleCharacterCount(100);
    platform::UIMesh mesh = label->BuildMesh();
    EXPECT_EQ(label->VisibleCharacterCount(), 5);
    label->SetVisibleCharacterCount(-3);
    mesh = label->BuildMesh();
    EXPECT_EQ(label->VisibleCharacterCount(), 0);
    label->SetVisibleCharacterCount(2);
    mesh = label->BuildMesh();
    const auto alphas = Alphas(mesh);
    // Hidden characters keep their quads: five characters give 20 corners, of which the first 8
    // are opaque and the other 12 have alpha 0.
    ASSERT_EQ(alphas.size(), 20u);
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 8), std::vector<int>(8, 255));
    EXPECT_EQ(std::vector<int>(alphas.begin() + 8, alphas.end()), std::vector<int>(12, 0));
}

TEST_F(TypewriterTest, SmoothFadeFadesOverItsEdge) {
    TypewriterText* label = Label("abcd");
    label->SetDisplayType(TypewriterText::DisplyaType::SmoothFade);
    label->SetHeadCharSmoothIndex(0.0f);
    EXPECT_TRUE(label->BuildMesh().quads().empty()) << "a head at 0 draws nothing";
    label->SetHeadCharSmoothIndex(2.0f);
    // With the head at 2 and a fade of 2 characters, the alpha falls by a quarter of 255 per edge
    // over four edges: 255, 191.25, 127.5, 63.75 and 0, cut to whole numbers.
    label->SetFadeCharLength(2.0f);
    platform::UIMesh mesh = label->BuildMesh();
    // Corners top-left, top-right, bottom-right, bottom-left: left edges at 2i, right at 2i + 1.
    const std::vector<int> expected{255, 191, 191, 255, 127, 63, 63, 127, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Alphas(mesh), expected);
    label->SetFadeCharLength(0.0f);
    mesh = label->BuildMesh();
    EXPECT_EQ(Alphas(mesh), std::vector<int>(16, 255)) << "no fading edge: the whole text";
}

TEST_F(TypewriterTest, TypewriterRevealsACharacterAFrameAndFinishesOnce) {
    TypewriterText* label = Label("abc");
    auto* writer = label->gameObject()->AddComponent<Typewriter>();
    int finished = 0;
    writer->OnEffectFinish([&] { ++finished; });
    writer->StartEffect();
    engine.step(kDt);
    EXPECT_EQ(label->VisibleCharacterCount(), 1);
    writer->FinishEffect();
    EXPECT_EQ(label->VisibleCharacterCount(), 3);
    // Neither further frames nor a second FinishEffect may report the finished run again.
    for (int i = 0; i < 5; ++i) engine.step(kDt);
    writer->FinishEffect();
    EXPECT_EQ(finished, 1);
    // Smooth fade at speed 1: 40 characters a second over text and edge.
    label->SetDisplayType(TypewriterText::DisplyaType::SmoothFade);
    writer->StartEffect();
    EXPECT_FLOAT_EQ(label->FadeCharLength(), 10.0f);
    for (int i = 0; i < 3; ++i) engine.step(0.1f);
    EXPECT_EQ(finished, 1) << "the head is at 12 of 13";
    // The text's 3 characters and the fade's 10 make 13. Three steps of 0.1 s bring the head to
    // 12, the fourth to 16, so the run ends there and the callback registered at the start is
    // called a second time.
    for (int i = 0; i < 2; ++i) engine.step(0.1f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TypewriterTest, ATypewriterWithoutItsLabelAnswersAtOnce) {
    platform::GameObject* object = platform::GameObject::Create("plain");
    auto* writer = object->AddComponent<Typewriter>();
    int finished = 0;
    writer->OnEffectFinish([&] { ++finished; });
    // No engine step follows: the writer must disable itself and report the finish inside
    // StartEffect, or code waiting for the callback would wait forever.
    writer->StartEffect();
    EXPECT_FALSE(writer->enabled());
    EXPECT_EQ(finished, 1);
}

}  // namespace
