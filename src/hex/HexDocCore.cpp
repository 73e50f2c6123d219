/*
 * Holds a document's bytes in one malloc buffer and edits them through insert, overwrite and
 * delete. Each edit records its undo step, changes the bytes, asks for a redraw and reports
 * itself; Deliver then moves the bookmarks and tells the listener, at once or when the outermost
 * batch ends. Undo and Redo run the recorded steps through the same three primitives, with
 * m_nUndoMode set so that PushUndo adjusts the change count but records nothing.
 */
#include "hex/HexDocCore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

void CHexDocCore::AssignData(uint8_t* pData, int32_t nSize) {
    const int32_t nOld = m_nSize;
    m_pData.reset(pData);
    // A null buffer means size 0, whatever nSize says.
    m_nSize = pData ? nSize : 0;
    m_nAlloc = m_nSize;
    m_bookmarks.clear();
    Redraw(0, -1);
    // The whole content is reported as one replacement: 100 old bytes and 40 new ones give
    // Report(0, 100, 40). The batch is there to label it Bulk instead of Automation. Going from
    // empty to empty reports nothing.
    if (nOld > 0 || m_nSize > 0) {
        BeginBatch(EChangeSource::Bulk);
        Report(0, nOld, m_nSize);
        EndBatch();
    }
}

void CHexDocCore::Report(int32_t pos, int32_t nRemoved, int32_t nInserted) {
    CEdit e;
    e.nPos = pos;
    e.nRemoved = nRemoved;
    e.nInserted = nInserted;
    if (m_recorder.Record(e, EChangeSource::Automation))
        Deliver();
}

void CHexDocCore::EndBatch() {
    if (m_recorder.EndBatch())
        Deliver();
}

void CHexDocCore::Deliver() {
    const CChange c = m_recorder.TakePending();
    // Bookmarks move before the listener is called, so views that react already see the new
    // offsets.
    FollowMarks(m_bookmarks, &CHexBookmark::nOffset, c);
    if (m_pListener)
        m_pListener->BytesChanged(c);
}

void CHexDocCore::EmptyData() {
    AssignData(nullptr, 0);
}

bool CHexDocCore::CheckResize() {
    if (m_bCanResize)
        return true;
    if (m_pListener)
        m_pListener->ResizeRefused();
    return false;
}

// Adds len to the capacity, not to the size, so spare room left by earlier deletions stays on top.
// Throws when the capacity would pass the 32-bit limit.
bool CHexDocCore::Grow(int32_t len) {
    int64_t nNew = int64_t(m_nAlloc) + len;
    if (nNew > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    // realloc lets a large block grow by remapping instead of copying.
    auto* p = static_cast<uint8_t*>(std::realloc(m_pData.get(), size_t(nNew)));
    // A failed realloc leaves the old block valid and still owned. After success the old pointer
    // is dead, so it is released, not freed, before the new one is stored.
    if (!p)
        throw std::bad_alloc();
    (void)m_pData.release();
    m_pData.reset(p);
    m_nAlloc = int32_t(nNew);
    return true;
}

bool CHexDocCore::InsertBytes(int32_t pos, const uint8_t* pBytes, int32_t len) {
    if (!CheckResize())
        return false;
    // An empty or misplaced insert changes nothing, so it must leave no record
    // that a later undo would turn into a deletion.
    if (pos < 0 || pos > m_nSize || len <= 0 || !pBytes)
        return true;
    if (int64_t(m_nSize) + len > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    CHexUndoRecord rec{};
    rec.nPos = pos;
    std::vector<uint8_t> copy;
    // A single byte fits in the record itself; longer runs need a copy, which is skipped during
    // undo and redo because PushUndo would discard it.
    if (len == 1) {
        rec.nFlags = HEXUNDO_INSERT1;
        rec.value[0] = pBytes[0];
    } else if (m_nUndoMode == 0) {
        rec.nFlags = HEXUNDO_INSERTN;
        rec.nLen = len;
        copy.assign(pBytes, pBytes + len);
    }
    // The source may lie in our own buffer, which Grow can move.
    std::vector<uint8_t> own;
    if (m_pData && pBytes >= m_pData.get() && pBytes < m_pData.get() + m_nAlloc) {
        own.assign(pBytes, pBytes + len);
        pBytes = own.data();
    }
    // Growing comes before PushUndo, so a throw here leaves the bytes, the ring and the change
    // count as they were.
    if (int64_t(m_nSize) + len >= m_nAlloc)
        Grow(len);
    PushUndo(rec, std::move(copy));
    uint8_t* p = m_pData.get();
    std::memmove(p + pos + len, p + pos, size_t(m_nSize - pos));
    std::memcpy(p + pos, pBytes, size_t(len));
    m_nSize += len;
    Redraw(pos / BytesPerRow, -1);
    Report(pos, 0, len);
    return true;
}

// At the end of the data this appends, so it is recorded as an insert and is subject to the
// fixed-size check. A position beyond the end changes nothing yet returns true, as InsertBytes
// does.
bool CHexDocCore::OverwriteByte(int32_t pos, uint8_t value) {
    if (pos >= m_nSize)
        return InsertBytes(pos, &value, 1);
    if (pos < 0)
        return false;
    CHexUndoRecord rec{};
    rec.nPos = pos;
    rec.nFlags = HEXUNDO_OVERWRITE;
    rec.value[0] = value;
    rec.nOld = m_pData.get()[pos];
    PushUndo(rec, {});
    m_pData.get()[pos] = value;
    // Only one row is affected: position 35 redraws rows [2, 3).
    Redraw(pos / BytesPerRow, pos / BytesPerRow + 1);
    Report(pos, 1, 1);
    return true;
}

bool CHexDocCore::DeleteBytes(int32_t pos, int32_t len) {
    if (!CheckResize())
        return false;
    if (pos < 0 || pos >= m_nSize || len <= 0)
        return true;
    // The length is cut at the end of the data: with 10 bytes, deleting 5 at position 8 removes 2.
    // The capacity stays as it is.
    int32_t n = std::min(len, m_nSize - pos);
    uint8_t* p = m_pData.get();
    CHexUndoRecord rec{};
    rec.nPos = pos;
    std::vector<uint8_t> copy;
    if (n == 1) {
        rec.nFlags = HEXUNDO_DELETE1;
        rec.value[0] = p[pos];
    } else if (m_nUndoMode == 0) {
        rec.nFlags = HEXUNDO_DELETEN;
        rec.nLen = n;
        copy.assign(p + pos, p + pos + n);
    }
    PushUndo(rec, std::move(copy));
    std::memmove(p + pos, p + pos + n, size_t(m_nSize - pos - n));
    m_nSize -= n;
    Redraw(pos / BytesPerRow, -1);
    Report(pos, n, 0);
    return true;
}

void CHexDocCore::PushUndo(CHexUndoRecord rec, std::vector<uint8_t> copy) {
    if (m_nUndoMode != 0) {
        // Undo (mode 1) counts down and redo (mode -1) counts up, so undoing every edit since a
        // save brings the count back to zero.
        CountChange(m_nUndoMode < 0);
        return;
    }
    CountChange(true);
    // The slot may still hold an undone record that began a group; only the first record of
    // an open group begins one.
    if (m_nGroupDepth == 0 || m_nUndoPos != m_nGroupStart)
        m_undo.At(m_nUndoPos).nFlags &= uint8_t(~HEXUNDO_GROUPFIRST);
    if (rec.Kind() == HEXUNDO_INSERTN || rec.Kind() == HEXUNDO_DELETEN)
        std::memcpy(rec.value, &m_nUndoPos, sizeof(int32_t));
    m_undo.Write(m_nUndoPos, rec, std::move(copy));
    m_nUndoPos = m_undo.Mask(m_nUndoPos + 1);
    // The cleared slot ends the redo chain and separates newest from oldest.
    m_undo.Clear(m_nUndoPos);
}

void CHexDocCore::BeginUndoGroup() {
    BeginBatch(EChangeSource::Group);
    if (m_nGroupDepth++ > 0)
        return;
    // The flag goes into the slot the next record will use. PushUndo leaves it there only while
    // the position is still the group's start. Inner groups just raise the depth.
    m_undo.At(m_nUndoPos).nFlags |= HEXUNDO_GROUPFIRST;
    m_nGroupStart = m_nUndoPos;
}

void CHexDocCore::EndUndoGroup() {
    // An unmatched end returns before EndBatch, so it cannot close a batch that someone else
    // opened.
    if (m_nGroupDepth == 0)
        return;
    if (--m_nGroupDepth == 0)
        CloseUndoGroup();
    EndBatch();
}

// Marks the newest record as the group's last: a group begun at slot 5 with three records has the
// position at 8, so slot 7 gets the flag. A group of one record carries both flags.
void CHexDocCore::CloseUndoGroup() {
    if (m_nUndoPos == m_nGroupStart)
        // Nothing was recorded: marking the previous record would tie it to older ones.
        m_undo.At(m_nUndoPos).nFlags &= uint8_t(~HEXUNDO_GROUPFIRST);
    else
        m_undo.At(m_nUndoPos - 1).nFlags |= HEXUNDO_GROUPLAST;
    m_nGroupStart = -1;
}

// Runs the inverse edit. The primitives write nothing to the ring in this mode, so the copy stays
// intact while it is being inserted.
bool CHexDocCore::ApplyUndo(const CHexUndoRecord& rec, const std::vector<uint8_t>& copy) {
    uint8_t b = rec.Byte();
    switch (rec.Kind()) {
    case HEXUNDO_INSERT1:
        return DeleteBytes(rec.nPos, 1);
    case HEXUNDO_DELETE1:
        return InsertBytes(rec.nPos, &b, 1);
    case HEXUNDO_INSERTN:
        return DeleteBytes(rec.nPos, rec.nLen);
    case HEXUNDO_DELETEN:
        return InsertBytes(rec.nPos, copy.data(), int32_t(copy.size()));
    case HEXUNDO_OVERWRITE:
        return OverwriteByte(rec.nPos, rec.nOld);
    }
    return false;
}

bool CHexDocCore::ApplyRedo(const CHexUndoRecord& rec, const std::vector<uint8_t>& copy) {
    uint8_t b = rec.Byte();
    switch (rec.Kind()) {
    case HEXUNDO_INSERT1:
        return InsertBytes(rec.nPos, &b, 1);
    case HEXUNDO_DELETE1:
        return DeleteBytes(rec.nPos, 1);
    case HEXUNDO_INSERTN:
        return InsertBytes(rec.nPos, copy.data(), int32_t(copy.size()));
    case HEXUNDO_DELETEN:
        return DeleteBytes(rec.nPos, rec.nLen);
    case HEXUNDO_OVERWRITE:
        return OverwriteByte(rec.nPos, b);
    }
    return false;
}

// Walks back from the newest record. For a group in slots 5 to 7 it undoes 7, whose last flag
// starts the group, then 6, then 5, whose first flag ends it. The caret offset comes from the
// record undone last, here slot 5. A record outside a group stops the loop after one step.
int32_t CHexDocCore::Undo() {
    int32_t nCaret = -1;
    bool bInGroup = false;
    BeginBatch(EChangeSource::Undo);
    m_nUndoMode = 1;
    while (!m_undo.At(m_nUndoPos - 1).IsEmpty()) {
        int32_t slot = m_undo.Mask(m_nUndoPos - 1);
        CHexUndoRecord rec = m_undo.At(slot);
        // A refused edit leaves the ring where it was, so redo stays truthful.
        if (!ApplyUndo(rec, m_undo.Copy(slot)))
            break;
        m_nUndoPos = slot;
        nCaret = rec.nPos;
        if (!bInGroup) {
            if (!(rec.nFlags & HEXUNDO_GROUPLAST) || (rec.nFlags & HEXUNDO_GROUPFIRST))
                break;
            bInGroup = true;
        } else if (rec.nFlags & HEXUNDO_GROUPFIRST) {
            break;
        }
    }
    // Cleared before EndBatch, because that may call the listener, and an edit made from there
    // must be recorded normally.
    m_nUndoMode = 0;
    EndBatch();
    return nCaret;
}

// Mirrors Undo: it reads the slot at the current position, enters a group on the first flag and
// leaves it on the last. The position moves on only after the edit succeeded.
int32_t CHexDocCore::Redo() {
    int32_t nCaret = -1;
    bool bInGroup = false;
    BeginBatch(EChangeSource::Redo);
    m_nUndoMode = -1;
    while (!m_undo.At(m_nUndoPos).IsEmpty()) {
        int32_t slot = m_nUndoPos;
        CHexUndoRecord rec = m_undo.At(slot);
        if (!ApplyRedo(rec, m_undo.Copy(slot)))
            break;
        m_nUndoPos = m_undo.Mask(slot + 1);
        nCaret = rec.nPos;
        if (!bInGroup) {
            if (!(rec.nFlags & HEXUNDO_GROUPFIRST) || (rec.nFlags & HEXUNDO_GROUPLAST))
                break;
            bInGroup = true;
        } else if (rec.nFlags & HEXUNDO_GROUPLAST) {
            break;
        }
    }
    m_nUndoMode = 0;
    EndBatch();
    return nCaret;
}

// The count may go negative: undoing past a save gives -1, which still means modified, and redoing
// returns it to 0. The listener hears only of changes between zero and nonzero.
void CHexDocCore::CountChange(bool bUp) {
    bool bWas = m_nChanges != 0;
    m_nChanges += bUp ? 1 : -1;
    bool bIs = m_nChanges != 0;
    if (bWas != bIs && m_pListener)
        m_pListener->ModifiedChanged(bIs);
}

void CHexDocCore::MarkSaved() {
    // Starting from -1 makes the step to 0 a real transition, so the listener is told even when
    // the count was already 0.
    m_nChanges = -1;
    CountChange(true);
}

bool CHexDocCore::ToggleBookmark(int32_t nCaret, int32_t nTopRow) {
    int32_t nRow = nCaret / BytesPerRow;
    auto it = std::find_if(m_bookmarks.begin(), m_bookmarks.end(),
                           [&](const CHexBookmark& b) { return b.nOffset / BytesPerRow == nRow; });
    bool bAdd = it == m_bookmarks.end();
    // The row is stored relative to the window's top: caret 35 with top row 1 lies in row 2 and
    // stores 1.
    if (bAdd)
        m_bookmarks.push_back({nRow - nTopRow, nCaret});
    else
        m_bookmarks.erase(it);
    Redraw(nRow, nRow + 1);
    return bAdd;
}

// Follows the order in which bookmarks were set, not their offsets. With three of them, index 2
// wraps to 0; with no match i stays -1, which also gives 0. The pointer is valid only until the
// bookmark list changes.
const CHexBookmark* CHexDocCore::NextBookmark(int32_t nCaret) const {
    if (m_bookmarks.empty())
        return nullptr;
    int32_t n = int32_t(m_bookmarks.size());
    int32_t i = -1;
    for (int32_t k = 0; k < n; ++k)
        if (m_bookmarks[k].nOffset == nCaret) {
            i = k;
            break;
        }
    return &m_bookmarks[(i + 1) % n];
}

void CHexDocCore::Redraw(int32_t first, int32_t last) {
    if (m_pListener)
        m_pListener->RedrawRows(first, last);
}
