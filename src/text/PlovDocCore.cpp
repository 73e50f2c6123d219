/*
 * Carries out edits on the text store, records them for undo and tells the listeners. An edit
 * primitive pushes its undo record, describes the edit while the old text is still there, changes
 * the store, asks for a redraw and reports the change. Undo and Redo run the same primitives with
 * m_nUndoMode at 1 or -1, which makes PushUndo adjust the change count without recording. Changes
 * pass through m_recorder, which can hold them back until a batch ends; Deliver then moves the
 * bookmarks and calls the listeners.
 */
#include "text/PlovDocCore.h"

#include "common/CharClass.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The added zero ends the copy, but the length is kept apart in the record's nTextLen.
std::unique_ptr<char[]> CopyText(const char* text, int n) {
    auto p = std::make_unique_for_overwrite<char[]>(size_t(n) + 1);
    std::memcpy(p.get(), text, size_t(n));
    p[size_t(n)] = 0;
    return p;
}

bool IsWordChar(char c) {
    return CharClass::IsWord(static_cast<unsigned char>(c));
}

int LineFeeds(const char* p, int n) {
    return int(std::count(p, p + n, '\n'));
}

} // namespace

CPlovDocCore::CPlovDocCore() {
    m_store.SetSyntaxList(&CSyntaxList::App());
}

// The listener is not owned and must be removed before it dies. Adding or removing one from inside
// a notice would upset the loops that walk m_listeners.
void CPlovDocCore::AddListener(CTextDocListener* l) {
    m_listeners.push_back(l);
}

void CPlovDocCore::RemoveListener(CTextDocListener* l) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void CPlovDocCore::RedrawLines(int first, int last) {
    for (auto* l : m_listeners)
        l->OnRedrawLines(first, last);
}

void CPlovDocCore::UpdateAllViewsLayout() {
    // The rebuild comes first, so listeners that ask for the layout find the new one.
    m_store.Rebuild();
    for (auto* l : m_listeners)
        l->OnLayoutChanged();
}

// The count can fall below zero: after a save it is 0, one undo makes it -1 and a redo brings it
// back to 0.
void CPlovDocCore::CountChange(bool up) {
    m_nChanges += up ? 1 : -1;
    for (auto* l : m_listeners)
        l->OnChangeCount(m_nChanges);
}

void CPlovDocCore::MarkSaved() {
    // Starting from -1 lets CountChange arrive at 0 and tell the listeners on the way.
    m_nChanges = -1;
    CountChange(true);
}

void CPlovDocCore::SetText(char* bytes, int n, std::vector<int32_t>&& lineLen) {
    // The old sizes and last byte are read before Assign replaces the text they describe.
    const int oldLength = Length(), oldLines = Lines();
    const bool endsLine = oldLength > 0 && Text()[oldLength - 1] == '\n';
    m_store.m_buffer.Assign(bytes, n, std::move(lineLen));
    // Cleared before the report, so that Deliver finds no old marks to move through the new text.
    m_bookmarks.clear();
    ReportBulk(oldLength, oldLines, endsLine);
}

void CPlovDocCore::SetEncoding(ETextEncoding e) {
    if (e == m_store.m_eEncoding)
        return;
    m_store.m_eEncoding = e;
    for (auto* l : m_listeners)
        l->OnEncodingChanged();
}

// Listeners hear of this only as a text change, and not even that if the text was already empty.
// The change count and the encoding are reset without their own notices.
void CPlovDocCore::Clear() {
    const int oldLength = Length(), oldLines = Lines();
    const bool endsLine = oldLength > 0 && Text()[oldLength - 1] == '\n';
    m_store.m_buffer.Init();
    m_store.m_blocks.Clear();
    m_store.m_nSeg = m_store.m_nSegStart = m_store.m_nRunStart = m_store.m_nPos = 0;
    m_bookmarks.clear();
    m_undo = CTextUndoRing();
    m_nUndoMode = 0;
    m_nChanges = 0;
    m_store.m_eEncoding = ETextEncoding::Windows1252;
    ReportBulk(oldLength, oldLines, endsLine);
}

// ---- the change stream

CEdit CPlovDocCore::EditAt(int pos, int n) const {
    CEdit e;
    e.nPos = pos;
    e.nRemoved = n;
    e.nLine = LineOfPos(pos);
    e.nLinesRemoved = LineFeeds(Text() + pos, n);
    e.bRemovedEndsLine = n > 0 && Text()[pos + n - 1] == '\n';
    return e;
}

void CPlovDocCore::Report(CEdit edit, const char* inserted) {
    edit.nLinesInserted = LineFeeds(inserted, edit.nInserted);
    // When Record returns true the change goes out at once; otherwise it waits for EndBatch.
    if (m_recorder.Record(edit, EChangeSource::Automation))
        Deliver(m_recorder.TakePending());
}

void CPlovDocCore::ReportBulk(int nOldLength, int nOldLines, bool bOldEndsLine) {
    if (nOldLength == 0 && Length() == 0)
        return;
    CEdit e;
    e.nRemoved = nOldLength;
    e.nInserted = Length();
    // Line feeds are one fewer than lines: an old text of 3 lines counts as 2 removed.
    e.nLinesRemoved = nOldLines - 1;
    e.nLinesInserted = Lines() - 1;
    e.bRemovedEndsLine = bOldEndsLine;
    m_recorder.BeginBatch(EChangeSource::Bulk);
    m_recorder.Record(e, EChangeSource::Bulk);
    EndBatch();
}

void CPlovDocCore::EndBatch() {
    if (m_recorder.EndBatch())
        Deliver(m_recorder.TakePending());
}

void CPlovDocCore::Deliver(const CChange& change) {
    // Marks move before the listeners run, so OnTextChanged sees them in their new places.
    // OnRedrawLines comes earlier in an edit and still sees the old ones.
    FollowMarks(m_bookmarks, &CTextBookmark::nPos, change);
    for (auto* l : m_listeners)
        l->OnTextChanged(change);
}

// ---- edit primitives

bool CPlovDocCore::InsertText(int pos, const char* text, int n) {
    if (n <= 0)
        return true;
    // Undo and redo put back exactly the bytes recorded.
    std::string folded;
    if (m_nUndoMode == 0 && std::memchr(text, '\r', size_t(n))) {
        folded.assign(text, size_t(n));
        // From here n is the folded length, so the undo record, the reported edit and the store
        // all count the same bytes.
        n = FoldLineEnds(folded.data(), n);
        text = folded.data();
    }
    CTextUndoRecord rec;
    rec.nPos = pos;
    // One byte fits in the record itself; longer text gets its own copy, except during undo and
    // redo, where PushUndo drops the record.
    if (n == 1) {
        rec.nFlags = CTextUndoRecord::Typed;
        rec.ch = text[0];
    } else {
        rec.nFlags = CTextUndoRecord::InsertedText;
        if (m_nUndoMode == 0)
            rec.pText = CopyText(text, n);
        rec.nTextLen = n;
    }
    PushUndo(std::move(rec));
    CEdit edit = EditAt(pos, 0);
    edit.nInserted = n;
    const int line = edit.nLine;
    const bool r = m_store.Insert(pos, text, n);
    // When the store answers false, the redraw runs from this line to the bottom instead of
    // covering just the lines near the edit.
    RedrawLines(line, r ? line + 1 : -1);
    Report(edit, text);
    return r;
}

bool CPlovDocCore::OverwriteChar(int pos, char ch) {
    // At the end of the text there is no byte to replace, so the character is inserted and
    // recorded as typed.
    if (pos >= Length())
        return InsertText(pos, &ch, 1);
    CTextUndoRecord rec;
    rec.nPos = pos;
    rec.nFlags = CTextUndoRecord::Overwritten;
    rec.ch = ch;
    // The old byte has to be saved before Overwrite; undo puts back nOld and redo writes ch.
    rec.nOld = static_cast<uint8_t>(Text()[pos]);
    PushUndo(std::move(rec));
    CEdit edit = EditAt(pos, 1);
    edit.nInserted = 1;
    const int line = edit.nLine;
    const bool r = m_store.Overwrite(pos, &ch, 1);
    RedrawLines(line, r ? line + 1 : -1);
    Report(edit, &ch);
    return r;
}

bool CPlovDocCore::DeleteText(int pos, int n) {
    if (pos < 0 || pos >= Length() || n <= 0)
        return false;
    // A count that runs past the end is cut to what is there: in a text of 10 bytes, deleting 5 at
    // 8 removes 2.
    n = std::min(n, Length() - pos);
    CTextUndoRecord rec;
    rec.nPos = pos;
    if (n == 1) {
        rec.nFlags = CTextUndoRecord::Deleted;
        rec.ch = Text()[pos];
    } else {
        rec.nFlags = CTextUndoRecord::DeletedText;
        // The copy is made while the bytes are still in the store, as undo has no other source for
        // them.
        if (m_nUndoMode == 0)
            rec.pText = CopyText(Text() + pos, n);
        rec.nTextLen = n;
    }
    PushUndo(std::move(rec));
    const CEdit edit = EditAt(pos, n);
    const int line = edit.nLine;
    const bool r = m_store.Delete(pos, n);
    RedrawLines(line, r ? line + 1 : -1);
    Report(edit, nullptr);
    return r;
}

void CPlovDocCore::ReplaceSpan(int pos, int nOld, const char* text, int n,
                               const std::function<int(int)>& fnMapPos) {
    // The marks are mapped from their old places before the edits. Following the delete and insert
    // would move them without knowing where fnMapPos wants them.
    std::vector<CTextBookmark> marks = m_bookmarks;
    for (auto& b : marks)
        b.nPos = fnMapPos(b.nPos);
    BeginUndoGroup();
    DeleteText(pos, nOld);
    InsertText(pos, text, n);
    EndUndoGroup();
    // Comes after EndUndoGroup, which may deliver the change and shift m_bookmarks.
    m_bookmarks = std::move(marks);
}

// ---- commands

void CPlovDocCore::EnlargeFont() {
    // A more negative height is a larger font. The steps go -9, -11, -13, -15, -17 and then back
    // to -9.
    m_nFontHeight = m_nFontHeight <= -17 ? -9 : m_nFontHeight - 2;
    for (auto* l : m_listeners)
        l->OnFontsChanged();
}

void CPlovDocCore::RemoveAllBookmarks() {
    m_bookmarks.clear();
    RedrawLines(0, -1);
}

// ---- undo ring

void CPlovDocCore::PushUndo(CTextUndoRecord&& rec) {
    // In undo mode the count goes down and in redo mode it goes up, and neither writes to the
    // ring. The records being replayed, and the text they own, therefore stay valid while the
    // primitives use them.
    if (m_nUndoMode == 1) {
        CountChange(false);
        return;
    }
    CountChange(true);
    if (m_nUndoMode == -1)
        return;
    // The slot may still hold an undone record that began a group; only the first record of
    // an open group begins one.
    if (m_nGroupDepth == 0 || m_undo.m_nUndoPos != m_nGroupSlot)
        m_undo.At(m_undo.m_nUndoPos).nFlags &= ~CTextUndoRecord::GroupFirst;
    m_undo.Write(std::move(rec));
}

// Groups nest: each call opens a batch, but only the outermost one, outside undo and redo, marks
// the ring. GroupFirst goes on the slot the next record will use, before that record exists.
void CPlovDocCore::BeginUndoGroup() {
    m_recorder.BeginBatch(EChangeSource::Group);
    if (m_nGroupDepth++ > 0 || m_nUndoMode != 0)
        return;
    m_undo.At(m_undo.m_nUndoPos).nFlags |= CTextUndoRecord::GroupFirst;
    m_nGroupSlot = m_undo.m_nUndoPos;
}

void CPlovDocCore::EndUndoGroup() {
    // An end without a begin is ignored, so it can't close a batch that another caller opened.
    if (m_nGroupDepth == 0)
        return;
    CloseUndoGroup();
    EndBatch();
}

void CPlovDocCore::CloseUndoGroup() {
    if (--m_nGroupDepth > 0 || m_nUndoMode != 0)
        return;
    // A group that recorded nothing must not mark the record before it.
    if (m_nGroupSlot == m_undo.m_nUndoPos) {
        m_undo.At(m_undo.m_nUndoPos).nFlags &= ~CTextUndoRecord::GroupFirst;
    } else {
        // The position has moved past the last record, so that record is one slot back. A group of
        // one record carries both flags, and Undo and Redo then take a single step.
        CTextUndoRecord& last = m_undo.At(m_undo.m_nUndoPos - 1);
        if (!last.Empty())
            last.nFlags |= CTextUndoRecord::GroupLast;
    }
    m_nGroupSlot = -1;
}

// Must run before the edit, since the old ends are positions in the text as it still is. The
// selection is set before the redraw, so that listeners find it already collapsed.
void CPlovDocCore::CollapseSelection(CTextSelection& sel, int pos) {
    const int lo = std::min(sel.m_nAnchor, sel.m_nCaret);
    const int hi = std::max(sel.m_nAnchor, sel.m_nCaret);
    sel.m_nAnchor = sel.m_nCaret = pos;
    if (lo != hi)
        RedrawLines(LineOfPos(lo), LineOfPos(hi) + 1);
}

bool CPlovDocCore::Undo(CTextSelection& sel) {
    if (!CanUndo())
        return false;
    CTextBatch batch(*this, EChangeSource::Undo);
    const uint8_t f = UndoStep(sel);
    // For a group in slots 5 to 7, slot 7 has GroupLast and slot 5 GroupFirst, so steps follow
    // until slot 5 is undone. CanUndo ends the loop if no GroupFirst turns up.
    if ((f & CTextUndoRecord::GroupLast) && !(f & CTextUndoRecord::GroupFirst)) {
        while (CanUndo())
            if (UndoStep(sel) & CTextUndoRecord::GroupFirst)
                break;
    }
    return true;
}

bool CPlovDocCore::Redo(CTextSelection& sel) {
    if (!CanRedo())
        return false;
    CTextBatch batch(*this, EChangeSource::Redo);
    const uint8_t f = RedoStep(sel);
    // The mirror of Undo: a step that opens a group without closing it is followed by more, up to
    // GroupLast.
    if ((f & CTextUndoRecord::GroupFirst) && !(f & CTextUndoRecord::GroupLast)) {
        while (CanRedo())
            if (RedoStep(sel) & CTextUndoRecord::GroupLast)
                break;
    }
    return true;
}

// Takes back a run of typed word characters as one step. It walks to earlier records while they
// are typed, directly before one another in the text and not the end of a group, then deletes the
// whole run at once. The flags returned are those of the earliest record taken, which lets Undo
// see a GroupFirst there.
uint8_t CPlovDocCore::UndoTypedWord(const CTextUndoRecord& r, CTextSelection& sel) {
    int i = 1;
    uint8_t flags = r.nFlags;
    int cur = m_undo.m_nUndoPos;
    while (IsWordChar(m_undo.At(cur).ch)) {
        const CTextUndoRecord& c = m_undo.At(cur);
        const CTextUndoRecord& s = m_undo.At(cur - 1);
        if (s.Kind() != CTextUndoRecord::Typed || (s.nFlags & CTextUndoRecord::GroupLast) ||
            !IsWordChar(s.ch) || s.nPos + 1 != c.nPos)
            break;
        --cur;
        m_undo.m_nUndoPos = cur;
        flags = s.nFlags;
        ++i;
    }
    // For "cat" typed at 10, r is the 't' at 12 and i is 3, so start is 10.
    const int start = r.nPos + 1 - i;
    sel.m_nAnchor = sel.m_nCaret = start;
    DeleteText(start, i);
    if (i > 1) {
        // DeleteText counted one change down, but i records were undone. For i = 3 this takes off
        // 1 and CountChange another, 3 in all, and the listeners end with the right count.
        m_nChanges += 2 - i;
        CountChange(false);
    }
    return flags;
}

uint8_t CPlovDocCore::UndoStep(CTextSelection& sel) {
    // The position moves onto the record first; UndoTypedWord may move it further back.
    --m_undo.m_nUndoPos;
    const CTextUndoRecord& r = m_undo.At(m_undo.m_nUndoPos);
    const uint8_t flags = r.nFlags;
    const int pos = r.nPos;
    // Set before any primitive runs and put back to 0 at the end, or later edits would go
    // unrecorded.
    m_nUndoMode = 1;
    CollapseSelection(sel, pos);
    uint8_t result = flags;
    switch (r.Kind()) {
    case CTextUndoRecord::Typed:
        result = UndoTypedWord(r, sel);
        break;
    case CTextUndoRecord::Deleted: {
        const char ch = r.ch;
        InsertText(pos, &ch, 1);
        break;
    }
    case CTextUndoRecord::InsertedText:
        DeleteText(pos, r.TextLength());
        break;
    case CTextUndoRecord::DeletedText:
        InsertText(pos, r.pText.get(), r.TextLength());
        break;
    case CTextUndoRecord::Overwritten:
        OverwriteChar(pos, char(r.nOld));
        break;
    }
    m_nUndoMode = 0;
    return result;
}

uint8_t CPlovDocCore::RedoTypedWord(const CTextUndoRecord& r, uint8_t flags, CTextSelection& sel) {
    std::string word(1, r.ch);
    const CTextUndoRecord* last = &r;
    // The position is already past r, so it names the next record to redo. The run grows under the
    // same tests as in UndoTypedWord, and flags ends up as those of the last record, where Redo
    // looks for GroupLast.
    for (;;) {
        const CTextUndoRecord& next = m_undo.At(m_undo.m_nUndoPos);
        if (!IsWordChar(last->ch) || (last->nFlags & CTextUndoRecord::GroupLast) ||
            next.Kind() != CTextUndoRecord::Typed || !IsWordChar(next.ch) ||
            next.nPos != last->nPos + 1)
            break;
        word += next.ch;
        last = &next;
        flags = next.nFlags;
        ++m_undo.m_nUndoPos;
    }
    const int n = int(word.size());
    InsertText(r.nPos, word.data(), n);
    sel.m_nAnchor = sel.m_nCaret = r.nPos + n;
    if (n > 1) {
        // InsertText counted one change up for n records. For n = 3 this adds 1 and CountChange 1
        // more, which makes 3.
        m_nChanges += n - 2;
        CountChange(true);
    }
    return flags;
}

uint8_t CPlovDocCore::RedoStep(CTextSelection& sel) {
    const CTextUndoRecord& r = m_undo.At(m_undo.m_nUndoPos);
    const uint8_t flags = r.nFlags;
    const int pos = r.nPos;
    m_nUndoMode = -1;
    // Moves past the record before the edit, as RedoTypedWord reads on from the new position.
    ++m_undo.m_nUndoPos;
    CollapseSelection(sel, pos);
    uint8_t result = flags;
    switch (r.Kind()) {
    case CTextUndoRecord::Typed:
        result = RedoTypedWord(r, flags, sel);
        break;
    case CTextUndoRecord::Deleted:
        DeleteText(pos, 1);
        break;
    case CTextUndoRecord::InsertedText:
        InsertText(pos, r.pText.get(), r.TextLength());
        // The caret ends up after the text put back, whereas a redone deletion leaves it at pos,
        // where CollapseSelection set it.
        sel.m_nAnchor = sel.m_nCaret = pos + r.TextLength();
        break;
    case CTextUndoRecord::DeletedText:
        DeleteText(pos, r.TextLength());
        break;
    case CTextUndoRecord::Overwritten:
        OverwriteChar(pos, r.ch);
        sel.m_nAnchor = sel.m_nCaret = pos + 1;
        break;
    }
    m_nUndoMode = 0;
    return result;
}
