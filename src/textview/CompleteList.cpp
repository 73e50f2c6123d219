/*
 * Gathers completion candidates into a vector kept sorted, so that lookups and insertions find
 * their place by binary search. Document words, keywords and new members all enter through Add,
 * which refuses a text already held; the source that adds a text first therefore decides its kind,
 * except that a member takes over a document word. An item's m_nData does double duty: negative
 * values are kinds, zero and above are indexes into the descriptions.
 */
#include "textview/CompleteList.h"

#include "common/CharClass.h"
#include "regexp/FindText.h"
#include "regexp/RegExp.h"
#include "syntax/BlockStructure.h"

#include <algorithm>

namespace {

constexpr int kWordReach = 2000;

// When one text begins the other, the shorter sorts first, so "count" comes before "counter". Zero
// means equal but for case, not identical.
int CompareFolded(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = CharClass::Fold(a[i]), y = CharClass::Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWith(std::string_view word, std::string_view prefix, bool bCase) {
    if (word.size() < prefix.size())
        return false;
    return bCase ? word.substr(0, prefix.size()) == prefix
                 : CompareFolded(word.substr(0, prefix.size()), prefix) == 0;
}

// equal_range compares both item with text and text with item, hence the two overloads.
struct CFoldedLess {
    bool operator()(const CCompleteItem& a, std::string_view b) const {
        return CompareFolded(a.m_strText, b) < 0;
    }
    bool operator()(std::string_view a, const CCompleteItem& b) const {
        return CompareFolded(a, b.m_strText) < 0;
    }
};

void AddKeywordList(CCompleteList& list, const CSynString* words, uint32_t count,
                    std::string_view prefix) {
    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view word = SynView(words[i]);
        if (!word.empty() && StartsWith(word, prefix, list.CaseSensitive()))
            list.Add(word, COMPLETE_KEYWORD);
    }
}

} // namespace

int CompleteImage(int nData) {
    if (nData == COMPLETE_WORD)
        return 0;
    // Description indexes, 0 and above, fall through to picture 1 together with COMPLETE_MEMBER.
    return nData == COMPLETE_KEYWORD ? 2 : 1;
}

int CCompleteList::Find(std::string_view text) const {
    // The range holds all case variants of the text, such as "Count" and "count". If case matters,
    // each is compared exactly; otherwise the first one is the match.
    const auto [lo, hi] = std::equal_range(m_items.begin(), m_items.end(), text, CFoldedLess());
    for (auto it = lo; it != hi; ++it)
        if (!m_bCase || it->m_strText == text)
            return int(it - m_items.begin());
    return -1;
}

bool CCompleteList::Add(std::string_view text, int nData) {
    if (Find(text) >= 0)
        return false;
    // Among texts equal but for case, the exact order decides.
    auto it = std::lower_bound(m_items.begin(), m_items.end(), text,
                               [](const CCompleteItem& a, std::string_view b) {
                                   const int c = CompareFolded(a.m_strText, b);
                                   return c < 0 || (c == 0 && a.m_strText < b);
                               });
    m_items.insert(it, CCompleteItem{std::string(text), nData});
    return true;
}

bool CCompleteList::AddMember(std::string_view text, std::string_view description) {
    int nData = COMPLETE_MEMBER;
    if (!description.empty()) {
        // The size before the append is the index of the new description, so the first one gets 0.
        nData = int(m_descriptions.size());
        m_descriptions.emplace_back(description);
    }
    const int i = Find(text);
    if (i < 0)
        return Add(text, nData);
    if (m_items[size_t(i)].m_nData != COMPLETE_WORD)
        return false;
    // Only the data changes, so the sort order holds. When case is ignored the listed spelling
    // stays: a member "Count" meeting the word "count" is still shown as "count".
    m_items[size_t(i)].m_nData = nData;
    return true;
}

std::string_view CCompleteList::Description(int i) const {
    const int nData = At(i).m_nData;
    // Negative kinds give an empty view. Otherwise the view points into the list's own string and
    // must not outlive it.
    return nData >= 0 && nData < int(m_descriptions.size()) ? m_descriptions[size_t(nData)]
                                                            : std::string_view();
}

int PrefixStart(std::string_view text, int nCaret) {
    int p = std::clamp(nCaret, 0, int(text.size()));
    while (p > 0 && CharClass::IsWord(text[size_t(p - 1)]))
        --p;
    return p;
}

void AddDocumentWords(CCompleteList& list, std::string_view text, int nPrefixStart, int nCaret) {
    const std::string_view prefix =
        text.substr(size_t(nPrefixStart), size_t(nCaret - nPrefixStart));
    if (prefix.empty())
        return;
    const int nOptions = list.CaseSensitive() ? REG_OPT_MATCHCASE : 0;
    // A prefix that starts at 0 or 1 makes this negative, and nothing is searched.
    int pos = nPrefixStart - 2;
    while (pos >= 0) {
        pos = FindText(text, prefix, pos, nOptions);
        if (pos < 0)
            break;
        // A hit in the middle of a word is skipped: the prefix "count" does not match inside
        // "account".
        if (pos == 0 || !CharClass::IsWord(text[size_t(pos - 1)])) {
            size_t end = size_t(pos) + prefix.size();
            while (end < text.size() && CharClass::IsWord(text[end]))
                ++end;
            list.Add(text.substr(size_t(pos), end - size_t(pos)), COMPLETE_WORD);
        }
        // Tested after the word was added, so one hit beyond the reach still counts: with the
        // caret at 5000, a hit at 2900 is added and then ends the search.
        if (nCaret - pos >= kWordReach)
            break;
        // Steps past this hit, which would otherwise be found again.
        --pos;
    }
}

void AddKeywords(CCompleteList& list, const CSyntax& syntax, const CBlockStructure& blocks,
                 int nCaret, std::string_view prefix) {
    if (prefix.empty())
        return;
    // With the caret at 0 there is no byte before it, so this stays -1 and the groups are used.
    int nBlock = -1;
    if (nCaret > 0) {
        int start = 0;
        const int seg = blocks.Locate(nCaret - 1, false, start);
        if (seg >= 0)
            nBlock = blocks.Segments()[size_t(seg)].nBlock;
    }
    if (nBlock >= 0 && nBlock < int(syntax.m_blocks.size())) {
        const CSynBlock& b = syntax.m_blocks[size_t(nBlock)];
        AddKeywordList(list, b.Keywords(), b.nKeywords, prefix);
        // A block's keywords stand alone: if none of them matches, the groups are not tried.
        return;
    }
    for (const CSynKeywordGroup& g : syntax.m_groups)
        AddKeywordList(list, g.keywords.data(), uint32_t(g.keywords.size()), prefix);
}
