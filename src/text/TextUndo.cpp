/*
 * Allocates the undo ring, writes records into it and measures a record's text.
 */
#include "text/TextUndo.h"

#include <cstring>
#include <new>
#include <stdexcept>

int CTextUndoRecord::TextLength() const {
    if (pText)
        return nTextLen;
    // A text kind without text counts 0; any other kind, an empty record included, counts 1.
    return Kind() == InsertedText || Kind() == DeletedText ? 0 : 1;
}

CTextUndoRing::CTextUndoRing() {
    try {
        m_undo.resize(m_nUndoSize);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("alloc");
    }
}

void CTextUndoRing::Write(CTextUndoRecord&& rec) {
    CTextUndoRecord& slot = At(m_nUndoPos);
    // Saved first, because the move below replaces the flags and would lose the mark.
    const uint8_t keep = slot.nFlags & CTextUndoRecord::GroupFirst;
    slot = std::move(rec);
    slot.nFlags |= keep;
    // The position itself is not wrapped; At masks it, so 1024 means slot 0, whose old record is
    // then cleared.
    ++m_nUndoPos;
    At(m_nUndoPos).Clear();
}
