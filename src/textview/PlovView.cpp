/*
 * Keeps a text view's scroll position, caret and fonts in step with its document, the settings and
 * the keyboard focus. Scroll bar actions go through SetTopLine and ScrollColumns, which shift the
 * pixels already on screen where they can and leave the rest to painting. m_nTopLine counts lines
 * while m_nScrollX counts pixels, and UpdateScrollBars derives both bars from them. UpdateCaret
 * scrolls if asked, places and relights the caret and reports the position. Pixel positions rest
 * on the font metrics, so OnInitialUpdate creates the fonts before it restores a position.
 */
#include "textview/PlovView.h"

#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "text/PlovDoc.h"
#include "textview/TextLayout.h"
#include "textview/TextMoves.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// The vertical bar keeps this scale whatever the document's length: with 1000 lines, one line is
// worth 32 units.
constexpr int kVRange = 32000;
// The horizontal bar counts columns, and ScrollColumns goes no further right than this one.
constexpr int kHColumns = 2048;
} // namespace

bool CPlovView::s_bOverwrite = false;
std::function<bool()> CPlovView::s_fnEscape;
std::function<void(const QString&)> CPlovView::s_fnOpenFile;
std::function<void(CPlovView*)> CPlovView::s_fnFocusedReport;

QString TextPositionText(int nLine, int nCol, int nSelLen, int nChar) {
    if (nSelLen > 0)
        return QString::asprintf("Len %-14d", nSelLen);
    QString text = QString::asprintf("Ln %-5d Col %-4d ", nLine + 1, nCol + 1);
    if (nChar >= 0)
        text += QString::asprintf("Char %-4d ", nChar + 1);
    return text;
}

CPlovView::CPlovView(QWidget* pParent)
    : CView(pParent), m_pVScroll(new QScrollBar(Qt::Vertical, this)),
      m_pHScroll(new QScrollBar(Qt::Horizontal, this)) {
    // Qt does not clear the background with these two set, so painting has to fill every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Commit strings of an input method are typed (the way to characters beyond the keys).
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    // A click on a bar must not take the keyboard focus from the text.
    m_pVScroll->setFocusPolicy(Qt::NoFocus);
    m_pHScroll->setFocusPolicy(Qt::NoFocus);
    m_pVScroll->setCursor(Qt::ArrowCursor);
    m_pHScroll->setCursor(Qt::ArrowCursor);
    // This signal comes from the user's actions and not from setValue, so UpdateScrollBars can
    // move the bars without being answered by another scroll.
    connect(m_pVScroll, &QScrollBar::actionTriggered, this, &CPlovView::OnVScrollAction);
    connect(m_pHScroll, &QScrollBar::actionTriggered, this, &CPlovView::OnHScrollAction);
    m_pVScroll->setRange(0, kVRange);
    m_pHScroll->setRange(0, kHColumns);
    RegisterCommands();
    CreateFonts();
    connect(&AppSettings(), &CAppSettings::changed, this, &CPlovView::OnSettingChanged);
}

CPlovView::~CPlovView() = default;

CPlovDoc* CPlovView::GetDocument() const {
    return qobject_cast<CPlovDoc*>(CView::GetDocument());
}

CPlovDocCore* CPlovView::DocCore() const {
    return GetDocument() ? &GetDocument()->Core() : nullptr;
}

bool CPlovView::VirtualSpace() const {
    return AppSettings().Get().m_bVirtualSP;
}

// The views on the same document, this one included. Before a document is attached the list holds
// just this view, so callers can loop without a special case.
QList<CPlovView*> CPlovView::Siblings() const {
    QList<CPlovView*> views;
    if (CView::GetDocument())
        for (CView* pView : CView::GetDocument()->GetViews())
            if (auto* p = qobject_cast<CPlovView*>(pView))
                views.append(p);
    if (views.isEmpty())
        views.append(const_cast<CPlovView*>(this));
    return views;
}

void CPlovView::RegisterCommands() {
    OnCommand(ID_EDIT_SELECTALL, [this] { SelectAll(); });
    // Every text view repaints on the owner's notice.
    OnCommand(ID_VIEW_WHITESPACE,
              [] { AppSettings().Change([](CSettings& s) { s.m_bViewWhite = !s.m_bViewWhite; }); });
    CCmdTarget::OnUpdate(ID_VIEW_WHITESPACE,
                         [](CCmdUI& ui) { ui.SetCheck(AppSettings().Get().m_bViewWhite ? 1 : 0); });
    OnCommand(ID_VIEW_LINENUMBERS, [] {
        AppSettings().Change([](CSettings& s) { s.m_bLineNumbers = !s.m_bLineNumbers; });
    });
    CCmdTarget::OnUpdate(ID_VIEW_LINENUMBERS, [](CCmdUI& ui) {
        ui.SetCheck(AppSettings().Get().m_bLineNumbers ? 1 : 0);
    });
    OnCommand(ID_VIEW_CURRENTLINE, [] {
        AppSettings().Change([](CSettings& s) { s.m_bCurrentLine = !s.m_bCurrentLine; });
    });
    CCmdTarget::OnUpdate(ID_VIEW_CURRENTLINE, [](CCmdUI& ui) {
        ui.SetCheck(AppSettings().Get().m_bCurrentLine ? 1 : 0);
    });
    OnCommand(ID_EDIT_UNDO, [this] { UndoRedo(true); });
    OnCommand(ID_EDIT_REDO, [this] { UndoRedo(false); });
    RegisterClipboardCommands();
    RegisterExportCommands();
    RegisterCompleteCommands();
    RegisterEditCommands();
    RegisterPrintCommands();
    RegisterFindCommands();
}

// ---- fonts and layout

void CPlovView::CreateFonts() {
    const CSettings& o = AppSettings().Get();
    // The document's enlarge command steps its height away from -13; the view adds that step
    // to the configured size so the command has a visible effect.
    int nStep = GetDocument() ? GetDocument()->Core().m_nFontHeight + 13 : 0;
    // The step has to enlarge both signs of size. A document height of -15 gives the step -2,
    // which turns a configured -12 into -14 and a configured 10 into 12.
    int nSize = o.m_nFontSize < 0 ? o.m_nFontSize + nStep : o.m_nFontSize - nStep;
    m_fonts.Create(FromProfile(o.m_strFontName), nSize, m_metrics);
    m_bFontsMade = true;
    UpdateScrollBars();
}

void CPlovView::ResetView() {
    CreateFonts();
    m_nScrollX = 0;
    m_nTopLine = 0;
    m_pVScroll->setRange(0, kVRange);
    m_pHScroll->setRange(0, kHColumns);
    UpdateScrollBars();
    update();
    UpdateCaret(false);
}

// Integer division rounds towards zero, so y = -5 would land in row 0; points above the window are
// therefore given row -1 explicitly.
int CPlovView::PointToPos(int x, int y, int& snapX) const {
    return RowXToPos(y < 0 ? -1 : y / LineHeight(), x, snapX);
}

QRect CPlovView::ClientRect() const {
    // From the style, so that it is right before the first resize event reached the bars.
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(0, 0, std::max(0, width() - e), std::max(0, height() - e));
}

// The margin is cut to the client's width, so a very narrow window yields an empty rectangle and
// not one of negative width.
QRect CPlovView::TextRect() const {
    return ClientRect().adjusted(std::min(m_nMarginWidth, ClientRect().width()), 0, 0, 0);
}

// Wide enough for the highest line number, at least three digits.
void CPlovView::FollowMarginWidth() {
    int nWidth = 0;
    if (AppSettings().Get().m_bLineNumbers && GetDocument()) {
        // For 12345 lines and cells 8 pixels wide this gives 5 * 8 + 8 = 48; 99 lines still take
        // three digits, 32 pixels.
        const int nDigits = std::max(3, int(std::to_string(GetDocument()->Core().Lines()).size()));
        nWidth = nDigits * std::max(1, m_metrics.CellWidth()) + 8;
    }
    if (nWidth == m_nMarginWidth)
        return;
    // Stored before the bars are updated, because their horizontal page step is taken from
    // TextRect, which subtracts this width.
    m_nMarginWidth = nWidth;
    UpdateScrollBars();
    update();
}

// Counts whole rows only; a row cut off by the lower edge is left out, which is why PaintRows goes
// one row further.
int CPlovView::VisibleRows() const {
    return ClientRect().height() / std::max(1, LineHeight());
}

void CPlovView::resizeEvent(QResizeEvent* pEvent) {
    CView::resizeEvent(pEvent);
    LayoutScrollBars();
    UpdateScrollBars();
}

void CPlovView::LayoutScrollBars() {
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The split box takes the top of the vertical bar's column, so the bar starts below it and is
    // shorter by the same height.
    const int box = PlaceSplitBox(e);
    m_pVScroll->setGeometry(width() - e, box, e, std::max(0, height() - e - box));
    m_pHScroll->setGeometry(0, height() - e, std::max(0, width() - e), e);
}

void CPlovView::UpdateScrollBars() {
    const int lines = GetDocument() ? std::max(1, GetDocument()->Core().Lines()) : 1;
    const double ratio = double(kVRange) / lines;
    const int page = VisibleRows() * int(ratio);
    QSignalBlocker bv(m_pVScroll), bh(m_pHScroll);
    m_pVScroll->setPageStep(std::max(1, page));
    m_pVScroll->setMaximum(std::max(0, kVRange - page));
    m_pVScroll->setValue(int(m_nTopLine * ratio));
    const int colW = std::max(1, m_metrics.ColumnWidth());
    m_pHScroll->setPageStep(std::max(1, TextRect().width() / colW));
    m_pHScroll->setValue(m_nScrollX / colW);
}

void CPlovView::OnVScrollAction(int nAction) {
    const int rows = VisibleRows();
    const int lines = GetDocument() ? GetDocument()->Core().Lines() : 1;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        SetTopLine(m_nTopLine + 1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        SetTopLine(m_nTopLine - 1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // One row less than a page, so that the last row of the old page is still there as the
        // first of the new one.
        SetTopLine(m_nTopLine + rows - 1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        SetTopLine(m_nTopLine - rows + 1);
        break;
    case QAbstractSlider::SliderToMinimum:
        SetTopLine(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        SetTopLine(lines - 1);
        break;
    case QAbstractSlider::SliderMove:
        SetTopLine(int(std::lround(double(lines) * m_pVScroll->sliderPosition() / kVRange)));
        break;
    default:
        break;
    }
    // Qt takes the bar's new value from the slider position after this handler returns. Setting it
    // here makes the bar show the line really reached, also when SetTopLine refused or limited the
    // move.
    m_pVScroll->setSliderPosition(int(m_nTopLine * (double(kVRange) / std::max(1, lines))));
}

void CPlovView::OnHScrollAction(int nAction) {
    const int colW = std::max(1, m_metrics.ColumnWidth());
    const int col = m_nScrollX / colW;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollColumns(10);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollColumns(-10);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollColumns(40);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollColumns(-40);
        break;
    case QAbstractSlider::SliderToMinimum:
        ScrollColumns(-col);
        break;
    case QAbstractSlider::SliderToMaximum:
        // The distance from the current column to the last one, as ScrollColumns takes a
        // difference and not a target.
        ScrollColumns(kHColumns - col);
        break;
    case QAbstractSlider::SliderMove:
        ScrollColumns(m_pHScroll->sliderPosition() - col);
        break;
    default:
        break;
    }
    // As for the vertical bar, the slider is put on the column reached before Qt adopts its
    // position.
    m_pHScroll->setSliderPosition(m_nScrollX / colW);
}

// A line at or past the end leaves the view where it is, while a negative one means the first
// line.
void CPlovView::SetTopLine(int nLine) {
    const int lines = GetDocument() ? GetDocument()->Core().Lines() : 1;
    if (nLine >= lines)
        return;
    nLine = std::max(nLine, 0);
    const int d = nLine - m_nTopLine;
    m_nTopLine = nLine;
    UpdateScrollBars();
    if (d != 0) {
        // Shifting pixels pays only while some of the old rows stay visible. Moving down 3 lines
        // of 16 pixels shifts the contents up by 48, and just the uncovered strip is painted anew.
        if (std::abs(d) < VisibleRows()) {
            update(m_caretRect); // the caret's pixels move with the rest
            scroll(0, -d * LineHeight(), ClientRect());
        } else {
            update(ClientRect());
        }
    }
    // False matters here: with true, UpdateCaret could call SetTopLine again and pull the view
    // back to the caret.
    UpdateCaret(false);
}

void CPlovView::ScrollColumns(int n) {
    const int colW = std::max(1, m_metrics.ColumnWidth());
    const int col = m_nScrollX / colW;
    if (n == 0 || (col == 0 && n < 0))
        return;
    // The new offset is a whole number of columns, which the divisions by colW elsewhere count on.
    // At column 5, n = -10 ends at column 0.
    const int newX = std::clamp(col + n, 0, kHColumns) * colW;
    const int dx = newX - m_nScrollX;
    if (dx == 0)
        return;
    m_nScrollX = newX;
    UpdateScrollBars();
    update(m_caretRect);
    // Only the text moves sideways; the line numbers left of TextRect stay in place.
    scroll(-dx, 0, TextRect());
    UpdateCaret(false);
}

void CPlovView::PaintRows(int first, int last) {
    const int rows = VisibleRows();
    first = std::max(first, 0);
    // The extra row covers the one partly visible at the bottom. With 40 whole rows, last = -1
    // becomes 41, so rows up to 40 are marked.
    last = last < 0 ? rows + 1 : std::min(last, rows + 1);
    if (first >= last)
        return;
    const QRect client = ClientRect();
    const int lh = LineHeight();
    update(QRect(0, first * lh, client.width(), (last - first) * lh) & client);
}

void CPlovView::RepaintLines(int first, int last) {
    if (first > last)
        std::swap(first, last);
    // The lines are given inclusively in either order, whereas PaintRows wants an end row that is
    // not painted, hence the + 1.
    PaintRows(first - m_nTopLine, last + 1 - m_nTopLine);
}

void CPlovView::RepaintAll() {
    UpdateScrollBars();
    update();
}

void CPlovView::OnUpdate(CView*, qintptr lHint, void* pHint) {
    switch (lHint) {
    case CPlovDoc::HintRedrawLines: {
        // Without a range everything is painted, and a negative nLast means down to the bottom. A
        // range that ends at or above the top line is skipped: its nLast - m_nTopLine could be
        // negative, which PaintRows would take for "to the bottom".
        const auto* r = static_cast<const CPlovDoc::CLineRange*>(pHint);
        UpdateScrollBars();
        if (!r)
            update();
        else if (r->nLast < 0)
            PaintRows(r->nFirst - m_nTopLine, -1);
        else if (r->nLast > m_nTopLine)
            PaintRows(r->nFirst - m_nTopLine, r->nLast - m_nTopLine);
        break;
    }
    case CPlovDoc::HintLayout:
        ResetView();
        break;
    case CPlovDoc::HintFonts:
        CreateFonts();
        update();
        UpdateCaret(false);
        break;
    case CPlovDoc::HintTextChanged:
        // This hint must come with a CChange, since the pointer is used unchecked.
        FollowChange(*static_cast<const CChange*>(pHint));
        break;
    case CPlovDoc::HintEncoding:
        FollowEncoding(); // the view stays where it is
        break;
    default:
        update();
        break;
    }
}

void CPlovView::ContinueFrom(const CView& first) {
    auto* pFrom = qobject_cast<const CPlovView*>(&first);
    if (!pFrom)
        return;
    m_nAnchor = pFrom->m_nAnchor;
    m_nCaret = pFrom->m_nCaret;
    // Copied and not computed from the offset, because in virtual space the caret may stand beyond
    // the end of its line.
    m_nCaretX = pFrom->m_nCaretX;
    SetTopLine(pFrom->m_nTopLine);
    UpdateCaret(false);
}

void CPlovView::OnSettingChanged(ESetting id) {
    switch (id) {
    case ESetting::FontName:
    case ESetting::FontSize:
        OnUpdate(nullptr, CPlovDoc::HintFonts, nullptr);
        break;
    case ESetting::LineNumbers:
        // UpdateCaret calls FollowMarginWidth, which opens or closes the number margin and
        // repaints the view if the width changed.
        UpdateCaret(false);
        break;
    case ESetting::ViewWhite:
    case ESetting::CurrentLine:
    case ESetting::BGColor:
    case ESetting::FGColor:
    case ESetting::SelBgColor:
    case ESetting::SelFgColor:
    case ESetting::GutterColor:
    case ESetting::WSColor:
        update();
        break;
    case ESetting::TabSize: // the document has taken the new size and redraws its lines
        // Tabs before the caret now have another width, so the old x would no longer match the
        // caret's offset.
        m_nCaretX = PosToX(m_nCaret);
        UpdateCaret(false);
        break;
    default:
        break;
    }
}

// ---- caret

void CPlovView::PlaceCaret(int x, int y) {
    // While the caret is off the rectangle is empty. Otherwise both the old and the new place are
    // marked, so that the old caret is painted over.
    QRect r = m_bCaretOn ? QRect(x, y, 2, LineHeight()) : QRect();
    if (r == m_caretRect)
        return;
    update(m_caretRect);
    m_caretRect = r;
    update(m_caretRect);
}

void CPlovView::HideCaret() {
    PlaceCaret(0, 0);
}

// Brings everything that depends on the caret up to date. With bEnsureVisible it also scrolls
// until the caret is in the window, first by lines and then by columns; without it the scroll
// position is kept. The order counts, as each step uses what the ones before it have settled.
void CPlovView::UpdateCaret(bool bEnsureVisible) {
    if (!GetDocument())
        return;
    KeepCaretInText(bEnsureVisible);
    const int line = CaretLine();
    const int rows = VisibleRows();
    FollowCurrentLine(line);
    if (bEnsureVisible) {
        if (line < m_nTopLine)
            SetTopLine(line);
        else if (line >= m_nTopLine + rows)
            SetTopLine(line - rows + 1);
    }
    const int x = VirtualSpace() ? m_nCaretX : PosToX(m_nCaret);
    // The margin must have its final width before the text's width is read, or the sideways
    // scrolling would be worked out for the wrong space.
    FollowMarginWidth();
    const int clientW = TextRect().width();
    const int colW = std::max(1, m_metrics.ColumnWidth());
    if (bEnsureVisible && clientW > colW) {
        // Scrolls in steps of an eighth of the width, so that typing at the edge does not scroll
        // at each character. With 800 pixels, columns of 8 and a caret at 830, one step of 100
        // brings it to 730; 100 / 8 then gives a scroll of 12 columns, 96 pixels.
        const int step = std::max(1, clientW / 8);
        int v = x - m_nScrollX, shift = 0;
        while (v < 0) {
            v += step;
            shift -= step;
        }
        while (v > clientW - colW) {
            v -= step;
            shift += step;
        }
        // Every view of the document is scrolled by the same number of columns, so split rows move
        // sideways together.
        if (shift / colW != 0)
            for (CPlovView* pView : Siblings())
                pView->ScrollColumns(shift / colW);
    }
    // Computed after the scrolling, since both the origin and the top line may have changed: x =
    // 100 with a margin of 32 and a scroll of 80 is drawn at 52.
    PlaceCaret(x + TextOriginX(), (line - m_nTopLine) * LineHeight());
    RestartBlink();
    ReportPosition();
}

void CPlovView::RestartBlink() {
    // The flash time is a whole on-off cycle; 0 means a caret that does not blink.
    const int half = QApplication::cursorFlashTime() / 2;
    if (m_bCaretOn && half > 0)
        m_blinkTimer.start(half, this);
    else
        m_blinkTimer.stop();
    // A caret that was in its dark phase is lit at once, so it can be seen while it moves.
    if (!m_bBlinkOn) {
        m_bBlinkOn = true;
        update(m_caretRect);
    }
}

void CPlovView::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_blinkTimer.timerId()) {
        CView::timerEvent(pEvent);
        return;
    }
    if (!m_bCaretOn) {
        m_blinkTimer.stop();
        return;
    }
    m_bBlinkOn = !m_bBlinkOn;
    update(m_caretRect);
}

// The rows of the old and the new current line repaint when the caret changes lines.
void CPlovView::FollowCurrentLine(int line) {
    // The line is highlighted only with the setting on and the focus here; -1 stands for no
    // highlight, also when passed in by focusOutEvent.
    const int nLine = AppSettings().Get().m_bCurrentLine && hasFocus() ? line : -1;
    if (nLine == m_nHighlightLine)
        return;
    const int lh = LineHeight();
    for (int n : {m_nHighlightLine, nLine})
        if (n >= 0)
            update(QRect(0, (n - m_nTopLine) * lh, width(), lh));
    m_nHighlightLine = nLine;
}

void CPlovView::ReportPosition() {
    CPlovDoc* pDoc = GetDocument();
    const int line = CaretLine();
    const int lineStart = pDoc->Core().LineStart(line);
    const int col = m_nCaret - lineStart;
    const int selLen = SelEnd() - SelStart();
    // Bytes and characters can differ in UTF-8 only for this display; for other encodings -1
    // leaves the "Char" part out.
    const int chars = Encoding() == ETextEncoding::Utf8
                          ? TextMoves::CharColumn(Text(), lineStart, m_nCaret, Encoding())
                          : -1;
    QString text = TextPositionText(line, col, selLen, chars);
    if (s_fnFocusedReport && hasFocus())
        s_fnFocusedReport(this);
    // Published after the event: a drag or Shift+keys change the range many times.
    if (selLen > 0 && !m_bPrimaryPending && hasFocus()) {
        // Set until the queued call has run, so that many changes within one event queue just one
        // timer.
        m_bPrimaryPending = true;
        QTimer::singleShot(0, this, &CPlovView::PublishPrimary);
    }
    emit textPosition(line, col, selLen, chars);
    // textPosition is emitted on each report, but the text only when it differs from the last one.
    if (text != m_strStatus) {
        m_strStatus = text;
        emit statusTextChanged(text);
    }
}

// ---- focus and first display

void CPlovView::focusInEvent(QFocusEvent* pEvent) {
    CView::focusInEvent(pEvent);
    emit focusGained();
    UpdateScrollBars();
    // Must be on before UpdateCaret, as PlaceCaret would otherwise set an empty rectangle and
    // RestartBlink would stop the timer.
    m_bCaretOn = true;
    // Overwrite mode does not outlast a change of focus: any text view that gains it goes back to
    // inserting.
    if (s_bOverwrite) {
        s_bOverwrite = false;
        emit overwriteChanged(false);
    }
    UpdateCaret(false);
}

void CPlovView::focusOutEvent(QFocusEvent* pEvent) {
    CView::focusOutEvent(pEvent);
    FollowCurrentLine(-1);
    // Marks the old caret's pixels for painting while m_caretRect still knows them; the rectangle
    // may be cleared only afterwards.
    HideCaret();
    m_bCaretOn = false;
    m_caretRect = QRect();
    m_blinkTimer.stop();
    m_bBlinkOn = true;
}

// Returns false, with caret and top line untouched, when there is no document, the setting is off
// or the document has no path yet.
bool CPlovView::RestorePosition() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || !AppSettings().Get().RestoreLastWnds() || pDoc->GetPathName().isEmpty())
        return false;
    CAutoSaveEntry e = ReadAutoSaveEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()));
    // The file may have become shorter since the position was stored, so caret and top line are
    // limited to the present text: offset 500 in a text of 200 bytes becomes 200.
    m_nCaret = m_nAnchor = std::clamp(e.m_nCursorPos, 0, Length());
    m_nCaretX = PosToX(m_nCaret);
    SetTopLine(std::clamp(e.m_nLinePos, 0, std::max(0, pDoc->Core().Lines() - 1)));
    return true;
}

void CPlovView::OnInitialUpdate() {
    CreateFonts();
    // The other rows return to column 0 along with this one, so that all start aligned. A scroll
    // of 80 pixels with columns of 8 gives -10 columns.
    for (CPlovView* pView : Siblings())
        if (pView != this)
            pView->ScrollColumns(-pView->m_nScrollX / std::max(1, pView->m_metrics.ColumnWidth()));
    m_nScrollX = 0;
    // The remembered top line is kept as it was: the view may not have its final size yet
    // (a window un-maximized by the next one opened), so no scrolling to the caret here.
    const bool bRestored = RestorePosition();
    update();
    UpdateCaret(!bRestored);
}
