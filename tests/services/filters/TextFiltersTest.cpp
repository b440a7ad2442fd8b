/*
 * Exercises the word filter, the character filter and the match markers of input fields against
 * small texts built in each test. The word filter reads its lists through a source callback, so a
 * test hands it lists in memory and counts how often they are asked for. The character filter is
 * called directly for its rules and once through a live field, where the engine has to step a
 * frame before it takes part. The markers are driven through the field's own change and
 * end-of-edit events, and their result is read from which of two objects is active.
 */
#include "services/filters/DirtyWordsManager.h"
#include "services/filters/InputCharFilter.h"
#include "services/filters/InputMarkers.h"

#include "app/AppTestSupport.h"
#include "platform/ui/controls/InputField.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

namespace {

class TextFiltersTest : public ::testing::Test {
protected:
    // A word filter whose lists are the given texts (by resource name); counts the reads.
    DirtyWordsManager& Words(std::string list, std::string englishList = "") {
        auto* words = platform::GameObject::Create("GameApp")->AddComponent<DirtyWordsManager>();
        // The lists are captured by value because the source is called after Words has returned,
        // at the first text that needs them.
        words->SetTextSource([this, list, englishList](const std::string& name) -> std::optional<std::string> {
            ++reads_;
            if (name == DirtyWordsManager::DIRTY_WORDS_DATA_PATH) return list;
            if (name == DirtyWordsManager::DIRTY_WORDS_EN_DATA_PATH) return englishList;
            // A name other than the two list paths gets no text, but has already been counted as a
            // read.
            return std::nullopt;
        });
        return *words;
    }
    InputCharFilter& Filter(int32_t limit) {
        auto* filter = platform::GameObject::Create("Field")->AddComponent<InputCharFilter>();
        filter->characterLimit = limit;
        return *filter;
    }

    apptest::AppEngine app_;
    // Counts every request made to the source of Words, whichever list is asked for.
    int reads_ = 0;
};

TEST_F(TextFiltersTest, FilterMasksListedWordsAcrossSymbols) {
    // "ab" is also the start of "abc", so the shorter word wins: "abcd" becomes "*cd" and not
    // "*d".
    DirtyWordsManager& words = Words("bad\nab\nabc\nb d");
    // A whole word becomes a single star, together with the symbols inside it, while a symbol
    // before it stays: ".bad" gives ".*". A failed start does not use up the text: in "bbad" the
    // first b is kept and the search begins again at the second. The listed "b d" matches nothing
    // here, not even its own text.
    const std::pair<const char*, const char*> cases[] = {
        {"bad", "*"},        {"b.a.d", "*"},     {"xbadx", "x*x"}, {"Bad", "Bad"},
        {".bad", ".*"},      {"xba", "xba"},   {"abcd", "*cd"},  {"b d", "b d"},
        {"bbad", "b*"},      {"bad bad", "* *"}, {"b-a", "b-a"},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(words.Filter(text), masked) << text;
}

TEST_F(TextFiltersTest, IsForbiddenFindsAWordAnywhere) {
    DirtyWordsManager& words = Words("bad", "坏蛋");
    EXPECT_TRUE(words.IsForbidden("b-a-d"));
    EXPECT_TRUE(words.IsForbidden("xxbbad"));
    EXPECT_TRUE(words.IsForbidden("你是坏蛋"));
    EXPECT_FALSE(words.IsForbidden("ba"));
    EXPECT_FALSE(words.IsForbidden("Bad"));
    // One star again stands for the word and the dot within it, however many bytes they take; the
    // mark after the word is kept.
    EXPECT_EQ(words.Filter("你是坏.蛋!"), "你是*!");
}

TEST_F(TextFiltersTest, BlankTextsStayAsTheyAreWithoutLoadingTheLists) {
    DirtyWordsManager& words = Words("bad");
    EXPECT_EQ(words.Filter(""), "");
    // The ideographic space U+3000 counts as blank just like a space or a tab.
    EXPECT_EQ(words.Filter(" \t\u3000 "), " \t\u3000 ");
    EXPECT_FALSE(words.IsForbidden("   "));
    // This has to be checked before the first text with visible characters, which is what triggers
    // the loading.
    EXPECT_EQ(reads_, 0);
    EXPECT_FALSE(words.IsInit());
    EXPECT_EQ(words.Filter("bad"), "*");
    EXPECT_EQ(reads_, 2) << "both lists, once";
    words.Filter("bad");
    EXPECT_EQ(reads_, 2);
}

TEST_F(TextFiltersTest, ListLinesEndAtAnyLineBreakAndEmptyLinesAddNothing) {
    // Covers a CR LF pair, a lone CR, a lone LF and runs of empty lines. A CR left on the end of
    // "one" would keep the plain word from matching.
    DirtyWordsManager& words = Words("one\r\ntwo\rthree\n\n\r\nfour");
    EXPECT_EQ(words.Filter("one two three four"), "* * * *");
    EXPECT_EQ(words.Filter("on\r"), "on\r") << "no word ends in a line break";
}

TEST_F(TextFiltersTest, TheShippedListsLoad) {
    auto* words = platform::GameObject::Create("GameApp")->AddComponent<DirtyWordsManager>();
    words->SetTextSource([](const std::string& name) -> std::optional<std::string> {
        // Binary mode hands over the file's bytes as they are, line breaks included.
        std::ifstream in(std::filesystem::path(M3_RES_DIR) / name, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_EQ(words->Filter("a badword and 笨蛋"), "a * and *");
    EXPECT_EQ(words->Filter("a fine text"), "a fine text");
}

TEST_F(TextFiltersTest, LengthLimitWeighsWideCharactersTwice) {
    InputCharFilter& filter = Filter(10);
    std::string ascii = "abcdefghi";
    // Nine narrow characters weigh 9, so "j" fills the limit of 10 exactly and the next character
    // is answered with an empty string, which means refused.
    EXPECT_EQ(filter.OnValidateInput(ascii, 9, "j"), "j");
    EXPECT_EQ(filter.OnValidateInput(ascii + "j", 10, "k"), "");
    std::string cjk = "一二三四";
    // Four wide characters weigh 8 and the fifth brings them to 10. After that even a narrow one
    // would make 11.
    EXPECT_EQ(filter.OnValidateInput(cjk, 4, "五"), "五");
    EXPECT_EQ(filter.OnValidateInput(cjk + "五", 5, "六"), "");
    EXPECT_EQ(filter.OnValidateInput(cjk + "五", 5, "a"), "") << "10 already used";
    EXPECT_EQ(InputCharFilter::GetUTF8CodingCharacterCount("ab一"), 4);
    EXPECT_TRUE(filter.CheckLengthLimit("一二三四五"));
    EXPECT_FALSE(filter.CheckLengthLimit("一二三四五a"));
    // A limit of 0 switches the length check off instead of refusing everything.
    EXPECT_TRUE(Filter(0).CheckLengthLimit(std::string(100, 'a')));
}

TEST_F(TextFiltersTest, RefusesTableCharactersAndADoubleSpace) {
    // With -1 the length never decides, so each refusal below comes from the character rules.
    InputCharFilter& filter = Filter(-1);
    for (const char* refused : {"<", "\t", "\u3000", "\"", "*", "\u3002", "\uFF01", "-", "\n", "%"})
        EXPECT_EQ(filter.OnValidateInput("ab", 2, refused), "") << refused;
    for (const char* accepted : {"a", "中", "_", ".", "é", "\U0001F600"})
        EXPECT_EQ(filter.OnValidateInput("ab", 2, accepted), accepted) << accepted;
    EXPECT_EQ(filter.OnValidateInput("", 0, " "), " ") << "a space at the start";
    EXPECT_EQ(filter.OnValidateInput("a ", 2, " "), "");
    // The text has three characters in five bytes. Index 2 counted in characters follows the
    // space, while counted in bytes it would fall inside the first character.
    EXPECT_EQ(filter.OnValidateInput("中 b", 2, " "), "") << "indexed by characters, not bytes";
    // Only the character before the insert position is looked at, so a space may be put in front
    // of another one.
    EXPECT_EQ(filter.OnValidateInput("a b", 1, " "), " ") << "the character before the insert position counts";
    EXPECT_EQ(InputCharFilter::InvalidCustomChars.size(), 27u);
}

TEST_F(TextFiltersTest, GuardsTheFieldOnItsObjectFromTheFirstFrame) {
    platform::GameObject* object = platform::GameObject::Create("NameField");
    auto* field = object->AddComponent<platform::InputField>();
    auto* filter = object->AddComponent<InputCharFilter>();
    filter->ReadFields(nlohmann::json{{"characterLimit", 6}});
    // The filter is attached to the field during this step, before any text is appended.
    app_.Step();
    field->Append("a  b<c中de");
    // Refused characters drop out one by one and the rest go on: the second space and "<" vanish,
    // "a bc" weighs 4, the wide character makes 6, and "d" and "e" no longer fit.
    EXPECT_EQ(field->text(), "a bc中");
}

TEST_F(TextFiltersTest, MarkersJudgeEmailAtTheEndOfAnEditAndNamesOnEveryChange) {
    // Before the @ an underscore or a hyphen is accepted but a dot is not. The host needs a dot
    // with something after it, and no space.
    const std::pair<const char*, bool> emails[] = {
        {"player_1@mail.example.com", true}, {"a-b@host.cn", true}, {"a.b@host.cn", false},
        {"ab@host", false},                  {"@host.cn", false},   {"ab@host.", false},
        {"ab@ho st.cn", false},
    };
    for (const auto& [text, right] : emails) EXPECT_EQ(MatchEmail::IsEmail(text), right) << text;

    platform::GameObject* form = platform::GameObject::Create("Form");
    auto* field = form->AddComponent<platform::InputField>();
    platform::GameObject* right = platform::GameObject::Create("right", form);
    platform::GameObject* wrong = platform::GameObject::Create("wrong", form);
    auto* name = form->AddComponent<MatchName>();
    name->right = right;
    name->wrong = wrong;
    name->InputField = field;
    app_.Step();
    // Neither marker shows until the text changes for the first time, although the field is empty
    // and an empty name is wrong.
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(wrong->activeSelf());
    field->SetText("Ann");
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(wrong->activeSelf());
    field->SetText("");
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(wrong->activeSelf());
}

TEST_F(TextFiltersTest, AnEmailMarkerFromATemplateFindsItsPartsByPath) {
    platform::GameObject* form = platform::GameObject::Create("Form");
    auto* field = platform::GameObject::Create("Email", form)->AddComponent<platform::InputField>();
    platform::GameObject* right = platform::GameObject::Create("right", form);
    platform::GameObject* wrong = platform::GameObject::Create("wrong", form);
    // The fields hold paths relative to the form, here the names of its direct children.
    form->AddComponent<MatchEmail>()->ReadFields(nlohmann::json{{"right", "right"}, {"wrong", "wrong"}, {"InputField", "Email"}});
    app_.Step();
    field->SetText("a.b@host.cn");
    field->onEndEdit.Invoke(field->text());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(wrong->activeSelf());
    // The field still holds the refused address, so the switch to "right" shows that the event's
    // argument is judged and not the field's text.
    field->onEndEdit.Invoke("ab@host.cn");
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(wrong->activeSelf());
}

}  // namespace
