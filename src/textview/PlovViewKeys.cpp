#include "textview/PlovView.h"

#include "common/Ansi.h"
#include "framework/Beep.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "text/PlovDoc.h"
#include "textview/TextLayout.h"
#include "textview/TextMoves.h"

#include <QKeyEvent>

#include <string>

namespace {
bool VirtualSpaces() {
    return AppSettings().Get().m_bVirtualSP;
}
} // namespace

// ---- edits at the caret

COwnEditScope<CPlovDocCore> CPlovView::OwnEdit() {
    return COwnEditScope<CPlovDocCore>(GetDocument() ? &GetDocument()->Core() : nullptr,
                                       m_nOwnEdits);
}

void CPlovView::InsertAtCaret(const char* text, int n) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || n <= 0)
        return;
    const auto own = OwnEdit();
    const bool bGroup = HasSelection();
    if (bGroup) {
        pDoc->BeginUndoGroup();
        DeleteSelection();
    }
    const int pos = m_nCaret;
    const int before = Length();
    pDoc->InsertText(pos, text, n);
    // The document folds CR LF pairs: the caret follows what was really inserted.
    m_nAnchor = m_nCaret = pos + (Length() - before);
    if (bGroup)
        pDoc->EndUndoGroup();
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CPlovView::OverwriteAtCaret(char ch) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    const bool bGroup = HasSelection();
    if (bGroup) {
        pDoc->BeginUndoGroup();
        DeleteSelection();
    }
    const int pos = m_nCaret;
    pDoc->OverwriteChar(pos, ch);
    m_nAnchor = m_nCaret = pos + 1;
    if (bGroup)
        pDoc->EndUndoGroup();
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CPlovView::DeleteSelection() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    const int lo = SelStart(), n = SelEnd() - lo;
    m_nAnchor = m_nCaret = lo;
    if (n > 0 || lo < Length())
        pDoc->DeleteText(lo, n > 0 ? n : 1);
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CPlovView::MatchBrace(bool bExtend) {
    if (!GetDocument())
        return;
    const int partner = TextMoves::MatchBrace(Text(), Length(), m_nCaret);
    if (partner < 0) {
        ZBeep();
        return;
    }
    const bool hadSel = HasSelection();
    m_nCaret = partner;
    if (!bExtend)
        m_nAnchor = m_nCaret;
    if (bExtend || hadSel)
        update();
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

// ---- keys

CCmdRoute CPlovView::Route() const {
    if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(const_cast<CPlovView*>(this)))
        if (CMdiMainFrame* pMain = pFrame->GetMainFrame())
            return pMain->CommandRoute();
    CCmdRoute route{const_cast<CPlovView*>(this)};
    if (CView::GetDocument())
        route.append(CView::GetDocument());
    return route;
}

bool CPlovView::RunCommand(int nID) {
    return RouteCommand(Route(), nID);
}

void CPlovView::MoveCaretTo(int nPos, bool bShift, bool bFullRepaint) {
    const int oldLine = CaretLine();
    const bool hadSel = HasSelection();
    m_nCaret = std::clamp(nPos, 0, Length());
    if (!bShift) {
        m_nAnchor = m_nCaret;
        if (hadSel || bFullRepaint)
            update();
    } else if (bFullRepaint) {
        update();
    } else {
        RepaintLines(oldLine, CaretLine());
    }
}

void CPlovView::MoveVertical(int nRow, bool bShift, bool bFullRepaint) {
    int snapX = 0;
    const int pos = PointToPos(m_nCaretX, nRow * LineHeight(), snapX);
    MoveCaretTo(pos, bShift, bFullRepaint);
    if (VirtualSpaces() && PosToX(TextMoves::LineEndOf(Text(), Length(), pos)) >= m_nCaretX)
        m_nCaretX = snapX;
}

bool CPlovView::HandleMoveKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const char* text = Text();
    const int len = Length();
    const int lineStart = GetDocument()->Core().LineStart(CaretLine());
    const int row = CaretRow();
    const int rows = VisibleRows();
    const int lines = GetDocument()->Core().Lines();
    auto horizontal = [&](int pos, bool full = false) {
        MoveCaretTo(pos, shift, full);
        m_nCaretX = PosToX(m_nCaret);
    };
    switch (e->key()) {
    case Qt::Key_PageUp: {
        const int oldTop = m_nTopLine;
        SetTopLine(m_nTopLine - rows);
        if (oldTop > 0)
            MoveVertical(row, shift, true);
        else
            MoveCaretTo(0, shift, true);
        return true;
    }
    case Qt::Key_PageDown: {
        const int oldTop = m_nTopLine;
        SetTopLine(m_nTopLine + rows);
        if (oldTop == m_nTopLine)
            MoveCaretTo(len, shift, true);
        else
            MoveVertical(row, shift, true);
        return true;
    }
    case Qt::Key_Home:
        if (ctrl)
            horizontal(0, true);
        else
            horizontal(TextMoves::HomeTarget(text, len, lineStart, m_nCaret), true);
        return true;
    case Qt::Key_End:
        horizontal(ctrl ? len : TextMoves::LineEndOf(text, len, m_nCaret), true);
        return true;
    case Qt::Key_Left:
        if (ctrl) {
            horizontal(TextMoves::WordLeft(text, m_nCaret));
        } else if (VirtualSpaces() && m_nCaretX > PosToX(m_nCaret)) {
            MoveCaretTo(m_nCaret, shift, false);
            m_nCaretX = std::max(PosToX(m_nCaret), m_nCaretX - m_metrics.CellWidth());
        } else {
            horizontal(std::max(0, m_nCaret - 1));
        }
        return true;
    case Qt::Key_Right:
        if (ctrl) {
            horizontal(TextMoves::WordRight(text, len, m_nCaret));
        } else if (m_nCaret >= len && !VirtualSpaces()) {
            MoveCaretTo(m_nCaret, shift, false);
        } else if (VirtualSpaces() && (m_nCaret >= len || text[m_nCaret] == '\n')) {
            MoveCaretTo(m_nCaret, shift, false);
            m_nCaretX += m_metrics.CellWidth();
        } else {
            horizontal(m_nCaret + 1);
        }
        return true;
    case Qt::Key_Up:
        if (ctrl) {
            SetTopLine(m_nTopLine - 1);
            MoveVertical(std::min(row + 1, rows - 1), shift, false);
        } else if (CaretLine() > 0) {
            if (row <= 0)
                SetTopLine(m_nTopLine - 1);
            MoveVertical(CaretRow() - 1, shift, false);
        }
        return true;
    case Qt::Key_Down:
        if (ctrl) {
            SetTopLine(m_nTopLine + 1);
            MoveVertical(std::max(row - 1, 0), shift, false);
        } else if (CaretLine() < lines - 1) {
            if (row >= rows - 1)
                SetTopLine(m_nTopLine + 1);
            MoveVertical(CaretRow() + 1, shift, false);
        }
        return true;
    case Qt::Key_Insert:
        if (shift || ctrl)
            return false;
        s_bOverwrite = !s_bOverwrite;
        emit overwriteChanged(s_bOverwrite);
        return true;
    case Qt::Key_Delete:
        if (shift || ctrl)
            return false;
        DeleteSelection();
        return true;
    default:
        return false;
    }
}

void CPlovView::keyPressEvent(QKeyEvent* e) {
    if (!GetDocument()) {
        e->ignore();
        return;
    }
    const bool wasIncSearch = m_bIncSearch;
    m_bIncSearch = false;
    if (HandleMoveKey(e)) {
        UpdateCaret(true);
        return;
    }
    if (HandleCharacter(e))
        return;
    m_bIncSearch = wasIncSearch;
    CView::keyPressEvent(e);
}

void CPlovView::Escape() {
    if (s_fnEscape && s_fnEscape())
        return;
    if (HasSelection()) {
        m_nAnchor = m_nCaret;
        update();
        UpdateCaret(true);
    }
}

void CPlovView::Backspace() {
    if (m_nCaret <= 0)
        return;
    if (!HasSelection())
        m_nAnchor = --m_nCaret;
    DeleteSelection();
}

void CPlovView::TypeChar(char ch) {
    CPlovDoc* pDoc = GetDocument();
    const bool autoIndent = pDoc->Store().Syntax().m_bAutoIndent;
    if (ch == '\n' && !autoIndent) {
        InsertAtCaret(&ch, 1);
        return;
    }
    if (ch == '\n' && !s_bOverwrite && !HasSelection()) {
        const int lineStart = pDoc->Core().LineStart(CaretLine());
        const std::string indent(TextMoves::IndentOf(Text(), Length(), lineStart));
        const auto own = OwnEdit();
        pDoc->BeginUndoGroup();
        InsertAtCaret(&ch, 1);
        InsertAtCaret(indent.data(), int(indent.size()));
        pDoc->EndUndoGroup();
        return;
    }
    if (s_bOverwrite) {
        OverwriteAtCaret(ch);
        return;
    }
    const int endX = PosToX(m_nCaret);
    if (VirtualSpaces() && !HasSelection() && endX < m_nCaretX) {
        const int cell = m_metrics.CellWidth();
        std::string s = TextMoves::VirtualFiller(m_nCaretX - kTextLeft, endX - kTextLeft,
                                                 pDoc->Core().m_nTabSize * cell, cell);
        s += ch;
        InsertAtCaret(s.data(), int(s.size()));
        return;
    }
    InsertAtCaret(&ch, 1);
}

bool CPlovView::HandleCharacter(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = e->key();
    if (ctrl && (key == Qt::Key_BracketRight || key == Qt::Key_BraceRight)) {
        MatchBrace(shift);
        return true;
    }
    if (ctrl && (key == Qt::Key_A || (key == Qt::Key_5 && (mods & Qt::KeypadModifier)))) {
        SelectAll();
        return true;
    }
    if (mods & Qt::AltModifier)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        Escape();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool unindent = key == Qt::Key_Backtab || shift;
        if (!RunCommand(unindent ? ID_EDIT_UNINDENT : ID_EDIT_INDENT) && !unindent) {
            const char tab = '\t';
            InsertAtCaret(&tab, 1);
        }
        return true;
    }
    case Qt::Key_Backspace:
        Backspace();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return false;
        TypeChar('\n');
        return true;
    default:
        break;
    }
    if (ctrl)
        return false;
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    bool typed = false;
    for (QChar qc : text) {
        const int b = UnicodeToAnsi(qc.unicode());
        if (b < 32 && b != '\t')
            continue;
        TypeChar(char(b));
        typed = true;
    }
    return typed;
}
