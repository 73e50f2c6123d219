#pragma once

#include "syntax/TextStyle.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One 32-byte NUL-terminated slot: names, sequences, keywords.
using CSynString = std::array<char, 32>;

CSynString MakeSynString(std::string_view s); // cut to 31 bytes
std::string_view SynView(const CSynString& s);

// Block flag: the start sequence counts only at the start of the text or after whitespace or
// an operator character, as where a shell word starts ("#" in "a#b" opens no comment).
constexpr uint32_t kSynStartsWord = 1;

// A block: start sequence, then not-end, end sequences and keywords in one string array.
struct CSynBlock {
    CSynString szName{};
    CSynString szStart{};
    uint32_t nEnd = 0;
    uint32_t nNotEnd = 0;
    uint32_t nKeywords = 0;
    uint32_t nFlags = 0; // kSynStartsWord
    CTextStyle style;
    CTextStyle number;
    CTextStyle keyword;
    std::vector<CSynString> strings; // nNotEnd + nEnd + nKeywords slots

    const CSynString* NotEnds() const { return strings.data(); }
    const CSynString* Ends() const { return strings.data() + nNotEnd; }
    const CSynString* Keywords() const { return strings.data() + nNotEnd + nEnd; }
    // Replaces the three lists and their counts together.
    void SetStrings(const std::vector<std::string>& notEnd, const std::vector<std::string>& end,
                    const std::vector<std::string>& keywords);
};

struct CSynKeywordGroup {
    CTextStyle style;
    CSynString szName{};
    uint32_t nKeywords = 0;
    std::vector<CSynString> keywords;

    void SetKeywords(const std::vector<std::string>& words);
};

class CSyntax {
public:
    std::vector<CSynBlock> m_blocks;
    std::vector<CSynKeywordGroup> m_groups;
    bool m_bCaseSensitive = true;
    bool m_bAutoCase = false;
    bool m_bAutoIndent = false;
    CTextStyle m_default;
    CTextStyle m_number;
    CTextStyle m_operator;
    CSynString m_szName{};
    CSynString m_szExtensions{};
    CSynString m_szOperators{};

    // The starting state: everything zero, case sensitive.
    void Reset() { *this = CSyntax(); }

    // Reads dir/name.syn; false when it cannot be opened or is not a whole definition.
    bool Load(const std::string& dir, const std::string& name);
    // Parses the file image; never reads or allocates beyond it.
    bool LoadBytes(const unsigned char* data, size_t size);
    // Replaces dir/<m_szName>.syn safely; false (the old file kept) when it cannot be written.
    bool Save(const std::string& dir) const;
    std::vector<unsigned char> SaveBytes() const;

    // 0 exact, 1 ignore case, 2 ignore case and correct the text.
    int KeywordMode() const { return m_bCaseSensitive ? 0 : (m_bAutoCase ? 2 : 1); }
    bool IsOperator(unsigned char c) const;
    // Sorts every keyword list in the order the lookup of the current case mode needs.
    void SortKeywords();

    static const CSyntax& None();
};

// The first keyword of a sorted list that is not below word (n bytes of text), when it is the
// word; compared folded when fold is set.
const CSynString* KeywordBisect(const CSynString* list, uint32_t count, const char* word, int n,
                                bool fold);
// Finds word in a sorted list; mode 2 rewrites the word's case in place.
bool KeywordLookup(const CSynString* list, uint32_t count, char* word, int n, int mode);
