/*
 * Handles selecting with the mouse, wheel scrolling, middle-button paste, text drag and drop, and
 * the context menu. A left press either begins a selection or, inside an existing one, arms a
 * possible drag; the move and release handlers act on whichever of the two flags is set. A drop
 * records its place and length as properties of the document, and StartDrag reads them once the
 * drag has returned, to remove the moved text from the right place. Dragging, menu tracking and
 * primary selection access go through replaceable function objects.
 */
#include "textview/PlovView.h"

#include "common/Ansi.h"
#include "framework/AnsiText.h"
#include "framework/CmdUI.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "text/PlovDoc.h"
#include "textview/TextMoves.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Marks the menu's Open entry, which ShowContextMenu carries out itself instead of routing it as a
// command.
constexpr int kOpenNameCommand = 1;
const char* const kDroppedHere = "droppedHere"; // the document's dropped-here flag
// Offset of the last drop and the length it added, written by dropEvent for StartDrag; they count
// only while the dropped-here flag is true.
const char* const kDropPos = "dropPos";
const char* const kDropLen = "dropLen";

// The gutter's cursor: an arrow pointing right, at the line it selects.
const QCursor& LineSelectCursor() {
    // Built on the first call and then kept, because a QPixmap can't be made before the
    // application object exists.
    static QCursor cursor = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::white);
        p.setBrush(Qt::black);
        const QPointF arrow[] = {{15, 8}, {6, 1}, {6, 5}, {1, 5}, {1, 11}, {6, 11}, {6, 15}};
        p.drawPolygon(arrow, 7);
        // The hot spot (15, 8) is the tip of the arrow.
        return QCursor(pm, 15, 8);
    }();
    return cursor;
}

} // namespace

// The QDrag takes ownership of the mime data. The call returns only when the drag is over, which
// StartDrag depends on to read what the drop left behind.
std::function<Qt::DropAction(CPlovView*, QMimeData*, Qt::DropActions)> CPlovView::s_fnDragExec =
    [](CPlovView* pView, QMimeData* pData, Qt::DropActions actions) {
        auto* pDrag = new QDrag(pView);
        pDrag->setMimeData(pData);
        return pDrag->exec(actions, Qt::MoveAction);
    };

std::function<QAction*(QMenu*, const QPoint&)> CPlovView::s_fnTrackMenu =
    [](QMenu* pMenu, const QPoint& global) { return pMenu->exec(global); };

// Gives the caret's x for a click. Past the end of a line, with virtual space on, it goes to the
// last whole cell before the click: with the end at 40, cells of 8 and a click at 61, that is 40 +
// 21 / 8 * 8 = 56.
int CPlovView::MouseCaretX(int pos, int x) const {
    const int snapEnd = PosToX(pos);
    const int cell = std::max(1, m_metrics.CellWidth());
    // The length test comes first, so that Text() is not read at an offset past its last
    // character.
    const bool atEnd = pos >= Length() || Text()[pos] == '\n';
    if (AppSettings().Get().m_bVirtualSP && atEnd && x > snapEnd)
        return snapEnd + (x - snapEnd) / cell * cell;
    return snapEnd;
}

std::function<QString()> CPlovView::s_fnGetPrimary = [] {
    QClipboard* pClip = QGuiApplication::clipboard();
    return pClip->supportsSelection() ? pClip->text(QClipboard::Selection) : QString();
};
std::function<void(const QString&)> CPlovView::s_fnSetPrimary = [](const QString& text) {
    QClipboard* pClip = QGuiApplication::clipboard();
    if (pClip->supportsSelection())
        pClip->setText(text, QClipboard::Selection);
};

// The middle button pastes the primary selection where it is pressed.
void CPlovView::PastePrimaryAt(const QPoint& pt) {
    const std::string bytes = IncomingBytes(s_fnGetPrimary ? s_fnGetPrimary() : QString());
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    int snapX = 0;
    const int pos = PointToPos(DocX(pt.x()), pt.y(), snapX);
    if (HasSelection())
        update();
    // Setting both ends to the click drops the old selection before the text goes in.
    m_nAnchor = m_nCaret = pos;
    if (!bytes.empty())
        InsertAtCaret(bytes.data(), int(bytes.size()));
    // Taken again from the caret, which the insertion may have moved away from the click.
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

// What is selected becomes the primary selection, once per change of the range.
void CPlovView::PublishPrimary() {
    m_bPrimaryPending = false;
    const int lo = SelStart(), hi = SelEnd();
    // An empty selection publishes nothing, so the text published before stays available after the
    // selection is collapsed.
    if (lo == hi || (lo == m_nPrimaryLo && hi == m_nPrimaryHi) || !s_fnSetPrimary)
        return;
    m_nPrimaryLo = lo;
    m_nPrimaryHi = hi;
    s_fnSetPrimary(CharsOf(lo, hi));
}

void CPlovView::mousePressEvent(QMouseEvent* e) {
    if (GetDocument() && e->button() == Qt::MiddleButton) {
        PastePrimaryAt(e->position().toPoint());
        return;
    }
    if (!GetDocument() || e->button() != Qt::LeftButton) {
        CView::mousePressEvent(e);
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QPoint pt = e->position().toPoint();
    int snapX = 0;
    const int pos = PointToPos(DocX(pt.x()), pt.y(), snapX);
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // A press inside the selection leaves caret and anchor alone: moving far enough turns it into
    // a drag, releasing first turns it into a click. The end offset is not part of the selection,
    // so a press there starts a new one.
    if (!shift && pos >= SelStart() && pos < SelEnd()) {
        m_bDragPending = true;
        m_nPressPos = pos;
        m_pressPoint = pt;
        return;
    }
    const bool hadSel = HasSelection();
    m_nCaret = pos;
    // With Shift the anchor stays, so the selection extends from it to the click.
    if (!shift)
        m_nAnchor = m_nCaret;
    if (shift || hadSel)
        update();
    m_nCaretX = MouseCaretX(pos, DocX(pt.x()));
    m_bCaptured = true;
    UpdateCaret(true);
}

void CPlovView::DragSelectTo(const QPoint& pt) {
    CPlovDoc* pDoc = GetDocument();
    int snapX = 0;
    int pos = PointToPos(DocX(pt.x()), pt.y(), snapX);
    // Left of the text the caret goes to the start of the next line, so that the line pointed at
    // is selected whole, its line break included.
    if (pt.x() < m_nMarginWidth + kTextLeft)
        pos = pDoc->Core().LineStart(pDoc->Core().LineOfPos(pos) + 1);
    if (pos == m_nAnchor || pos == m_nCaret)
        return;
    const int oldLine = CaretLine();
    m_nCaret = pos;
    // Only the lines between the old and the new caret can change their highlight, so the rest is
    // not repainted.
    RepaintLines(oldLine, CaretLine());
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CPlovView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    setCursor(pt.x() < m_nMarginWidth + kTextLeft ? LineSelectCursor() : QCursor(Qt::IBeamCursor));
    if (!GetDocument())
        return;
    // The pointer must travel the platform's drag distance first; a small jitter during a click
    // does not start a drag.
    if (m_bDragPending && (e->buttons() & Qt::LeftButton) &&
        (pt - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    if (m_bCaptured && (e->buttons() & Qt::LeftButton))
        DragSelectTo(pt);
}

void CPlovView::mouseReleaseEvent(QMouseEvent* e) {
    if (!GetDocument())
        return;
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        ShowContextMenu(pt);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (m_bDragPending) {
        // A click inside the selection that never became a drag.
        m_bDragPending = false;
        const bool hadSel = HasSelection();
        // Uses the offset stored at the press, not the one under the release.
        m_nAnchor = m_nCaret = m_nPressPos;
        if (hadSel)
            update();
        m_nCaretX = PosToX(m_nCaret);
        UpdateCaret(true);
        return;
    }
    if (m_bCaptured) {
        // The release point counts too, even if no move event was delivered for it.
        DragSelectTo(pt);
        m_bCaptured = false;
    }
}

void CPlovView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!GetDocument() || e->button() != Qt::LeftButton)
        return;
    // Qt sends another release after a double click. With both flags cleared, that release can't
    // collapse or extend the word selected here.
    m_bCaptured = false;
    m_bDragPending = false;
    const QPoint pt = e->position().toPoint();
    int snapX = 0;
    const int pos = PointToPos(DocX(pt.x()), pt.y(), snapX);
    if (pos >= Length())
        return;
    int lo = 0, hi = 0;
    TextMoves::WordAt(Text(), Length(), pos, lo, hi, Encoding());
    m_nAnchor = lo;
    m_nCaret = hi;
    RepaintLines(CaretLine(), CaretLine());
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}

void CPlovView::wheelEvent(QWheelEvent* e) {
    if (!GetDocument())
        return;
    // Three lines per notch of 120; turning away from the user goes towards the start.
    m_nWheelRest += e->angleDelta().y();
    // One notch of 120 gives 120 / 40 = 3 lines. Finer devices add up: a delta of 50 scrolls one
    // line and keeps 10 for the next event. Division truncates towards zero, so -50 likewise gives
    // -1 and keeps -10.
    const int lines = m_nWheelRest / 40;
    m_nWheelRest -= lines * 40;
    if (lines != 0)
        SetTopLine(std::max(0, m_nTopLine - lines));
    e->accept();
}

// ---- drag and drop

void CPlovView::StartDrag() {
    CPlovDoc* pDoc = GetDocument();
    m_bDragPending = false;
    const int lo = SelStart(), hi = SelEnd();
    // Cleared before the drag, so that a true left by an earlier drop isn't taken for a drop of
    // this one.
    pDoc->setProperty(kDroppedHere, false);
    QMimeData* pData = TextMimeData(lo, hi);
    m_bGreyCaret = true;
    update(m_caretRect);
    // The drop's insertion and the removal here undo as one.
    pDoc->Core().BeginUndoGroup();
    const Qt::DropAction action = s_fnDragExec(this, pData, Qt::CopyAction | Qt::MoveAction);
    if (action == Qt::MoveAction) {
        if (pDoc->property(kDroppedHere).toBool()) {
            const int at = pDoc->property(kDropPos).toInt();
            const int n = pDoc->property(kDropLen).toInt();
            // Text dropped before the selection pushes it along. With 10..15 selected and 5 bytes
            // dropped at 2, the original now lies at 15..20, and that is the range to delete.
            const int shift = at < lo ? n : 0;
            m_nAnchor = lo + shift;
            m_nCaret = hi + shift;
            DeleteSelection();
            // The caret belongs after the moved text. Dropped at 2 it ends at 2 + 5 = 7; dropped
            // at 30, removing the 5 original bytes ahead of it gives 30 - 5 + 5 = 30.
            const int end = at < lo ? at + n : at - (hi - lo) + n;
            m_nAnchor = m_nCaret = end;
        } else {
            // The drop went outside this document, so no insertion has shifted the original range.
            m_nAnchor = lo;
            m_nCaret = hi;
            DeleteSelection();
        }
        update();
    } else if (action == Qt::CopyAction) {
        update();
    } else {
        const bool hadSel = HasSelection();
        // A drag that ended without a move or copy is treated like a click at the press position.
        m_nAnchor = m_nCaret = m_nPressPos;
        if (hadSel)
            update();
    }
    // The group reports its edits to the views when it ends: this view's caret is the one
    // placed above, not one moved along by its own edits.
    const int nAnchor = m_nAnchor, nCaret = m_nCaret;
    pDoc->Core().EndUndoGroup();
    // Must follow EndUndoGroup, whose reports to the views can move both values.
    m_nAnchor = nAnchor;
    m_nCaret = nCaret;
    m_bGreyCaret = false;
    m_nCaretX = PosToX(m_nCaret);
    update(m_caretRect);
    UpdateCaret(true);
}

int CPlovView::DropOffset(const QPoint& pt, int& snapX) const {
    return PointToPos(DocX(pt.x()), pt.y(), snapX);
}

void CPlovView::dragEnterEvent(QDragEnterEvent* e) {
    if (!GetDocument() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    m_bGreyCaret = true;
    update(m_caretRect);
    e->acceptProposedAction();
}

void CPlovView::dragMoveEvent(QDragMoveEvent* e) {
    const QPoint pt = e->position().toPoint();
    const int colW = std::max(1, m_metrics.ColumnWidth());
    // Holding the pointer near an edge scrolls, in one direction per event: the topmost row
    // scrolls up a line, the outer columns scroll sideways by a column.
    if (pt.y() < LineHeight() && m_nTopLine > 0)
        SetTopLine(m_nTopLine - 1);
    else if (pt.x() < colW)
        ScrollColumns(-colW);
    else if (pt.x() > ClientRect().width() - colW)
        ScrollColumns(colW);
    int snapX = 0;
    // Worked out after the scrolling above, so that it matches the text now under the pointer.
    const int pos = DropOffset(pt, snapX);
    // Text can't be dropped into itself; the offset just after the selection is still accepted.
    if (pos >= SelStart() && pos < SelEnd()) {
        e->ignore();
        return;
    }
    const bool wasOn = m_bCaretOn;
    m_bCaretOn = true;
    // DropOffset gives x in text coordinates, so the text origin is added to get the position in
    // the view.
    PlaceCaret(snapX + TextOriginX(),
               (GetDocument()->Core().LineOfPos(pos) - m_nTopLine) * LineHeight());
    m_bCaretOn = wasOn; // a view without the focus shows only the grey drop caret
    // Move is the default and Ctrl asks for a copy. The drag's source learns this choice as its
    // result and deletes its text only for a move.
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
}

void CPlovView::dragLeaveEvent(QDragLeaveEvent* e) {
    CView::dragLeaveEvent(e);
    m_bGreyCaret = false;
    update(m_caretRect);
    UpdateCaret(false);
}

void CPlovView::dropEvent(QDropEvent* e) {
    CPlovDoc* pDoc = GetDocument();
    int snapX = 0;
    const int pos = DropOffset(e->position().toPoint(), snapX);
    if (!pDoc || !e->mimeData()->hasText() || (pos >= SelStart() && pos < SelEnd())) {
        e->ignore();
        return;
    }
    const std::string bytes = IncomingBytes(*e->mimeData());
    m_nAnchor = m_nCaret = pos;
    // The length is taken from how much the document grew, not from the size of the incoming
    // bytes, because StartDrag shifts its offsets by exactly this amount.
    const int before = Length();
    InsertAtCaret(bytes.data(), int(bytes.size()));
    // Kept on the document rather than the view, so a drop into a second view of the same document
    // is recognised as well. A drop into another document leaves the source's flag false.
    pDoc->setProperty(kDroppedHere, true);
    pDoc->setProperty(kDropPos, pos);
    pDoc->setProperty(kDropLen, Length() - before);
    e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
    m_bGreyCaret = false;
    update(m_caretRect);
    UpdateCaret(true);
}

// ---- context menu

QString CPlovView::OpenNameAt(int pos) const {
    // Looks for the name of a file from the document's own folder at the given offset. The result
    // is empty for a document without a path or when no name matches.
    const QString path = GetDocument()->GetPathName();
    if (path.isEmpty())
        return QString();
    const QStringList files = QFileInfo(path).absoluteDir().entryList(QDir::Files, QDir::Name);
    std::vector<std::string> names;
    // Both lists keep the same order, so the index found in names also picks the entry in files.
    for (const QString& f : files)
        names.push_back(IncomingBytes(f));
    const int i = TextMoves::NameAtPos(Text(), Length(), pos, names);
    return i < 0 ? QString() : files[i];
}

void CPlovView::ShowContextMenu(const QPoint& pt) {
    CPlovDoc* pDoc = GetDocument();
    int snapX = 0;
    const int pos = PointToPos(DocX(pt.x()), pt.y(), snapX);
    // The previous menu is deleted only now, not straight after use, because the chosen action
    // belongs to the menu and is still read once tracking ends.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    auto add = [this](int nID, const QString& text) {
        QAction* a = m_pMenu->addAction(text);
        a->setData(nID);
        // The Open entry is no routed command and stays enabled; the others take their enabled
        // state from the command route as they are added.
        if (nID != kOpenNameCommand) {
            CCmdUI ui(nID);
            RouteUpdate(Route(), ui);
            a->setEnabled(ui.m_bEnabled);
        }
    };
    const QString name = OpenNameAt(pos);
    if (!name.isEmpty())
        add(kOpenNameCommand, QStringLiteral("Open \"%1\"").arg(name));
    // A right click outside the selection moves the caret there first, so the bookmark entry below
    // speaks of the clicked line. Inside the selection nothing moves and the copy entries are
    // offered.
    if (pos < SelStart() || pos >= SelEnd()) {
        m_nAnchor = m_nCaret = pos;
        m_nCaretX = PosToX(pos);
        update();
        UpdateCaret(true);
    } else {
        add(ID_EDIT_COPY, QStringLiteral("&Copy to Clipboard"));
        add(ID_EDIT_COPYHTML, QStringLiteral("&Copy as HTML"));
        add(ID_EDIT_COPYRTF, QStringLiteral("&Copy as RTF"));
        m_pMenu->addSeparator();
    }
    const int line = CaretLine();
    bool marked = false;
    // Bookmarks hold text offsets, so each is mapped to its line before comparing; one anywhere on
    // the caret's line turns the caption to Remove.
    for (const CTextBookmark& b : pDoc->Core().m_bookmarks)
        marked |= pDoc->Core().LineOfPos(b.nPos) == line;
    add(ID_BOOKMARK_TOGGLE,
        marked ? QStringLiteral("&Remove bookmark") : QStringLiteral("&Insert Bookmark"));
    m_pMenu->addSeparator();
    add(ID_VIEW_PROPERTIES, QStringLiteral("&Properties"));
    QAction* chosen = s_fnTrackMenu(m_pMenu, mapToGlobal(pt));
    // Dismissing the menu gives a null action.
    if (!chosen || !chosen->isEnabled())
        return;
    const int nID = chosen->data().toInt();
    if (nID == kOpenNameCommand) {
        const QString file = QFileInfo(pDoc->GetPathName()).absoluteDir().filePath(name);
        if (s_fnOpenFile)
            s_fnOpenFile(file);
    } else {
        RunCommand(nID);
    }
}
