// The searches of a text window without the window: the next match, every match (Count All,
// Mark All) and a Replace All built in one pass over the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CRegExp;

// What a search looks for: the plain text with the option bits of FindText, or a compiled
// pattern when pRegExp is set.
struct CTextSearch {
    std::string m_strWhat;
    int m_nFlags = 1;
    CRegExp* m_pRegExp = nullptr;

    // Offset of the first match from nPos in the direction of bForward, with its length; -1.
    int Find(std::string_view text, int nPos, int& nLength, bool bForward) const;
};

// Calls fn(start, length) for every match from offset 0 towards the end, each next search
// starting one byte after the last match's start, so overlapping matches all count.
template <class Fn> int ForEachMatch(std::string_view text, const CTextSearch& search, Fn&& fn) {
    int nCount = 0, nLength = 0;
    for (int nPos = 0;; ++nPos) {
        nPos = search.Find(text, nPos, nLength, true);
        if (nPos < 0)
            return nCount;
        ++nCount;
        fn(nPos, nLength);
    }
}

// One replacement of a Replace All: where it was in the old text and where it is in the new.
struct CReplaceEdit {
    int m_nPos = 0; // in the old text
    int m_nOldLen = 0;
    int m_nNewPos = 0; // in the new text
    int m_nNewLen = 0;
};

struct CReplaceAllResult {
    int m_nCount = 0;
    int m_nSpanStart = 0;  // first changed byte, the same in both texts
    int m_nSpanOldEnd = 0; // end of the changed span in the old text
    std::string m_strSpan; // the new text of that span
    int m_nLastEnd = 0;    // end of the last replacement in the new text
    std::vector<CReplaceEdit> m_edits;

    // Where a position of the old text is in the new one; inside a replaced match it goes to
    // the start of its replacement.
    int MapPos(int nOld) const;
};

// Every match that starts in [nFrom, nRangeEnd) of text, searching forward from nFrom in the
// whole text, replaced by strReplace (expanded for each match when bExpand and the search is
// a pattern). The matches are those of the text as it was: a replacement never makes or
// hides a match, and an empty match moves the search on by one byte.
CReplaceAllResult BuildReplaceAll(std::string_view text, int nFrom, int nRangeEnd,
                                  const CTextSearch& search, std::string_view strReplace,
                                  bool bExpand);
