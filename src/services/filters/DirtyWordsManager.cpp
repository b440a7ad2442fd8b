/*
 * Finds listed words by walking a text through a trie, one UTF-16 unit at a time. The first text
 * that is not blank loads both lists; Filter and IsForbidden then share Walk, which either writes
 * a masked copy or stops at the first hit.
 */
#include "services/filters/DirtyWordsManager.h"

#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/util/Util.h"
#include "services/filters/TextUnits.h"

DirtyWordsManager::TrieNode* DirtyWordsManager::TrieNode::GetSubNode(char16_t c) const {
    auto found = subNodes.find(c);
    return found == subNodes.end() ? nullptr : found->second.get();
}

DirtyWordsManager::DirtyWordsManager() : _rootNode(std::make_unique<TrieNode>()) {}

// The flag is set even if a list was missing, so loading is not tried again. A custom text source
// must therefore be set before the first check.
void DirtyWordsManager::CheckInit() {
    if (_isInit) return;
    LoadDirtyWords();
    _isInit = true;
}

void DirtyWordsManager::LoadDirtyWords() {
    LoadFromFile(DIRTY_WORDS_DATA_PATH);
    LoadFromFile(DIRTY_WORDS_EN_DATA_PATH);
}

void DirtyWordsManager::LoadFromFile(const std::string& path) {
    std::optional<std::string> text;
    if (textSource_) {
        text = textSource_(path);
    } else if (ResourceMgr* resources = GameApp::App().ResMgr()) {
        text = resources->LoadText(path, false);
    }
    if (!text) return;
    // A line ends at "\n", "\r" or "\r\n".
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) end = text->size();
        AddWord(text->substr(start, end - start));
        // Steps over the line end: in "a\r\nb" the break is at 1 and the next line starts at 3. At
        // the end of the text, start passes the size and the loop ends.
        start = end + ((*text)[end] == '\r' && end + 1 < text->size() && (*text)[end + 1] == '\n' ? 2 : 1);
    }
}

// Words with a common beginning share nodes, and a word listed twice only sets its end mark again.
// An empty line must be skipped, or the root itself would become a word end.
void DirtyWordsManager::AddWord(const std::string& line) {
    if (line.empty()) return;
    TrieNode* node = _rootNode.get();
    for (char16_t unit : Util::ToUtf16(line)) {
        TrieNode* next = node->GetSubNode(unit);
        if (!next) {
            auto created = std::make_unique<TrieNode>();
            next = created.get();
            node->AddSubNode(unit, std::move(created));
        }
        node = next;
    }
    node->SetKeywordEnd(true);
}

bool DirtyWordsManager::IsSymbol(char16_t c) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool cjk = c >= 0x2E80 && c <= 0x9FFF;
    return !digit && !letter && !cjk;
}

// start is the first unit not yet written, scan the next to read; at the root both are equal. With
// "bad" listed, "babad" fails at its third unit, writes "b" and retries from the second, and ends
// as "ba*".
bool DirtyWordsManager::Walk(const std::u16string& units, std::u16string* output) const {
    std::size_t start = 0;
    std::size_t scan = 0;
    const TrieNode* node = _rootNode.get();
    auto keep = [output](char16_t unit) {
        if (output) output->push_back(unit);
    };
    while (scan < units.size()) {
        const char16_t unit = units[scan++];
        if (IsSymbol(unit)) {
            // Outside a word a symbol stays; inside one it goes with the word.
            if (node == _rootNode.get()) {
                keep(unit);
                ++start;
            }
            continue;
        }
        node = node->GetSubNode(unit);
        if (!node) {
            // The attempt failed: start again one unit after it began.
            keep(units[start++]);
            scan = start;
            node = _rootNode.get();
        } else if (node->KeywordEnd()) {
            // The shortest word wins: with "bad" and "badge" listed, "badge" becomes "*ge".
            if (!output) return true;
            *output += u'*';
            start = scan;
            node = _rootNode.get();
        }
    }
    // Writes out an attempt that the end of the text cut short, such as "ba" for "bad".
    if (output) output->append(units, start, std::u16string::npos);
    return false;
}

std::string DirtyWordsManager::Filter(const std::string& text) {
    const std::u16string units = Util::ToUtf16(text);
    // Blank text comes back unchanged, without loading the lists.
    if (textunits::IsBlank(units)) return text;
    CheckInit();
    std::u16string output;
    Walk(units, &output);
    return Util::ToUtf8(output);
}

bool DirtyWordsManager::IsForbidden(const std::string& text) {
    const std::u16string units = Util::ToUtf16(text);
    if (textunits::IsBlank(units)) return false;
    CheckInit();
    return Walk(units, nullptr);
}
