#include "common/ChangeStream.h"

#include <algorithm>

int CEdit::MapPos(int p, EAssoc eAssoc) const {
    if (p < nPos)
        return p;
    if (p == nPos && (nRemoved > 0 || eAssoc == EAssoc::Before))
        return p;
    if (p >= nPos + nRemoved)
        return p + nInserted - nRemoved;
    return nPos + std::min(p - nPos, nInserted);
}

int CEdit::MapLine(int nLineNo) const {
    if (nLineNo <= nLine)
        return nLineNo;
    const int end = nLine + nLinesRemoved;
    // A line that began right after the removed bytes is not touched by the edit.
    if (nLineNo > end || (nLineNo == end && bRemovedEndsLine))
        return nLineNo + nLinesInserted - nLinesRemoved;
    return nLine + std::min(nLineNo - nLine, nLinesInserted);
}

size_t CChange::Skip(int& p) const {
    if (!Indexed())
        return 0;
    // Edits that end before p only shift it; the first that may touch it ends at p or later.
    const size_t k =
        size_t(std::lower_bound(m_oldEnds.begin(), m_oldEnds.end(), p) - m_oldEnds.begin());
    if (k > 0)
        p += k < m_edits.size() ? m_growthBefore[k] : nInserted - nRemoved;
    return k;
}

int CChange::MapPos(int p, EAssoc eAssoc) const {
    const bool indexed = Indexed();
    for (size_t k = Skip(p); k < m_edits.size(); ++k) {
        // In front-to-back edits, none from here on reaches a position before its start.
        if (indexed && m_edits[k].nPos > p)
            break;
        p = m_edits[k].MapPos(p, eAssoc);
    }
    return p;
}

bool CChange::MapMark(int& p) const {
    const bool indexed = Indexed();
    for (size_t k = Skip(p); k < m_edits.size(); ++k) {
        const CEdit& e = m_edits[k];
        if (indexed && e.nPos > p)
            break;
        if (e.Removes(p))
            return false;
        p = e.MapPos(p, EAssoc::Before);
    }
    return true;
}

int CChange::MapLine(int nLineNo) const {
    for (const CEdit& e : m_edits)
        nLineNo = e.MapLine(nLineNo);
    return nLineNo;
}

void CChangeRecorder::BeginBatch(EChangeSource eSource) {
    if (m_nDepth++ == 0) {
        m_pending = CChange{};
        m_pending.eSource = eSource;
        m_nGrowth = 0;
    }
}

bool CChangeRecorder::EndBatch() {
    if (m_nDepth == 0)
        return false;
    return --m_nDepth == 0 && !m_pending.m_edits.empty();
}

bool CChangeRecorder::Record(const CEdit& edit, EChangeSource eSource) {
    if (m_nDepth > 0) {
        Add(edit);
        return false;
    }
    m_pending = CChange{};
    m_pending.eSource = eSource;
    m_nGrowth = 0;
    Add(edit);
    return true;
}

void CChangeRecorder::Add(const CEdit& edit) {
    CChange& c = m_pending;
    const int pos = edit.nPos, rem = edit.nRemoved, ins = edit.nInserted;
    // The index holds while each edit starts at or after the end of the one before.
    const bool first = c.m_edits.empty();
    if (first || (c.Indexed() && pos >= c.m_edits.back().nPos + c.m_edits.back().nInserted)) {
        c.m_growthBefore.push_back(m_nGrowth);
        c.m_oldEnds.push_back(pos - m_nGrowth + rem);
    } else {
        c.m_oldEnds.clear();
        c.m_growthBefore.clear();
    }
    m_nGrowth += ins - rem;
    if (first) {
        c.nPos = pos;
        m_nSpanEnd = pos + ins;
        c.nRemoved = rem;
    } else {
        // The span is kept in the positions of the content as it is now; its removed length
        // follows from its size and the growth of all edits so far.
        const int growth = (m_nSpanEnd - c.nPos) - c.nRemoved + ins - rem;
        const int end = m_nSpanEnd >= pos + rem ? m_nSpanEnd + ins - rem : pos + ins;
        c.nPos = std::min(c.nPos, pos);
        m_nSpanEnd = std::max(end, pos + ins);
        c.nRemoved = (m_nSpanEnd - c.nPos) - growth;
    }
    c.nInserted = m_nSpanEnd - c.nPos;
    c.m_edits.push_back(edit);
}

CChange CChangeRecorder::TakePending() {
    CChange c = std::move(m_pending);
    m_pending = CChange{};
    return c;
}
