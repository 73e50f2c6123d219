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

int CChange::MapPos(int p, EAssoc eAssoc) const {
    for (const CEdit& e : m_edits)
        p = e.MapPos(p, eAssoc);
    return p;
}

int CChange::MapLine(int nLineNo) const {
    for (const CEdit& e : m_edits)
        nLineNo = e.MapLine(nLineNo);
    return nLineNo;
}

void CChangeRecorder::BeginBatch(EChangeSource eSource) {
    if (m_nDepth++ == 0)
        m_pending = CChange{eSource, 0, 0, 0, {}};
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
    m_pending = CChange{eSource, edit.nPos, edit.nRemoved, edit.nInserted, {edit}};
    return true;
}

void CChangeRecorder::Add(const CEdit& edit) {
    CChange& c = m_pending;
    const int pos = edit.nPos, rem = edit.nRemoved, ins = edit.nInserted;
    if (c.m_edits.empty()) {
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
