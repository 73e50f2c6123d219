/*
 * Splits a document into pages for a paint device and draws each with its header and footer. The
 * constructor takes the time and date once, so all pages carry the same stamp. Begin must come
 * before any drawing, because it derives the font, the widths and the page table from the device;
 * until then HasPage is false and PageCount is 0. Print runs the whole sequence on a printer.
 */
#include "textview/TextPrinter.h"

#include "common/Ansi.h"
#include "framework/AnsiText.h"
#include "text/PlovDoc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

// Multiplies in 64 bits and, for positive values, rounds to nearest: 15 * 600 / 96 is 93.75 and
// gives 94. A zero divisor returns a unscaled.
int MulDiv(int a, int b, int c) {
    return c ? int((qint64(a) * b + c / 2) / c) : a;
}

} // namespace

CTextPrinter::CTextPrinter(const CPlovDoc& doc, const CSettings& settings,
                           const CScreenFont& screen)
    : m_doc(doc), m_settings(settings), m_screen(screen) {
    const QDateTime now = QDateTime::currentDateTime();
    m_strTime = QString::fromStdString(PrintTime(now.time().hour(), now.time().minute()));
    const QDate d = now.date();
    // Qt numbers the days Monday 1 to Sunday 7, so the remainder turns Sunday into 0.
    m_strDate = QString::fromStdString(PrintDate(d.dayOfWeek() % 7, d.month(), d.day(), d.year()));
}

CTextPrinter::~CTextPrinter() = default;

void CTextPrinter::Begin(int dpiX, int dpiY, const QRect& pageRect, QPaintDevice* pDevice) {
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    m_pageRect = pageRect;
    m_font = QFont(m_screen.m_strFace);
    m_font.setStyleHint(QFont::Monospace);
    // Scaling by the ratio of the resolutions keeps the physical size of the screen font: 16
    // pixels at 96 dpi become 100 at 600. Qt refuses a pixel size below 1.
    m_font.setPixelSize(std::max(1, MulDiv(m_screen.m_nLineHeight, dpiY, m_screen.m_nDpiY)));
    const QFontMetrics fm(m_font, pDevice);
    for (int b = 0; b < 256; ++b)
        m_widths[size_t(b)] = fm.horizontalAdvance(QChar(AnsiToUnicode(uint8_t(b))));
    m_nLineHeight = std::max(1, fm.height());
    const QRect text = TextRect();
    const CPlovDocCore& core = m_doc.Core();
    m_pCharWidths.reset();
    if (core.Encoding() == ETextEncoding::Utf8)
        m_pCharWidths = std::make_unique<CPrintCharWidths>([fm](uint32_t cp) {
            const char32_t c = cp;
            return fm.horizontalAdvance(QString::fromUcs4(&c, 1));
        });
    // The table gets a plain pointer to the character widths. They stay owned here, and
    // m_pCharWidths is declared before m_pPages so that it is destroyed after it.
    m_pPages =
        std::make_unique<CPageTable>(core.Text(), core.Length(), LinesPerPage(), text.width(),
                                     m_widths, core.m_nTabSize, m_pCharWidths.get());
}

QRect CTextPrinter::TextRect() const {
    const auto& m = m_settings.m_dMargins; // inches: left, top, right, bottom
    // Margins become device units with the fraction cut off, so 0.75 inch at 600 dpi is 450. The
    // second point is the last pixel inside the rectangle, not one beyond it.
    return QRect(
        QPoint(m_pageRect.left() + int(m[0] * m_nDpiX), m_pageRect.top() + int(m[1] * m_nDpiY)),
        QPoint(m_pageRect.right() - int(m[2] * m_nDpiX),
               m_pageRect.bottom() - int(m[3] * m_nDpiY)));
}

// A header or footer costs two lines each, which must match the space PaintPage uses for them: 22
// lines with both leave 18 for text.
int CTextPrinter::LinesPerPage() const {
    int n = TextRect().height() / m_nLineHeight;
    if (!m_settings.m_strPrintHeader.empty())
        n -= 2;
    if (!m_settings.m_strPrintFooter.empty())
        n -= 2;
    return n;
}

bool CTextPrinter::HasPage(int page) {
    // Callers count pages from 1, the page table from 0.
    return m_pPages && page >= 1 && m_pPages->PageStart(page - 1) >= 0;
}

int CTextPrinter::PageCount() {
    return m_pPages ? m_pPages->PageCount() : 0;
}

void CTextPrinter::DrawHeading(QPainter& painter, const CPrintHeading& h, int y) const {
    const QRect r = TextRect();
    // The settings and the file's name and path are UTF-8, whatever the document's encoding.
    const QString text = QString::fromUtf8(h.m_strText.data(), qsizetype(h.m_strText.size()));
    const int w = QFontMetrics(m_font, painter.device()).horizontalAdvance(text);
    const int x = h.m_align == EPrintAlign::Right    ? r.right() - w
                  : h.m_align == EPrintAlign::Center ? r.left() + (r.width() - w) / 2
                                                     : r.left();
    // y is the top of the heading, but drawText wants the baseline, hence the ascent.
    painter.drawText(QPoint(x, y + QFontMetrics(m_font, painter.device()).ascent()), text);
}

bool CTextPrinter::PaintPage(QPainter& painter, int page) {
    if (!HasPage(page))
        return false;
    CPrintFields f;
    f.m_strTitle = m_doc.GetTitle().toStdString();
    // One trailing '*' of the title is kept out of the printed fields.
    if (!f.m_strTitle.empty() && f.m_strTitle.back() == '*')
        f.m_strTitle.pop_back();
    f.m_strPath = m_doc.GetPathName().toStdString();
    f.m_nPage = page;
    f.m_strTime = m_strTime.toStdString();
    f.m_strDate = m_strDate.toStdString();
    const CPrintHeading header = ExpandPrintCodes(m_settings.m_strPrintHeader, f);
    const CPrintHeading footer = ExpandPrintCodes(m_settings.m_strPrintFooter, f);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QRect r = TextRect();
    int top = r.top();
    if (!m_settings.m_strPrintHeader.empty()) {
        DrawHeading(painter, header, top);
        // The rule lies one and a half lines down and the text starts half a line below it. At a
        // line height of 100 that is 150 and 200, the two lines LinesPerPage sets aside.
        top += m_nLineHeight * 3 / 2;
        painter.drawLine(r.left(), top, r.right(), top);
        top += m_nLineHeight / 2;
    }
    const int ascent = QFontMetrics(m_font, painter.device()).ascent();
    const ETextEncoding encoding = m_doc.Core().Encoding();
    for (const std::string& line : m_pPages->PageLines(page - 1)) {
        painter.drawText(QPoint(r.left(), top + ascent),
                         DocTextToQString(line.data(), qsizetype(line.size()), encoding));
        top += m_nLineHeight;
    }
    if (!m_settings.m_strPrintFooter.empty()) {
        // The footer is placed up from the bottom edge, so it stays put on a page that is not
        // full.
        const int y = r.bottom() - m_nLineHeight;
        painter.drawLine(r.left(), y - m_nLineHeight / 2, r.right(), y - m_nLineHeight / 2);
        DrawHeading(painter, footer, y);
    }
    return true;
}

bool CTextPrinter::Print(QPrinter& printer, int from, int to) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    Begin(printer.logicalDpiX(), printer.logicalDpiY(), QRect(QPoint(0, 0), area.size()), &printer);
    // With to at 0 or below, only HasPage ends the loop; a from below 1 starts at page 1.
    for (int page = std::max(1, from); to <= 0 || page <= to; ++page) {
        if (!HasPage(page))
            break;
        // Beginning the painter already opened the first sheet, so a new page here would leave a
        // blank one in front.
        if (page > std::max(1, from))
            printer.newPage();
        PaintPage(painter, page);
    }
    return painter.end();
}

QPrinter& AppPrinter() {
    // Built on the first call rather than at start-up, because a QPrinter needs the application
    // object to exist.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
