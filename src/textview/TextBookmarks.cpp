/*
 * Toggles, steps through and mass-creates bookmarks in the list the document owns. Bookmarks hold
 * text positions, not lines, so each question about a line maps them through LineOfPos.
 */
#include "textview/TextBookmarks.h"

#include "text/PlovDocCore.h"
#include "textview/TextFind.h"

#include <algorithm>
#include <unordered_set>

bool LineHasBookmark(const CPlovDocCore& doc, int nLine) {
    return std::any_of(doc.m_bookmarks.begin(), doc.m_bookmarks.end(),
                       [&](const CTextBookmark& b) { return doc.LineOfPos(b.nPos) == nLine; });
}

void ToggleBookmark(CPlovDocCore& doc, int nCaret, int nTopLine) {
    const int nLine = doc.LineOfPos(nCaret);
    auto& marks = doc.m_bookmarks;
    auto it = std::find_if(marks.begin(), marks.end(),
                           [&](const CTextBookmark& b) { return doc.LineOfPos(b.nPos) == nLine; });
    if (it != marks.end())
        marks.erase(it);
    else
        marks.push_back({nLine - nTopLine, nCaret});
    doc.RedrawLines(nLine, nLine + 1);
}

int NextBookmarkIndex(const CPlovDocCore& doc, int nCaret) {
    const int n = static_cast<int>(doc.m_bookmarks.size());
    if (n == 0)
        return -1;
    for (int i = 0; i < n; ++i)
        if (doc.m_bookmarks[size_t(i)].nPos == nCaret)
            return (i + 1) % n;
    // With one bookmark this is index 0, with more it is 1.
    return 1 % n;
}

int MarkAllMatches(CPlovDocCore& doc, const CTextSearch& search, int nTopLine, int& nLastPos,
                   int& nLastLen) {
    // Lines that already have a bookmark, so that several matches on one line add only one.
    std::unordered_set<int> marked;
    for (const CTextBookmark& b : doc.m_bookmarks)
        marked.insert(doc.LineOfPos(b.nPos));
    const std::string_view text(doc.Text(), size_t(doc.Length()));
    const int nCount = ForEachMatch(text, search, [&](int nPos, int nLen) {
        nLastPos = nPos;
        nLastLen = nLen;
        // The line is that of the match's end: a match ending in a line feed marks the following
        // line.
        const int nLine = doc.LineOfPos(nPos + nLen);
        if (marked.insert(nLine).second)
            doc.m_bookmarks.push_back({nLine - nTopLine, nPos + nLen});
    });
    // Any number of lines may have changed, so the whole text is repainted once after the loop.
    if (nCount > 0)
        doc.RedrawLines(0, -1);
    return nCount;
}
