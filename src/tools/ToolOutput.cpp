/*
 * Text enters through AppendOutput, which unifies the line ends, extends the table of line starts
 * and scrolls to the end; SetOutputText resets the state and takes the same path. The line starts,
 * the anchor and the caret are offsets into m_text, so code that removes or inserts text must
 * shift or reset them. paintEvent and PosAt are each other's inverse: both take kMargin and one
 * 'x' width per character.
 */
#include "tools/ToolOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kMargin = 3;
}

CToolOutput::CToolOutput(QWidget* pParent) : QAbstractScrollArea(pParent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent draws no background of its own and relies on this fill to wipe the previous
    // picture.
    viewport()->setAutoFillBackground(true);
}

QString CToolOutput::TakeLines(QString text) {
    // For "a\r" and then "\nb", the first chunk already gave "a\n"; dropping this LF keeps it one
    // line end.
    if (m_bPendingCR && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    m_bPendingCR = text.endsWith(QLatin1Char('\r'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void CToolOutput::AddLineStarts(qsizetype from) {
    // The last line may be unfinished, so its length counts from its own start: with "ab\ncd"
    // held, appending "ef\n" at 5 measures 7 - 3 = 4 and adds a start at 8.
    qsizetype lineStart = m_lineStarts.back();
    for (qsizetype i = from; i < m_text.size(); ++i)
        if (m_text[i] == QLatin1Char('\n')) {
            m_nLongest = std::max(m_nLongest, i - lineStart);
            lineStart = i + 1;
            m_lineStarts.push_back(lineStart);
        }
    m_nLongest = std::max(m_nLongest, m_text.size() - lineStart);
}

void CToolOutput::SetOutputText(const QString& text) {
    m_bPendingCR = false;
    m_bDropped = false;
    m_decoder.resetState();
    m_text.clear();
    m_lineStarts.assign(1, 0);
    m_nLongest = 0;
    m_nAnchor = m_nCaret = 0;
    AppendOutput(text);
    ScrollToEnd();
}

void CToolOutput::AppendOutput(const QString& text) {
    const QString lines = TakeLines(text);
    if (lines.isEmpty() && !m_text.isEmpty())
        return;
    const qsizetype from = m_text.size();
    // Room grows in large steps: a copy of megabytes on every append would stall the window.
    if (m_text.capacity() < from + lines.size())
        m_text.reserve(std::max<qsizetype>(2 * (from + lines.size()), 1 << 20));
    m_text += lines;
    AddLineStarts(from);
    ScrollToEnd();
}

void CToolOutput::AppendOutputBytes(const QByteArray& bytes) {
    // The decoder holds back an unfinished character: C3 at the end of one chunk gives nothing
    // until A9 opens the next and completes the é.
    AppendOutput(m_decoder.decode(bytes));
}

void CToolOutput::KeepNewest(qsizetype nChars, const QString& notice) {
    if (m_text.size() <= nChars)
        return;
    // A quarter more goes at once, so that a steady stream trims seldom; whole lines only.
    const qsizetype keepFrom = m_text.size() - nChars * 3 / 4;
    auto it = std::lower_bound(m_lineStarts.begin(), m_lineStarts.end(), keepFrom);
    // No line starts that late: the last line is kept whole, however long, so the text can stay
    // above nChars.
    if (it == m_lineStarts.end())
        --it;
    const qsizetype cut = *it;
    const QString head = notice + QLatin1Char('\n');
    // In place: the string keeps its room, so the appends that follow copy nothing.
    m_text.remove(0, cut);
    m_text.insert(0, head);
    m_lineStarts.erase(m_lineStarts.begin(), it);
    // With 120 characters, nChars 100 and starts 0, 30, 50, 90, keepFrom is 45 and cut is 50. A
    // head of 11 shifts by -39: the starts become 11 and 51, and 0 is added for the notice. An
    // earlier notice goes with the cut.
    const qsizetype shift = head.size() - cut;
    for (qsizetype& s : m_lineStarts)
        s += shift;
    m_lineStarts.insert(m_lineStarts.begin(), 0);
    m_bDropped = true;
    // The old offsets no longer match the text, so the selection is given up.
    m_nAnchor = m_nCaret = m_text.size();
    ScrollToEnd();
}

QString CToolOutput::Line(int n) const {
    return m_text.mid(m_lineStarts[size_t(n)], LineEnd(n) - m_lineStarts[size_t(n)]);
}

qsizetype CToolOutput::LineEnd(int n) const {
    return size_t(n) + 1 < m_lineStarts.size() ? m_lineStarts[size_t(n) + 1] - 1 : m_text.size();
}

int CToolOutput::LineOf(qsizetype pos) const {
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos);
    return int(it - m_lineStarts.begin()) - 1;
}

void CToolOutput::UpdateScrollBars() {
    const QFontMetrics fm(font());
    const int rows = std::max(1, viewport()->height() / fm.lineSpacing());
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    // The cap of 100000 characters keeps the pixel width within an int.
    const int width = int(std::min<qsizetype>(m_nLongest, 100000)) * fm.horizontalAdvance('x');
    horizontalScrollBar()->setRange(0, std::max(0, width + 2 * kMargin - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void CToolOutput::ScrollToEnd() {
    // The ranges come first: setValue clamps to the range, and the old one would stop short of the
    // new end.
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void CToolOutput::resizeEvent(QResizeEvent* pEvent) {
    QAbstractScrollArea::resizeEvent(pEvent);
    UpdateScrollBars();
}

void CToolOutput::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QFontMetrics fm(font());
    const int lh = fm.lineSpacing(), cw = fm.horizontalAdvance('x');
    const int first = verticalScrollBar()->value();
    const int x0 = kMargin - horizontalScrollBar()->value();
    const qsizetype selLo = std::min(m_nAnchor, m_nCaret), selHi = std::max(m_nAnchor, m_nCaret);
    // Only the columns in view are drawn: a line may be megabytes long.
    const qsizetype col0 = std::max(0, horizontalScrollBar()->value() / std::max(1, cw) - 1);
    // At scroll value 800 and 8 pixels per character, col0 is 99 and is drawn at x = -5: because
    // of the margin, part of that column still shows. The 3 extra columns cover partial ones at
    // the edges.
    const qsizetype cols = viewport()->width() / std::max(1, cw) + 3;
    for (int n = first, y = 0; n < LineCount() && y < viewport()->height(); ++n, y += lh) {
        const qsizetype a = m_lineStarts[size_t(n)], b = LineEnd(n);
        const qsizetype from = std::min(a + col0, b), to = std::min(from + cols, b);
        const int x = x0 + int(from - a) * cw;
        if (selHi > selLo && selHi > a && selLo <= b) {
            // b + 1 counts the line end as one cell, so a selected empty line shows as well.
            const qsizetype s = std::max(selLo, a), e = std::min(selHi, b + 1);
            p.fillRect(QRect(x0 + int(s - a) * cw, y, std::max(1, int(e - s)) * cw, lh),
                       palette().highlight());
        }
        QString piece = m_text.mid(from, to - from);
        // A tab becomes one space, not four, so that one character stays one cell, as x and PosAt
        // assume.
        piece.replace(QLatin1Char('\t'), QLatin1Char(' '));
        p.setPen(palette().text().color());
        p.drawText(QPoint(x, y + fm.ascent()), piece);
    }
}

qsizetype CToolOutput::PosAt(const QPoint& pt) const {
    const QFontMetrics fm(font());
    // The table of line starts always has an entry, so the clamp range is valid; a point below the
    // last line takes that line.
    const int n =
        std::clamp(verticalScrollBar()->value() + pt.y() / fm.lineSpacing(), 0, LineCount() - 1);
    // Half a cell is added to reach the nearer gap: unscrolled at width 8, 13 pixels into the text
    // give 17 / 8 = 2, behind the second character.
    const int col = std::max(
        0, (pt.x() - kMargin + horizontalScrollBar()->value() + fm.horizontalAdvance('x') / 2) /
               std::max(1, fm.horizontalAdvance('x')));
    return std::min(m_lineStarts[size_t(n)] + col, LineEnd(n));
}

void CToolOutput::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_nCaret = PosAt(pEvent->pos());
    if (!(pEvent->modifiers() & Qt::ShiftModifier))
        m_nAnchor = m_nCaret;
    viewport()->update();
}

void CToolOutput::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!(pEvent->buttons() & Qt::LeftButton))
        return;
    m_nCaret = PosAt(pEvent->pos());
    viewport()->update();
}

QString CToolOutput::SelectedText() const {
    const qsizetype lo = std::min(m_nAnchor, m_nCaret), hi = std::max(m_nAnchor, m_nCaret);
    return m_text.mid(lo, hi - lo);
}

void CToolOutput::SelectAll() {
    m_nAnchor = 0;
    m_nCaret = m_text.size();
    viewport()->update();
}

void CToolOutput::Copy() const {
    // Without a selection the clipboard keeps its content.
    if (const QString text = SelectedText(); !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void CToolOutput::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->matches(QKeySequence::Copy)) {
        Copy();
    } else if (pEvent->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (pEvent->key() == Qt::Key_Home && (pEvent->modifiers() & Qt::ControlModifier)) {
        verticalScrollBar()->setValue(0);
    } else if (pEvent->key() == Qt::Key_End && (pEvent->modifiers() & Qt::ControlModifier)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        // Arrow and page keys scroll in the base class; no key changes the text.
        QAbstractScrollArea::keyPressEvent(pEvent);
    }
}

void CToolOutput::contextMenuEvent(QContextMenuEvent* pEvent) {
    QMenu menu(this);
    QAction* pCopy = menu.addAction(QStringLiteral("&Copy"), this, &CToolOutput::Copy);
    pCopy->setEnabled(!SelectedText().isEmpty());
    menu.addAction(QStringLiteral("Select &All"), this, &CToolOutput::SelectAll);
    menu.exec(pEvent->globalPos());
}
