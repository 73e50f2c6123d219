// The candidates of Complete Word: gathered from the document's earlier words, the member file
// and the syntax's keywords into one sorted list, without any window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CSyntax;
class CBlockStructure;

// The data of a list item; a member with a description carries its index (0, 1, ...) instead.
constexpr int COMPLETE_WORD = -1;    // a word of the document
constexpr int COMPLETE_MEMBER = -2;  // a member without description
constexpr int COMPLETE_KEYWORD = -3; // a keyword of the syntax

// The picture of an item: 0 word, 1 member, 2 keyword.
int CompleteImage(int nData);

struct CCompleteItem {
    std::string m_strText;
    int m_nData = COMPLETE_WORD;
};

// Kept sorted as a sorted list box shows it: case ignored first, exact order among equals.
// An item is refused when the list already holds the same text (exactly in a case-sensitive
// syntax, else ignoring case), so neither "count" beside "counter" nor "count" beside "Count"
// (when case matters) is lost.
class CCompleteList {
public:
    explicit CCompleteList(bool bCaseSensitive = true) : m_bCase(bCaseSensitive) {}

    // False when the text is already listed.
    bool Add(std::string_view text, int nData);
    // A member: takes the place of a listed document word of the same text (it brings a
    // description and its own picture); refused beside another member or keyword.
    bool AddMember(std::string_view text, std::string_view description);
    // Index of the item of that text, or -1.
    int Find(std::string_view text) const;

    const std::vector<CCompleteItem>& Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }
    const CCompleteItem& At(int i) const { return m_items[size_t(i)]; }
    // The description of an item, or empty.
    std::string_view Description(int i) const;
    bool CaseSensitive() const { return m_bCase; }

private:
    bool m_bCase;
    std::vector<CCompleteItem> m_items;
    std::vector<std::string> m_descriptions;
};

// Start of the word characters directly before nCaret.
int PrefixStart(std::string_view text, int nCaret);

// Earlier words of the document that start with the prefix [nPrefixStart, nCaret): searched
// backwards from two bytes before the prefix, each occurrence at a word start giving its whole
// word, while the last occurrence lies less than 2000 bytes before the caret.
void AddDocumentWords(CCompleteList& list, std::string_view text, int nPrefixStart, int nCaret);

// The keywords that start with the prefix: those of the block holding the byte before the
// caret, else those of every group.
void AddKeywords(CCompleteList& list, const CSyntax& syntax, const CBlockStructure& blocks,
                 int nCaret, std::string_view prefix);
