#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Masks or detects forbidden words in players' texts. Both word lists feed one trie of UTF-16
// units, built on first use; matching skips symbols inside a word, so "b.a.d" is caught like "bad".
class DirtyWordsManager : public platform::Component {
public:
    static constexpr const char* DEFAULT_REPLACEMENT = "*";
    static constexpr const char* DIRTY_WORDS_DATA_PATH = "dirtywords.txt";
    static constexpr const char* DIRTY_WORDS_EN_DATA_PATH = "dirtywords_en.txt";

    class TrieNode {
    public:
        bool KeywordEnd() const { return end; }
        void SetKeywordEnd(bool value) { end = value; }
        TrieNode* GetSubNode(char16_t c) const;
        void AddSubNode(char16_t c, std::unique_ptr<TrieNode> node) { subNodes[c] = std::move(node); }

    private:
        bool end = false;
        std::map<char16_t, std::unique_ptr<TrieNode>> subNodes;
    };

    // Where the word lists are read from: a resource name in, its text out (nullopt: missing).
    using TextSource = std::function<std::optional<std::string>(const std::string& name)>;

    DirtyWordsManager();

    void CheckInit();
    void LoadDirtyWords();
    void LoadFromFile(const std::string& path);
    void AddWord(const std::string& line);

    // The text with every listed word (and the symbols inside it) replaced by one "*".
    std::string Filter(const std::string& text);
    bool IsForbidden(const std::string& text);
    // Not an ASCII digit or letter and outside U+2E80..U+9FFF.
    static bool IsSymbol(char16_t c);

    bool IsInit() const { return _isInit; }
    // The default reads through the app's resource manager (plain text, not encrypted).
    void SetTextSource(TextSource source) { textSource_ = std::move(source); }

private:
    // The one scan of both operations: with an output, masks every word into it; without one,
    // stops at the first word. Answers whether a word was found before the end (without output).
    bool Walk(const std::u16string& units, std::u16string* output) const;

    std::unique_ptr<TrieNode> _rootNode;
    bool _isInit = false;
    TextSource textSource_;
};
