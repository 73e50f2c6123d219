/*
 * Turns keys, typed characters, the mouse and the wheel into caret moves, selections, edits and
 * commands. A key press is tried as a shortcut, then as a navigation key, and only then is its
 * text fed byte by byte to the editing code. Every path works on the same anchor and caret, which
 * are equal when nothing is selected, and on the pane state: 0 for characters, 1 for the high hex
 * digit, 2 for the low one. Keyboard paths end by scrolling the caret into view, while mouse paths
 * update it without scrolling.
 */
#include "hex/HexView.h"

#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "hex/HexClipboard.h"
#include "hex/HexDoc.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kRow = CHexLayout::BytesPerRow;

// Gives -1 for anything that is not a hex digit, which HandleChar relies on to drop the character;
// 'b' and 'B' both give 11.
int HexDigitValue(unsigned char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

} // namespace

// Callers may pass positions outside the data, as the clamp brings them back; Size() itself is
// valid and stands after the last byte. It neither scrolls nor redraws the caret, so callers
// follow it with UpdateCaret.
void CHexView::MoveCaret(int nPos, bool bShift) {
    // Read before the move: collapsing a selection must still repaint the rows that showed it.
    bool bHadSel = HasSelection();
    m_nCaret = std::clamp(nPos, 0, Size());
    if (!bShift)
        m_nAnchor = m_nCaret;
    if (bHadSel || bShift)
        UpdateClient();
}

bool CHexView::HandleNavigationKey(QKeyEvent* pEvent) {
    bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    bool bCtrl = pEvent->modifiers() & Qt::ControlModifier;
    int nSize = Size();
    // Integer division drops the column: caret 37 gives row start 32.
    int nRowStart = m_nCaret / kRow * kRow;
    switch (pEvent->key()) {
    case Qt::Key_Left:
        // With a selection, a plain arrow key collapses it to the matching end instead of moving
        // one byte on.
        if (!bShift && HasSelection())
            MoveCaret(SelStart(), false);
        else
            MoveCaret(m_nCaret - 1, bShift);
        break;
    case Qt::Key_Right:
        if (!bShift && HasSelection())
            MoveCaret(SelEnd(), false);
        else
            MoveCaret(m_nCaret + 1, bShift);
        break;
    case Qt::Key_Up:
        // In the first row the target is negative and is clamped to 0: from 5 it would be -11.
        MoveCaret(m_nCaret - kRow, bShift);
        break;
    case Qt::Key_Down:
        MoveCaret(std::min(nSize, m_nCaret + kRow), bShift);
        break;
    case Qt::Key_Home:
        MoveCaret(bCtrl ? 0 : nRowStart, bShift);
        break;
    case Qt::Key_End:
        // End stops on the row's last byte, not after it: caret 37 goes to 47, or to 40 when the
        // data holds only 40 bytes.
        MoveCaret(bCtrl ? nSize : std::min(nRowStart + kRow - 1, nSize), bShift);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        bool bDown = pEvent->key() == Qt::Key_PageDown;
        int nNewTop = m_nTopRow + (bDown ? VisibleRows() : -VisibleRows());
        // Taken before scrolling, so that the hit test below finds the byte now standing at the
        // caret's old place in the window.
        QPoint pt = PosToPoint(m_nCaret, m_nPane);
        int nPane = m_nPane;
        SetTopRow(nNewTop);
        int nPos;
        // Tests the requested top row, which may lie outside the data. With 100 bytes the last row
        // is 6, so a requested top of 7 puts the caret at the end.
        if (!bDown && nNewTop < 0)
            nPos = 0;
        else if (bDown && nSize / kRow < nNewTop)
            nPos = nSize;
        else
            nPos = HitTest(pt.x(), pt.y());
        m_nPane = nPane; // the caret keeps its pane and nibble state
        MoveCaret(nPos, bShift);
        break;
    }
    case Qt::Key_Insert:
        if (CHexDoc* pDoc = GetDocument()) {
            pDoc->m_bOverwrite = !pDoc->m_bOverwrite;
            emit overwriteChanged(pDoc->m_bOverwrite);
        }
        // The caret has not moved, so the update at the end is skipped. The mode is kept in the
        // document, not in this view.
        return true;
    case Qt::Key_Delete:
        DeleteSelection();
        break;
    default:
        return false;
    }
    UpdateCaret(true);
    return true;
}

// Shortcuts of the editor's accelerator table; with a main window its
// actions take these keys first and route them here as commands.
bool CHexView::HandleAccelerator(QKeyEvent* pEvent) {
    // Keypad keys count like the main ones. The remaining modifiers must match exactly, so
    // Ctrl+Shift+Z is no shortcut here.
    Qt::KeyboardModifiers mods = pEvent->modifiers() & ~Qt::KeypadModifier;
    int key = pEvent->key();
    int nID = 0;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Z:
            nID = ID_EDIT_UNDO;
            break;
        case Qt::Key_Y:
            nID = ID_EDIT_REDO;
            break;
        case Qt::Key_C:
        case Qt::Key_Insert:
            nID = ID_EDIT_COPY;
            break;
        case Qt::Key_X:
            nID = ID_EDIT_CUT;
            break;
        case Qt::Key_V:
            nID = ID_EDIT_PASTE;
            break;
        case Qt::Key_A:
        case Qt::Key_5:
            nID = ID_EDIT_SELECTALL;
            break;
        case Qt::Key_F2:
            nID = ID_BOOKMARK_TOGGLE;
            break;
        case Qt::Key_F:
            nID = ID_EDIT_FIND;
            break;
        case Qt::Key_H:
            nID = ID_EDIT_REPLACE;
            break;
        case Qt::Key_G:
            nID = ID_EDIT_GOTO;
            break;
        }
    } else if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_Delete)
            nID = ID_EDIT_CUT;
        else if (key == Qt::Key_Insert)
            nID = ID_EDIT_PASTE;
        else if (key == Qt::Key_F3)
            nID = ID_EDIT_FINDPREV;
    } else if (mods == Qt::AltModifier && key == Qt::Key_Backspace) {
        nID = ID_EDIT_UNDO;
    } else if (mods == Qt::NoModifier && key == Qt::Key_F2) {
        nID = ID_BOOKMARK_NEXT;
    } else if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        nID = ID_EDIT_FINDNEXT;
    } else if (mods == Qt::NoModifier && key == Qt::Key_F4) {
        nID = ID_EDIT_COMPARENEXT;
    }
    // An unclaimed key goes on to HandleNavigationKey; that is how plain Insert toggles
    // overwriting while Ctrl+Insert copies.
    if (!nID)
        return false;
    RunCommand(nID);
    return true;
}

// Through the main window's route when there is one, else view then document.
void CHexView::RunCommand(int nID) {
    if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(this))
        if (CMdiMainFrame* pMain = pFrame->GetMainFrame()) {
            pMain->CmdUI().Execute(nID);
            return;
        }
    CCmdRoute route{this};
    if (GetDocument())
        route.append(GetDocument());
    // Without a main window the enabled state is asked for here first, so a disabled command does
    // not run.
    CCmdUI ui(nID);
    RouteUpdate(route, ui);
    if (ui.m_bEnabled)
        RouteCommand(route, nID);
}

void CHexView::keyPressEvent(QKeyEvent* pEvent) {
    if (HandleAccelerator(pEvent) || HandleNavigationKey(pEvent))
        return;
    if (pEvent->modifiers() & Qt::ControlModifier)
        return; // characters typed with Ctrl are not data
    QString text = pEvent->text();
    // Set explicitly, so that HandleChar gets its 0x1b whatever text the event carries.
    if (pEvent->key() == Qt::Key_Escape)
        text = QStringLiteral("\x1b");
    for (QChar ch : text) {
        unsigned char b;
        // Characters without a byte in the ANSI code page are skipped; the rest of the text is
        // still used.
        if (!HexClipboard::ToAnsi(ch, b))
            continue;
        HandleChar(b);
    }
}

void CHexView::HandleChar(unsigned char ch) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    if (ch == 0x1b) {
        // When the callback reports that it used the key, the selection stays. Otherwise moving
        // the caret to its own place without Shift collapses it.
        if (!(m_fnEscape && m_fnEscape()))
            MoveCaret(m_nCaret, false);
        UpdateCaret(true);
        return;
    }
    if (ch == 0x08) {
        if (m_nCaret >= 1) {
            // The scope must live through the deletion, because this view places the caret itself:
            // from caret 5 it moves to 4 and then deletes byte 4.
            const auto own = OwnEdit();
            m_nCaret = m_nAnchor = m_nCaret - 1;
            pDoc->DeleteBytes(m_nCaret, 1);
            UpdateClient();
        }
        UpdateCaret(true);
        return;
    }
    if (m_nPane != 0) {
        int v = HexDigitValue(ch);
        if (v >= 0)
            TypeHexDigit(v);
        return;
    }
    // Kept from before the edit, which may change the selection. After a refused edit, caret and
    // anchor are left alone.
    int nStart = SelStart();
    bool bOk = pDoc->m_bOverwrite ? OverwriteAtSelection(ch) : InsertAtSelection(&ch, 1);
    if (bOk)
        m_nCaret = m_nAnchor = std::min(nStart + 1, Size());
    UpdateCaret(true);
}

// Typing A then 5 on a byte 3C gives AC, with the caret staying and the pane going to 2, then A5,
// with the caret moving on and the pane back at 1. In insert mode only the first digit inserts;
// the second overwrites that new byte, so two digits make one byte. The caller has already checked
// that there is a document.
void CHexView::TypeHexDigit(int v) {
    CHexDoc* pDoc = GetDocument();
    int nStart = SelStart();
    uint8_t old = pDoc->ByteAt(nStart);
    bool bUpper = m_nPane == 1;
    uint8_t b = bUpper ? uint8_t(v * 16 + (old & 0x0F)) : uint8_t((old & 0xF0) + v);
    bool bOk = pDoc->m_bOverwrite || !bUpper ? OverwriteAtSelection(b) : InsertAtSelection(&b, 1);
    // A refused edit keeps the nibble state.
    if (bOk)
        m_nPane = bUpper ? 2 : 1;
    m_nCaret = m_nAnchor = std::min(bOk && !bUpper ? nStart + 1 : nStart, Size());
    UpdateCaret(true);
}

void CHexView::mousePressEvent(QMouseEvent* pEvent) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc || pEvent->button() != Qt::LeftButton) {
        CView::mousePressEvent(pEvent);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QPoint pt = pEvent->position().toPoint();
    // HitTest expects the horizontal offset to be included. Empty data is not hit-tested, so the
    // pane stays as it was.
    int nHit = Size() > 0 ? HitTest(pt.x() + pDoc->m_nHScroll, pt.y()) : 0;
    m_bDragging = true;
    bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    MoveCaret(nHit, bShift);
    UpdateCaret(false);
}

void CHexView::DragTo(const QPoint& pt) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    int nHit = HitTest(pt.x() + pDoc->m_nHScroll, pt.y());
    // Hits on the present caret or on the anchor change nothing, so moving within one byte causes
    // no repaint.
    if (nHit != m_nAnchor && nHit != m_nCaret) {
        m_nCaret = nHit;
        UpdateClient();
    }
    UpdateCaret(false);
}

void CHexView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_bDragging)
        DragTo(pEvent->position().toPoint());
}

void CHexView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && m_bDragging) {
        DragTo(pEvent->position().toPoint());
        m_bDragging = false;
        return;
    }
    if (pEvent->button() == Qt::RightButton)
        ShowContextMenu(pEvent->position().toPoint());
}

void CHexView::ShowContextMenu(const QPoint& pt) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    int nHit = HitTest(pt.x() + pDoc->m_nHScroll, pt.y());
    // The end is exclusive: with 10 to 14 selected, byte 13 is inside and 14 is not. A click
    // outside moves the caret first, so that the menu's commands act at the clicked place.
    bool bInside = HasSelection() && nHit >= SelStart() && nHit < SelEnd();
    if (!bInside) {
        MoveCaret(nHit, false);
        UpdateCaret(false);
    }
    // popup returns while the menu is still open, so the menu cannot be a local object; the old
    // one is deleted when the next is built.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    auto add = [this](int nID, const QString& text) {
        // The ID is captured by value because the action fires after this function has returned.
        m_pMenu->addAction(text, this, [this, nID] { RunCommand(nID); });
    };
    if (bInside) {
        add(ID_EDIT_COPY, QStringLiteral("&Copy to Clipboard"));
        m_pMenu->addSeparator();
    }
    if (pDoc->m_bCanResize)
        add(ID_EDIT_INSERT, QStringLiteral("&Insert..."));
    add(ID_VIEW_PROPERTIES, QStringLiteral("&Properties"));
    QSize sz = m_pMenu->sizeHint();
    m_pMenu->popup(mapToGlobal(pt) - QPoint(sz.width() / 2, sz.height() / 2));
}

void CHexView::wheelEvent(QWheelEvent* pEvent) {
    // Qt reports 120 for a usual wheel notch, so 120 / 40 = 3. A delta below 40 gives 0 and does
    // not scroll; a positive one means up, hence the subtraction.
    int nSteps = pEvent->angleDelta().y() / 40; // three rows per notch
    if (nSteps)
        SetTopRow(std::clamp(m_nTopRow - nSteps, 0, Size() / kRow));
    pEvent->accept();
}
