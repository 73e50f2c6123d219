/*
 * Keeps the caret, anchor and top line of a text window and turns keys, edits and outside changes
 * into new values for them. An edit opens an own-edit scope, changes the document, then sets the
 * caret and anchor and recomputes m_nCaretX, the x that vertical moves aim for. Changes from
 * elsewhere arrive through FollowChange, which does nothing during such a scope. MoveKey scrolls
 * first and then places the caret by window row, so the order of those two steps matters.
 */
#include "textview/TextEditModel.h"

#include "text/PlovDocCore.h"
#include "textview/TextLayout.h"
#include "textview/TextMoves.h"

#include <string>

// ---- state

int CTextEditModel::Length() const {
    return DocCore() ? DocCore()->Length() : 0;
}

const char* CTextEditModel::Text() const {
    return DocCore() ? DocCore()->Text() : "";
}

ETextEncoding CTextEditModel::Encoding() const {
    return DocCore() ? DocCore()->Encoding() : ETextEncoding::Windows1252;
}

int CTextEditModel::CaretLine() const {
    return DocCore() ? DocCore()->LineOfPos(m_nCaret) : 0;
}

// Needs a document; PosToX and RowXToPos test for one before they call it.
CTextLayout CTextEditModel::Layout() const {
    CPlovDocCore* pDoc = DocCore();
    return CTextLayout(pDoc->m_store, m_metrics, pDoc->m_nTabSize);
}

int CTextEditModel::PosToX(int pos) const {
    if (!DocCore())
        return kTextLeft;
    return Layout().PosToX(std::clamp(pos, 0, Length()));
}

int CTextEditModel::RowXToPos(int nRow, int x, int& snapX) const {
    if (!DocCore()) {
        snapX = kTextLeft;
        return 0;
    }
    const int line = std::clamp(m_nTopLine + (nRow < 0 ? -1 : nRow), 0, DocCore()->Lines() - 1);
    return Layout().PointToPos(line, x, snapX);
}

void CTextEditModel::SetTopLine(int nLine) {
    // A line past the end is ignored, not clamped, whereas a negative one becomes 0. PageDown
    // detects the end of the text by the unchanged top line.
    if (nLine >= (DocCore() ? DocCore()->Lines() : 1))
        return;
    m_nTopLine = std::max(nLine, 0);
}

void CTextEditModel::KeepCaretInText(bool bEnsureVisible) {
    if (!DocCore())
        return;
    m_nCaret = std::clamp(m_nCaret, 0, Length());
    m_nAnchor = std::clamp(m_nAnchor, 0, Length());
    if (!bEnsureVisible)
        return;
    const int line = CaretLine();
    const int rows = VisibleRows();
    if (line < m_nTopLine)
        SetTopLine(line);
    else if (line >= m_nTopLine + rows)
        SetTopLine(line - rows + 1);
}

// Stores the positions as given; callers must pass values from 0 to Length().
void CTextEditModel::SetSelection(int nAnchor, int nCaret) {
    m_nAnchor = nAnchor;
    m_nCaret = nCaret;
    m_nCaretX = PosToX(nCaret);
    RepaintAll();
    UpdateCaret(true);
}

void CTextEditModel::SelectAll() {
    if (!DocCore())
        return;
    m_nAnchor = 0;
    m_nCaret = Length();
    RepaintAll();
    UpdateCaret(true);
}

void CTextEditModel::CollapseSelection() {
    if (!HasSelection())
        return;
    m_nAnchor = m_nCaret;
    RepaintAll();
    UpdateCaret(true);
}

// ---- moves

void CTextEditModel::MoveCaretTo(int nPos, bool bShift, bool bFullRepaint) {
    // Line and selection state are read before the caret moves, as they decide what to repaint.
    // m_nCaretX is left to the caller.
    const int oldLine = CaretLine();
    const bool hadSel = HasSelection();
    m_nCaret = std::clamp(nPos, 0, Length());
    if (!bShift) {
        m_nAnchor = m_nCaret;
        if (hadSel || bFullRepaint)
            RepaintAll();
    } else if (bFullRepaint) {
        RepaintAll();
    } else {
        // An extended selection changes only between the old and new caret lines.
        RepaintLines(oldLine, CaretLine());
    }
}

void CTextEditModel::MoveVertical(int nRow, bool bShift, bool bFullRepaint) {
    int snapX = 0;
    // The aim is m_nCaretX, not the caret's own x, so a column survives a short line: aiming at
    // 200 on a line ending at 120 puts the caret at the line end and keeps 200 for the next move.
    const int pos = RowXToPos(nRow, m_nCaretX, snapX);
    MoveCaretTo(pos, bShift, bFullRepaint);
    if (VirtualSpace() && PosToX(TextMoves::LineEndOf(Text(), Length(), pos)) >= m_nCaretX)
        m_nCaretX = snapX;
}

void CTextEditModel::MoveHorizontal(ETextKey key, bool bShift, bool bCtrl) {
    const char* text = Text();
    const int len = Length();
    // For moves that choose a new column: the wanted x follows the caret.
    auto to = [&](int pos, bool full = false) {
        MoveCaretTo(pos, bShift, full);
        m_nCaretX = PosToX(m_nCaret);
    };
    const int cell = m_metrics.CellWidth();
    switch (key) {
    case ETextKey::Home:
        to(bCtrl ? 0
                 : TextMoves::HomeTarget(text, len, DocCore()->LineStart(CaretLine()), m_nCaret),
           true);
        break;
    case ETextKey::End:
        to(bCtrl ? len : TextMoves::LineEndOf(text, len, m_nCaret), true);
        break;
    case ETextKey::Left:
        if (bCtrl) {
            to(TextMoves::WordLeft(text, m_nCaret, Encoding()));
        } else if (VirtualSpace() && m_nCaretX > PosToX(m_nCaret)) {
            // Beyond the line end only the x moves. With the end at 100, a cell of 8 and the caret
            // at 104, it stops at 100, not 96. Moving to the same position still drops the
            // selection when Shift is up.
            MoveCaretTo(m_nCaret, bShift, false);
            m_nCaretX = std::max(PosToX(m_nCaret), m_nCaretX - cell);
        } else {
            to(TextMoves::PrevChar(text, m_nCaret, Encoding()));
        }
        break;
    case ETextKey::Right:
        if (bCtrl) {
            to(TextMoves::WordRight(text, len, m_nCaret, Encoding()));
        } else if (m_nCaret >= len && !VirtualSpace()) {
            MoveCaretTo(m_nCaret, bShift, false);
        } else if (VirtualSpace() && (m_nCaret >= len || text[m_nCaret] == '\n')) {
            // In virtual space Right does not go on to the next line; the position stays and the x
            // grows by a cell.
            MoveCaretTo(m_nCaret, bShift, false);
            m_nCaretX += cell;
        } else {
            to(TextMoves::NextChar(text, len, m_nCaret, Encoding()));
        }
        break;
    default:
        break;
    }
}

void CTextEditModel::MoveKey(ETextKey key, bool bShift, bool bCtrl) {
    if (!DocCore())
        return;
    // Row and top line are sampled before scrolling, so a page move can put the caret back on the
    // same window row.
    const int row = CaretRow();
    const int rows = VisibleRows();
    const int lines = DocCore()->Lines();
    const int oldTop = m_nTopLine;
    switch (key) {
    case ETextKey::PageUp:
        SetTopLine(m_nTopLine - rows);
        // From the first page there is nothing to scroll, so the caret goes to the start of the
        // text.
        if (oldTop > 0)
            MoveVertical(row, bShift, true);
        else
            MoveCaretTo(0, bShift, true);
        break;
    case ETextKey::PageDown:
        SetTopLine(m_nTopLine + rows);
        if (oldTop == m_nTopLine)
            MoveCaretTo(Length(), bShift, true);
        else
            MoveVertical(row, bShift, true);
        break;
    case ETextKey::Up:
        if (bCtrl) {
            SetTopLine(m_nTopLine - 1);
            // Scrolling up by one moves the caret's line down a row, so row + 1 keeps the caret on
            // it; on the last row the limit holds it inside the window.
            MoveVertical(std::min(row + 1, rows - 1), bShift, false);
        } else if (CaretLine() > 0) {
            if (row <= 0)
                SetTopLine(m_nTopLine - 1);
            // CaretRow is asked again because the scroll above may have shifted it.
            MoveVertical(CaretRow() - 1, bShift, false);
        }
        break;
    case ETextKey::Down:
        if (bCtrl) {
            SetTopLine(m_nTopLine + 1);
            MoveVertical(std::max(row - 1, 0), bShift, false);
        } else if (CaretLine() < lines - 1) {
            if (row >= rows - 1)
                SetTopLine(m_nTopLine + 1);
            MoveVertical(CaretRow() + 1, bShift, false);
        }
        break;
    default:
        MoveHorizontal(key, bShift, bCtrl);
        break;
    }
    UpdateCaret(true);
}

bool CTextEditModel::MatchBrace(bool bExtend) {
    if (!DocCore())
        return true;
    const int partner = TextMoves::MatchBrace(Text(), Length(), m_nCaret);
    // No partner leaves the caret and selection untouched, and false lets the caller react.
    if (partner < 0)
        return false;
    const bool hadSel = HasSelection();
    m_nCaret = partner;
    if (!bExtend)
        m_nAnchor = m_nCaret;
    if (bExtend || hadSel)
        RepaintAll();
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
    return true;
}

// ---- edits

COwnEditScope<CPlovDocCore> CTextEditModel::OwnEdit() {
    // Scopes can nest: InsertAtCaret holds one while DeleteSelection opens another.
    return COwnEditScope<CPlovDocCore>(DocCore(), m_nOwnEdits);
}

void CTextEditModel::InsertAtCaret(const char* text, int n) {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc || n <= 0)
        return;
    const auto own = OwnEdit();
    // Replacing a selection is a delete plus an insert; the group makes one undo bring both back.
    const bool bGroup = HasSelection();
    if (bGroup) {
        pDoc->BeginUndoGroup();
        DeleteSelection();
    }
    // Read after the deletion, which moved the caret to the selection's start.
    const int pos = m_nCaret;
    // Pasting "a\r\nb" passes 4 bytes, but the text grows by 3, and the caret lands at pos + 3.
    const int before = Length();
    pDoc->InsertText(pos, text, n);
    // The document folds CR LF pairs: the caret follows what was really inserted.
    m_nAnchor = m_nCaret = pos + (Length() - before);
    if (bGroup)
        pDoc->EndUndoGroup();
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CTextEditModel::OverwriteAtCaret(std::string_view ch) {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc || ch.empty())
        return;
    // The key takes the place of a selection; overwriting the byte after it as well would
    // lose a character nobody selected (the binary view does the same).
    if (HasSelection()) {
        InsertAtCaret(ch.data(), int(ch.size()));
        return;
    }
    const auto own = OwnEdit();
    const int pos = m_nCaret;
    const int oldEnd = TextMoves::NextChar(Text(), Length(), pos, Encoding());
    // Only one byte over at most one byte is overwritten in place. A two-byte UTF-8 character over
    // "a" changes the length, so it becomes a grouped delete and insert.
    if (ch.size() == 1 && oldEnd - pos <= 1) {
        pDoc->OverwriteChar(pos, ch[0]);
    } else {
        pDoc->BeginUndoGroup();
        if (oldEnd > pos)
            pDoc->DeleteText(pos, oldEnd - pos);
        pDoc->InsertText(pos, ch.data(), int(ch.size()));
        pDoc->EndUndoGroup();
    }
    m_nAnchor = m_nCaret = pos + int(ch.size());
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

// Without a selection this deletes the character after the caret, so callers that mean only a
// selection must test for one first.
void CTextEditModel::DeleteSelection() {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    const int lo = SelStart(), n = SelEnd() - lo;
    m_nAnchor = m_nCaret = lo;
    if (n > 0 || lo < Length())
        pDoc->DeleteText(lo,
                         n > 0 ? n : TextMoves::NextChar(Text(), Length(), lo, Encoding()) - lo);
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CTextEditModel::Backspace() {
    if (m_nCaret <= 0)
        return;
    // Stepping back one whole character lets DeleteSelection remove it as the one after the caret.
    if (!HasSelection())
        m_nAnchor = m_nCaret = TextMoves::PrevChar(Text(), m_nCaret, Encoding());
    DeleteSelection();
}

void CTextEditModel::TypeChar(std::string_view ch, bool bOverwrite) {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc || ch.empty())
        return;
    const bool autoIndent = pDoc->m_store.Syntax().m_bAutoIndent;
    const bool enter = ch == "\n";
    if (enter && !autoIndent) {
        InsertAtCaret(ch.data(), 1);
        return;
    }
    if (enter && !bOverwrite && !HasSelection()) {
        const int lineStart = pDoc->LineStart(CaretLine());
        // Copied before the insertion changes the text it is read from.
        const std::string indent(TextMoves::IndentOf(Text(), Length(), lineStart));
        const auto own = OwnEdit();
        // One undo takes back the line feed and the indentation together.
        pDoc->BeginUndoGroup();
        InsertAtCaret(ch.data(), 1);
        InsertAtCaret(indent.data(), int(indent.size()));
        pDoc->EndUndoGroup();
        return;
    }
    if (bOverwrite) {
        OverwriteAtCaret(ch);
        return;
    }
    const int endX = PosToX(m_nCaret);
    if (VirtualSpace() && !HasSelection() && endX < m_nCaretX) {
        const int cell = m_metrics.CellWidth();
        // The gap between the line end and the caret is filled first, measured from the text's
        // left edge; with tab size 4 and a cell of 8, tab stops are 32 apart. Filler and character
        // go in as one insertion.
        std::string s = TextMoves::VirtualFiller(m_nCaretX - kTextLeft, endX - kTextLeft,
                                                 pDoc->m_nTabSize * cell, cell);
        s += ch;
        InsertAtCaret(s.data(), int(s.size()));
        return;
    }
    InsertAtCaret(ch.data(), int(ch.size()));
}

bool CTextEditModel::UndoRedo(bool bUndo) {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc)
        return false;
    const auto own = OwnEdit();
    // Passes in the current selection and, on success, receives the one to restore; on failure the
    // model stays as it was.
    CTextSelection sel{m_nAnchor, m_nCaret};
    if (!(bUndo ? pDoc->Undo(sel) : pDoc->Redo(sel)))
        return false;
    m_nAnchor = sel.m_nAnchor;
    m_nCaret = sel.m_nCaret;
    m_nCaretX = PosToX(m_nCaret);
    RepaintAll();
    UpdateCaret(true);
    return true;
}

// ---- the change stream

void CTextEditModel::FollowChange(const CChange& change) {
    // Own edits place the caret themselves; mapping it here as well would shift it twice.
    if (!DocCore() || InOwnEdit())
        return;
    const int caret = m_nCaret;
    m_nAnchor = change.MapPos(m_nAnchor);
    m_nCaret = change.MapPos(m_nCaret);
    // An unmoved caret keeps its wanted x, which may lie beyond the line end.
    if (m_nCaret != caret)
        m_nCaretX = PosToX(m_nCaret);
    const int top = std::clamp(change.MapLine(m_nTopLine), 0, std::max(0, DocCore()->Lines() - 1));
    if (top != m_nTopLine) {
        m_nTopLine = top;
        RepaintAll();
    } else if (HasSelection()) {
        RepaintAll(); // the selection's rows may have moved
    }
    UpdateCaret(false);
}

void CTextEditModel::FollowEncoding() {
    if (!DocCore())
        return;
    // A position valid under the old encoding may fall inside a multi-byte character, so both ends
    // move to a character start.
    if (Encoding() == ETextEncoding::Utf8) {
        m_nAnchor = Utf8::CharStart(Text(), m_nAnchor, Length());
        m_nCaret = Utf8::CharStart(Text(), m_nCaret, Length());
    }
    m_nCaretX = PosToX(m_nCaret);
    RepaintAll();
    UpdateCaret(false);
}
