/*
 * Shows a document's bytes as rows with a hex and a character pane, and turns scrolling, editing
 * and clipboard commands into calls on the document. Top row, caret, anchor and active pane belong
 * to each view, while the bytes, bookmarks and horizontal offset live in the document and are
 * shared by its views. Edits come back through OnUpdate: a view that started the edit places its
 * own caret, and other views map theirs through the change. Most paths end in UpdateCaret, which
 * can scroll, refreshes the status text when focused and repaints. Layout and scroll ranges depend
 * on the data size, so they are refreshed before rows are redrawn.
 */
#include "hex/HexView.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "hex/HexClipboard.h"
#include "hex/HexDoc.h"

#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace {

// Red is in the low byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor FromColorRef(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

constexpr int kRow = CHexLayout::BytesPerRow;
constexpr int kGutter = CHexLayout::GutterWidth;

} // namespace

CHexViewOptions::CHexViewOptions(const CSettings& s)
    : m_nHexBytesPerCol(s.m_nHexBytesPerCol), m_bHexShowPos(s.m_bHexShowPos),
      m_clrBG(FromColorRef(s.m_clrBG)), m_clrFG(FromColorRef(s.m_clrFG)),
      m_clrSelBg(FromColorRef(s.m_clrSelBg)), m_clrSelFg(FromColorRef(s.m_clrSelFg)),
      m_clrGutter(FromColorRef(s.m_clrGutter)) {}

// Offset 31 with two bytes selected gives "Pos: 1Fh (31), Len= 2h (2)"; the length part is dropped
// when nothing is selected.
QString HexPositionText(int nOffset, int nSelLen) {
    QString s = QString::asprintf("Pos: %Xh (%d)", unsigned(nOffset), nOffset);
    if (nSelLen > 0)
        s += QString::asprintf(", Len= %Xh (%d)", unsigned(nSelLen), nSelLen);
    return s;
}

CHexView::CHexView(QWidget* pParent)
    : CView(pParent), m_pVScroll(new QScrollBar(Qt::Vertical, this)),
      m_pHScroll(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted; no erase
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    m_font = QFont(QStringLiteral("Courier"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setPixelSize(10);
    m_font.setWeight(QFont::Normal);
    QFontMetrics fm(m_font);
    // Line height and character width are divisors in VisibleRows, HitTest and UpdateScrollBars,
    // so both are kept at 1 or more.
    m_nLineHeight = std::max(1, fm.boundingRect(QStringLiteral("FgjhM")).height());
    m_nLineHeight = std::max(m_nLineHeight, fm.height());
    m_nCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    m_nAscent = fm.ascent();
    m_rawFont = QRawFont::fromFont(m_font);
    // One glyph per byte value, so a byte can index the table directly. Values outside 32 to 126
    // share the glyph of the full stop; the table must keep all 256 entries in order.
    QString all;
    for (int c = 0; c < 256; ++c)
        all.append(QChar(c < 32 || c > 126 ? '.' : c));
    m_glyphs = m_rawFont.glyphIndexesForString(all);
    m_pVScroll->setCursor(Qt::ArrowCursor);
    m_pHScroll->setCursor(Qt::ArrowCursor);
    m_pVScroll->setFocusPolicy(Qt::NoFocus);
    m_pHScroll->setFocusPolicy(Qt::NoFocus);
    // actionTriggered tells steps, pages and drags apart, so the handlers can work out the new
    // position themselves instead of taking the bar's value.
    connect(m_pVScroll, &QScrollBar::actionTriggered, this, &CHexView::OnVScrollAction);
    connect(m_pHScroll, &QScrollBar::actionTriggered, this, &CHexView::OnHScrollAction);

    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_EDIT_SELECTALL, [this] { OnEditSelectAll(); });
    OnCommand(ID_BOOKMARK_TOGGLE, [this] { OnBookmarkToggle(); });
    OnCommand(ID_BOOKMARK_NEXT, [this] { OnBookmarkNext(); });
    // The qualifier is needed because this class has its own OnUpdate, which hides the base
    // overload that registers a handler.
    CCmdTarget::OnUpdate(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
    CCmdTarget::OnUpdate(ID_EDIT_CUT, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
    CCmdTarget::OnUpdate(ID_EDIT_PASTE, [](CCmdUI& ui) { ui.Enable(HexClipboard::HasText()); });
    RegisterToolCommands();
    m_opts = CHexViewOptions(AppSettings().Get());
    // These are exactly the settings CHexViewOptions copies; a new option needs a case here too,
    // or open views keep the old value. Passing this as context ends the connection with the view.
    connect(&AppSettings(), &CAppSettings::changed, this, [this](ESetting id) {
        switch (id) {
        case ESetting::BGColor:
        case ESetting::FGColor:
        case ESetting::SelBgColor:
        case ESetting::SelFgColor:
        case ESetting::GutterColor:
        case ESetting::HexBytesPerCol:
        case ESetting::HexShowPos:
            SetOptions(CHexViewOptions(AppSettings().Get()));
            break;
        default:
            break;
        }
    });
    UpdateScrollBars();
}

CHexView::~CHexView() = default;

// Null without a document or when it is of another class, so callers test the result first.
CHexDoc* CHexView::GetDocument() const {
    return qobject_cast<CHexDoc*>(CView::GetDocument());
}

void CHexView::SetOptions(const CHexViewOptions& opts) {
    m_opts = opts;
    RefreshLayout();
    UpdateScrollBars();
    UpdateClient();
}

int CHexView::Size() const {
    CHexDoc* pDoc = GetDocument();
    return pDoc ? pDoc->Size() : 0;
}

// isVisible() is false until the window is shown, so before that the full width is returned and
// anything based on it is provisional.
int CHexView::ClientWidth() const {
    return std::max(0, width() - (m_pVScroll->isVisible() ? m_pVScroll->width() : 0));
}

int CHexView::ClientHeight() const {
    return std::max(0, height() - (m_pHScroll->isVisible() ? m_pHScroll->height() : 0));
}

// Counts whole rows only: 105 pixels with 10-pixel lines give 10. Never less than 1, so page steps
// and caret scrolling still work in a tiny window.
int CHexView::VisibleRows() const {
    return std::max(1, ClientHeight() / m_nLineHeight);
}

int CHexView::HScrollLimit() const {
    return 70 * m_nCharWidth;
}

void CHexView::RefreshLayout() {
    int nOldWidth = m_layout.PosWidth();
    m_layout.Set(m_opts.m_nHexBytesPerCol, m_opts.m_bHexShowPos, Size());
    // A new position width shifts the columns on every row, so repainting just the edited rows
    // would leave the others drawn at the old columns.
    if (m_layout.PosWidth() != nOldWidth)
        UpdateClient();
}

void CHexView::resizeEvent(QResizeEvent*) {
    // The bars get their geometry first, because the ranges and page steps are computed from the
    // client area that the bars leave free.
    LayoutScrollBars();
    UpdateScrollBars();
}

void CHexView::LayoutScrollBars() {
    int nBar = m_pVScroll->sizeHint().width();
    int nBarH = m_pHScroll->sizeHint().height();
    int nBox = PlaceSplitBox(nBar);
    m_pVScroll->setGeometry(width() - nBar, nBox, nBar, std::max(0, height() - nBarH - nBox));
    m_pHScroll->setGeometry(0, height() - nBarH, std::max(0, width() - nBar), nBarH);
}

void CHexView::UpdateScrollBars() {
    // This is the index of the last row, not a count. The caret may stand just past the last byte,
    // and when the data fills its last row exactly, that position is on a row of its own.
    int nRows = Size() / kRow;
    m_pVScroll->blockSignals(true);
    m_pVScroll->setRange(0, nRows);
    m_pVScroll->setPageStep(VisibleRows());
    m_pVScroll->setSingleStep(1);
    m_pVScroll->setValue(m_nTopRow);
    m_pVScroll->blockSignals(false);
    int nClient = std::max(1, ClientWidth());
    m_pHScroll->blockSignals(true);
    m_pHScroll->setRange(0, HScrollLimit());
    // The page step is the client width scaled by its share of 100 characters: 300 pixels with
    // 6-pixel characters give 300 * 300 / 600 = 150.
    m_pHScroll->setPageStep(std::max(1, nClient * nClient / (m_nCharWidth * 100)));
    m_pHScroll->setSingleStep(10);
    CHexDoc* pDoc = GetDocument();
    m_pHScroll->setValue(pDoc ? pDoc->m_nHScroll : 0);
    m_pHScroll->blockSignals(false);
}

// Computes the target from m_nTopRow and then writes the accepted row back to the slider. If
// SetTopRow refuses, or a drag is ignored because the data fits, the slider returns to the row
// actually shown.
void CHexView::OnVScrollAction(int nAction) {
    int nRows = Size() / kRow;
    int nVis = VisibleRows();
    int nTop = m_nTopRow;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        nTop -= 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        nTop += 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        // One row stays in view as an overlap: with 20 visible rows a page moves 19.
        nTop -= std::max(1, nVis - 1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        nTop += std::max(1, nVis - 1);
        break;
    case QAbstractSlider::SliderToMinimum:
        nTop = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        // Data that fits in the window does not jump to its end.
        if (nVis * kRow < Size())
            nTop = nRows;
        break;
    case QAbstractSlider::SliderMove:
        if (nVis < nRows)
            nTop = m_pVScroll->sliderPosition();
        break;
    default:
        return;
    }
    SetTopRow(std::min(std::max(nTop, 0), nRows));
    m_pVScroll->setSliderPosition(m_nTopRow);
}

void CHexView::OnHScrollAction(int nAction) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    int nNew = pDoc->m_nHScroll;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        nNew -= 10;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        nNew += 10;
        break;
    case QAbstractSlider::SliderPageStepSub:
        nNew -= 40;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        nNew += 40;
        break;
    case QAbstractSlider::SliderToMinimum:
        nNew = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        nNew = HScrollLimit();
        break;
    case QAbstractSlider::SliderMove:
        nNew = m_pHScroll->sliderPosition();
        break;
    default:
        return;
    }
    ScrollHorzTo(nNew);
    // Read back from the document, so the slider shows the offset it really holds after the
    // request.
    m_pHScroll->setSliderPosition(pDoc->m_nHScroll);
}

// Takes an absolute offset, but the document takes a distance: going from 120 to 150 sends 30.
void CHexView::ScrollHorzTo(int nPixels) {
    if (CHexDoc* pDoc = GetDocument())
        pDoc->ScrollHorz(nPixels - pDoc->m_nHScroll);
}

void CHexView::OnHScrollChanged() {
    UpdateScrollBars();
    UpdateClient();
}

// A negative row becomes 0, but a row past the end, or any row of an empty document, is refused
// and the old top stays. Callers that want the nearest valid row must clamp first, as
// RestorePosition does.
void CHexView::SetTopRow(int nRow) {
    int nSize = Size();
    if (nSize <= 0 || nRow > nSize / kRow)
        return;
    nRow = std::max(0, nRow);
    if (nRow == m_nTopRow)
        return;
    int nChange = nRow - m_nTopRow;
    m_nTopRow = nRow;
    UpdateScrollBars();
    // For a small move the existing pixels are shifted and only the uncovered strip is repainted.
    // Going from row 5 to 8 with 12-pixel lines shifts them by -36, that is, upwards.
    if (std::abs(nChange) < VisibleRows())
        scroll(0, -nChange * m_nLineHeight, QRect(0, 0, ClientWidth(), ClientHeight()));
    else
        UpdateClient();
}

// Pane 0 gives the character column, other values the hex column. The y value is relative to the
// top row and is negative above it, while x leaves out the horizontal offset, so callers must
// account for that themselves.
QPoint CHexView::PosToPoint(int nPos, int nPane) const {
    nPos = std::clamp(nPos, 0, Size());
    int k = nPos % kRow;
    int nCol = nPane == 0 ? m_layout.CharColumn(k) : m_layout.HexColumn(k);
    return QPoint(kGutter + nCol * m_nCharWidth, (nPos / kRow - m_nTopRow) * m_nLineHeight);
}

// Turns a point into a byte position, at most Size(). Rows above the data count as row 0, and a
// point below the last row gives the end position without changing the pane.
int CHexView::HitTest(int x, int y) {
    int nSize = Size();
    // Rounds down for points above the window, where plain division would round towards zero. With
    // 12-pixel lines, y = -1 gives (-1 - 11) / 12 = -1, so dragging upwards reaches the previous
    // row.
    int nWinRow = y >= 0 ? y / m_nLineHeight : (y - m_nLineHeight + 1) / m_nLineHeight;
    int nRowStart = std::max(0, m_nTopRow + nWinRow) * kRow;
    if (nRowStart >= nSize)
        return nSize;
    if (x < kGutter) {
        // The gutter counts as the start of the row in the hex pane.
        m_nPane = 1;
        return nRowStart;
    }
    int nCol = (x - kGutter) / m_nCharWidth;
    return m_layout.HitColumn(nCol, nRowStart, nSize, m_nPane);
}

void CHexView::UpdateClient() {
    update(QRect(0, 0, ClientWidth(), ClientHeight()));
}

// The end row is exclusive, and a negative one means down to the bottom, with one extra row for a
// line that is cut off.
void CHexView::RepaintWindowRows(int first, int last) {
    if (last < 0)
        last = VisibleRows() + 1;
    first = std::max(first, 0);
    if (first >= last)
        return;
    update(QRect(0, first * m_nLineHeight, ClientWidth(), (last - first) * m_nLineHeight));
}

void CHexView::RedrawRows(int first, int last) {
    RefreshLayout();
    UpdateScrollBars();
    // Document rows become window rows here. The open end -1 is passed on unshifted, or it would
    // lose its meaning.
    RepaintWindowRows(first - m_nTopRow, last < 0 ? -1 : last - m_nTopRow);
    UpdateCaret(false);
}

void CHexView::OnUpdate(CView* pSender, qintptr lHint, void* pHint) {
    switch (lHint) {
    case CHexDoc::HintRows: {
        const auto* r = static_cast<const CHexDoc::CRowRange*>(pHint);
        RedrawRows(r->nFirst, r->nLast);
        break;
    }
    case CHexDoc::HintBytesChanged:
        // The type behind pHint depends on the hint. Mapping is skipped during this view's own
        // edits, because the command that made them sets the caret itself and would otherwise work
        // from a position already moved.
        if (m_nOwnEdits == 0)
            FollowChange(*static_cast<const CChange*>(pHint));
        break;
    default:
        CView::OnUpdate(pSender, lHint, pHint);
        break;
    }
}

// Moves anchor, caret and top position through another view's edit, so that this view keeps
// showing the same bytes. Ordinary scrolling does not update m_nTopByte, so it is used only while
// it still lies in the top row; otherwise the row start is the base.
void CHexView::FollowChange(const CChange& change) {
    m_nAnchor = std::clamp(change.MapPos(m_nAnchor), 0, Size());
    m_nCaret = std::clamp(change.MapPos(m_nCaret), 0, Size());
    // The byte at the top follows, not the row start: edits of a few bytes each move it less
    // than a row, and together they may move it by rows.
    const int nBase = m_nTopByte / kRow == m_nTopRow ? m_nTopByte : m_nTopRow * kRow;
    const int nTopByte = std::clamp(change.MapPos(nBase, EAssoc::Before), 0, Size());
    if (nTopByte / kRow != m_nTopRow)
        SetTopRow(nTopByte / kRow);
    // Stored even when the row stays, so small moves add up. If rows held 16 bytes, three 6-byte
    // inserts above byte 160 would give 166, 172 and 178, and the third would move the top from
    // row 10 to 11.
    m_nTopByte = nTopByte;
    UpdateClient();
    UpdateCaret(false);
}

// Keep the result in a named variable until the caret is set. Scopes nest: OverwriteAtSelection
// can call InsertAtSelection, which can call DeleteSelection, and each opens its own.
COwnEditScope<CHexDocCore> CHexView::OwnEdit() {
    return COwnEditScope<CHexDocCore>(GetDocument(), m_nOwnEdits);
}

// With bScroll, brings the caret into view by the smallest vertical move: caret row 30 with 20
// visible rows gives top row 11. Without it, the view stays where it is, but the status and the
// picture are still refreshed.
void CHexView::UpdateCaret(bool bScroll) {
    if (bScroll) {
        int nRow = m_nCaret / kRow;
        int nVis = VisibleRows();
        if (nRow < m_nTopRow)
            SetTopRow(nRow);
        else if (nRow >= m_nTopRow + nVis)
            SetTopRow(nRow - nVis + 1);
        CHexDoc* pDoc = GetDocument();
        int nClient = ClientWidth();
        // Sideways scrolling goes in thirds of the window, so the caret does not cause a scroll at
        // every character. With 300 pixels, a 6-pixel caret at x = 320 and offset 0, one step to
        // 100 is enough, as 326 is below 400.
        int nThird = std::max(1, nClient / 3);
        if (pDoc && nClient > 0) {
            int x = PosToPoint(m_nCaret, m_nPane).x();
            int nOff = pDoc->m_nHScroll;
            while (x < nOff && nOff > 0)
                nOff -= nThird;
            while (x + m_nCharWidth > nOff + nClient && nOff < HScrollLimit())
                nOff += nThird;
            if (nOff != pDoc->m_nHScroll)
                ScrollHorzTo(nOff);
        }
    }
    // Views of one document can be open side by side; only the focused one may write the status.
    if (hasFocus()) {
        m_nLastPos = m_nCaret;
        UpdateStatus();
    }
    UpdateClient(); // the caret or the reference line moves
}

void CHexView::UpdateStatus() {
    int nLen = SelEnd() - SelStart();
    m_strStatus = HexPositionText(m_nCaret, nLen);
    emit statusTextChanged(m_strStatus);
    emit binaryPosition(m_nCaret, nLen);
}

// Replaces the selection, or inserts at the caret when there is none, and puts the caret after the
// new bytes. A failed or zero-length insert does not advance it.
bool CHexView::InsertAtSelection(const uint8_t* pBytes, int nLen) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return false;
    const auto own = OwnEdit();
    int nStart = SelStart();
    bool bOk;
    if (HasSelection()) {
        // The group makes the delete and the insert a single undo step.
        pDoc->BeginUndoGroup();
        DeleteSelection();
        bOk = pDoc->InsertBytes(nStart, pBytes, nLen);
        pDoc->EndUndoGroup();
    } else {
        bOk = pDoc->InsertBytes(nStart, pBytes, nLen);
    }
    if (bOk && nLen > 0)
        m_nCaret = m_nAnchor = std::min(nStart + nLen, Size());
    UpdateCaret(true);
    return bOk;
}

bool CHexView::OverwriteAtSelection(uint8_t value) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return false;
    const auto own = OwnEdit();
    // A selection is replaced as a whole by the one byte, which changes the data size unless
    // exactly one byte was selected.
    if (HasSelection())
        return InsertAtSelection(&value, 1);
    int nPos = m_nCaret;
    bool bOk = pDoc->OverwriteByte(nPos, value);
    if (bOk)
        m_nCaret = m_nAnchor = nPos + 1;
    UpdateCaret(true);
    return bOk;
}

void CHexView::DeleteSelection() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    int nStart = SelStart();
    // With no selection this deletes the one byte at the caret, so callers that mean only a
    // selection must test for it first.
    int nLen = std::max(1, SelEnd() - nStart);
    // Collapsed before the delete, so an update arriving during it already works with the final
    // caret.
    m_nCaret = m_nAnchor = nStart;
    pDoc->DeleteBytes(nStart, nLen);
    UpdateClient();
}

// Selects from a to b and, in a resizable document, first extends the data to reach the larger
// one. The padding is the low byte of the smaller bound: size 0x100 with a range of 0x120 to 0x130
// appends 0x30 bytes of value 0x20. Other documents just get the range clamped.
void CHexView::SelectRange(int a, int b) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    int nMax = std::max(a, b);
    if (nMax > Size() && pDoc->m_bCanResize) {
        QByteArray fill(nMax - Size(), char(std::min(a, b) & 0xFF));
        pDoc->InsertBytes(Size(), reinterpret_cast<const uint8_t*>(fill.constData()),
                          int32_t(fill.size()));
    }
    SelectWithinData(a, b);
}

void CHexView::SelectWithinData(int a, int b) {
    // The order is kept: a becomes the anchor and b the caret, so b below a gives a backward
    // selection.
    m_nAnchor = std::clamp(a, 0, Size());
    m_nCaret = std::clamp(b, 0, Size());
    UpdateCaret(true);
}

void CHexView::OnEditUndo() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    int nPos = pDoc->Undo();
    // A negative result means there is no position to go to. The limit is needed because undoing
    // an insert can shorten the data.
    if (nPos >= 0)
        m_nCaret = m_nAnchor = std::min(nPos, Size());
    UpdateCaret(true);
}

void CHexView::OnEditRedo() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const auto own = OwnEdit();
    int nPos = pDoc->Redo();
    if (nPos >= 0)
        m_nCaret = m_nAnchor = std::min(nPos, Size());
    UpdateCaret(true);
}

void CHexView::OnEditCopy() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc || !HasSelection())
        return;
    HexClipboard::SetBlock(QByteArray(reinterpret_cast<const char*>(pDoc->Data()) + SelStart(),
                                      SelEnd() - SelStart()));
}

void CHexView::OnEditCut() {
    // Without this test DeleteSelection would remove the byte at the caret although nothing had
    // been copied.
    if (!HasSelection())
        return;
    OnEditCopy();
    DeleteSelection();
}

void CHexView::OnEditPaste() {
    QByteArray block;
    // An empty block must stop here, since the length passed below is the size minus one.
    if (!HexClipboard::GetBlock(block) || block.isEmpty())
        return;
    // The block ends with its terminating zero; every byte before it is data.
    InsertAtSelection(reinterpret_cast<const uint8_t*>(block.constData()), int(block.size()) - 1);
}

void CHexView::OnEditSelectAll() {
    m_nAnchor = 0;
    m_nCaret = Size();
    UpdateClient();
    // No scrolling, so selecting everything does not jump to the end of the data.
    UpdateCaret(false);
}

void CHexView::OnBookmarkToggle() {
    if (CHexDoc* pDoc = GetDocument())
        pDoc->ToggleBookmark(m_nCaret, m_nTopRow);
}

void CHexView::OnBookmarkNext() {
    CHexDoc* pDoc = GetDocument();
    const CHexBookmark* pMark = pDoc ? pDoc->NextBookmark(m_nCaret) : nullptr;
    if (!pMark)
        return;
    // Puts the mark back at the same height in the window: a mark on data row 50 with nRow 8 gives
    // top row 42. UpdateCaret(true) below still corrects this if the window has become too short.
    int nTop = std::max(0, pMark->nOffset / kRow - pMark->nRow);
    int nOffset = pMark->nOffset;
    SetTopRow(nTop);
    m_nCaret = m_nAnchor = std::min(nOffset, Size());
    UpdateClient();
    UpdateCaret(true);
}

// Takes over position, selection and pane from another hex view, and ignores views of other kinds.
// The caret is not scrolled into view, so the top row stays the same as in the first view.
void CHexView::ContinueFrom(const CView& first) {
    auto* pFrom = qobject_cast<const CHexView*>(&first);
    if (!pFrom)
        return;
    SetTopRow(pFrom->m_nTopRow);
    m_nAnchor = pFrom->m_nAnchor;
    m_nCaret = pFrom->m_nCaret;
    m_nPane = pFrom->m_nPane;
    m_nLastPos = m_nAnchor;
    UpdateCaret(false);
}

void CHexView::OnInitialUpdate() {
    RefreshLayout();
    UpdateScrollBars();
    CHexDoc* pDoc = GetDocument();
    if (pDoc && AppSettings().Get().RestoreLastWnds() && !pDoc->GetPathName().isEmpty()) {
        // A saved position replaces the usual start. The early return matters, as
        // UpdateCaret(true) would scroll to the caret and lose the remembered top row.
        CAutoSaveEntry e = ReadAutoSaveEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()));
        RestorePosition(e.m_nLinePos, e.m_nCursorPos);
        return;
    }
    UpdateCaret(true);
}

// No scrolling to the caret: the view may not have its final size yet (a window
// un-maximized by the next one opened), and the remembered top row is kept as it was.
void CHexView::RestorePosition(int nTopRow, int nCaret) {
    // The file may be shorter than when the entry was saved. SetTopRow would refuse a row past the
    // end, so it is clamped here to land on the last row instead.
    SetTopRow(std::clamp(nTopRow, 0, Size() / kRow));
    m_nCaret = m_nAnchor = std::clamp(nCaret, 0, Size());
    UpdateCaret(false);
}

void CHexView::focusInEvent(QFocusEvent* pEvent) {
    CView::focusInEvent(pEvent);
    if (CHexDoc* pDoc = GetDocument()) {
        for (CHexView* pOther : pDoc->HexViews())
            if (pOther != this)
                pOther->UpdateClient();
        // The overwrite mode belongs to the document, so it is announced again whenever a view of
        // another document may have had the focus.
        emit overwriteChanged(pDoc->m_bOverwrite);
    }
    emit focusGained();
    UpdateCaret(false);
}

void CHexView::focusOutEvent(QFocusEvent* pEvent) {
    CView::focusOutEvent(pEvent);
    // While focused, UpdateCaret records the caret here; on leaving, the anchor is recorded
    // instead.
    m_nLastPos = m_nAnchor;
    UpdateClient();
}
