/*
 * Searches run over a plain view of the text, and a whole Replace All is built without touching
 * the document. BuildReplaceAll calls Find repeatedly on the unchanged text, gathers the new text
 * of the changed span and records each replacement. MapPos then carries old offsets into the new
 * text through those records, relying on their rising order.
 */
#include "textview/TextFind.h"

#include "regexp/FindText.h"
#include "regexp/RegExp.h"
#include "regexp/ReplaceAll.h"

#include <algorithm>

int CTextSearch::Find(std::string_view text, int nPos, int& nLength, bool bForward) const {
    const int nOptions = bForward ? (m_nFlags | REG_OPT_FORWARD) : (m_nFlags & ~REG_OPT_FORWARD);
    if (m_pRegExp)
        return m_pRegExp->Search(text, nPos, nLength, nOptions);
    nLength = static_cast<int>(m_strWhat.size());
    if (m_strWhat.empty())
        return -1;
    return FindText(text, m_strWhat, nPos, nOptions);
}

int CReplaceAllResult::MapPos(int nOld) const {
    // The last edit starting at or before nOld decides. With two bytes at 10 replaced by three, 11
    // goes to 10 and 12 to 13.
    auto it = std::upper_bound(m_edits.begin(), m_edits.end(), nOld,
                               [](int p, const CReplaceEdit& e) { return p < e.m_nPos; });
    if (it == m_edits.begin())
        return nOld;
    const CReplaceEdit& e = *(it - 1);
    if (nOld < e.m_nPos + e.m_nOldLen)
        return e.m_nNewPos;
    return nOld - (e.m_nPos + e.m_nOldLen) + (e.m_nNewPos + e.m_nNewLen);
}

CReplaceAllResult BuildReplaceAll(std::string_view text, int nFrom, int nRangeEnd,
                                  const CTextSearch& search, std::string_view strReplace,
                                  bool bExpand) {
    CReplaceAllResult r;
    const bool bPattern = search.m_pRegExp && bExpand;
    int nCopied = 0; // old text copied into the span up to here
    int nLength = 0;
    for (int nPos = nFrom;;) {
        const int nAt = search.Find(text, nPos, nLength, true);
        // Only a match's start is held against nRangeEnd, so the last match may reach past it.
        if (nAt < 0 || nAt >= nRangeEnd)
            break;
        if (r.m_nCount++ == 0)
            nCopied = r.m_nSpanStart = nAt;
        r.m_strSpan.append(text.data() + nCopied, size_t(nAt - nCopied));
        CReplaceEdit e{nAt, nLength, r.m_nSpanStart + static_cast<int>(r.m_strSpan.size()), 0};
        if (bPattern)
            r.m_strSpan += search.m_pRegExp->ExpandReplacement(strReplace);
        else
            r.m_strSpan += strReplace;
        e.m_nNewLen = r.m_nSpanStart + static_cast<int>(r.m_strSpan.size()) - e.m_nNewPos;
        r.m_edits.push_back(e);
        // After an empty match this stays at nAt, so the byte the search steps over is copied with
        // the next gap.
        nCopied = nAt + nLength;
        // The old text's coordinates: the replacement itself is never searched.
        nPos = NextSearchStart(nAt, nLength, nLength);
    }
    if (r.m_nCount == 0)
        return r;
    r.m_nSpanOldEnd = nCopied;
    r.m_nLastEnd = r.m_nSpanStart + static_cast<int>(r.m_strSpan.size());
    return r;
}
