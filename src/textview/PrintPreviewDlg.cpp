/*
 * Shows a printed text page by page as an image in a scroll area. The page and zoom buttons all
 * lead to ShowPage, which draws the page afresh at a resolution taken from the zoom. The text is
 * laid out again through CTextPrinter::Begin when that resolution changes, and this must come
 * before the printer is asked for a page. The current page and image change only after a page has
 * been drawn.
 */
#include "textview/PrintPreviewDlg.h"

#include "textview/TextPrinter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kPreviewDpi = 96;
}

CPrintPreviewDlg::CPrintPreviewDlg(CTextPrinter& printer, QWidget* pParent)
    : QDialog(pParent), m_printer(printer) {
    setWindowTitle(QStringLiteral("Print Preview"));
    auto button = [this](const char* text) {
        auto* p = new QPushButton(QString::fromLatin1(text), this);
        // Otherwise Enter would press a button of the dialog that was not chosen.
        p->setAutoDefault(false);
        return p;
    };
    m_pPrev = button("&Prev Page");
    m_pNext = button("&Next Page");
    m_pZoomIn = button("Zoom &In");
    m_pZoomOut = button("Zoom &Out");
    m_pClose = button("&Close");
    m_pStatus = new QLabel(this);
    connect(m_pNext, &QPushButton::clicked, this, [this] { ShowPage(m_nPage + 1); });
    connect(m_pPrev, &QPushButton::clicked, this, [this] { ShowPage(m_nPage - 1); });
    connect(m_pZoomIn, &QPushButton::clicked, this, [this] { SetZoom(m_dZoom * 1.5); });
    connect(m_pZoomOut, &QPushButton::clicked, this, [this] { SetZoom(m_dZoom / 1.5); });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* pBar = new QHBoxLayout;
    for (QPushButton* p : {m_pPrev, m_pNext, m_pZoomIn, m_pZoomOut, m_pClose})
        pBar->addWidget(p);
    pBar->addWidget(m_pStatus, 1);
    // No parent is needed: the scroll area takes ownership in setWidget.
    m_pPageLabel = new QLabel;
    m_pScroll = new QScrollArea(this);
    m_pScroll->setWidget(m_pPageLabel);
    m_pScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pScroll->setBackgroundRole(QPalette::Dark);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pBar);
    pLayout->addWidget(m_pScroll, 1);
    resize(720, 860);
    ShowPage(1);
}

void CPrintPreviewDlg::SetZoom(double zoom) {
    // The limits keep the resolution between 24 and 384 dpi. Zooming in from 1.0 gives 1.5, 2.25,
    // 3.375 and then 4.0.
    m_dZoom = std::clamp(zoom, 0.25, 4.0);
    ShowPage(m_nPage);
}

void CPrintPreviewDlg::ShowPage(int page) {
    if (page < 1)
        return;
    const int dpi = int(kPreviewDpi * m_dZoom);
    const QPageLayout layout = AppPrinter().pageLayout();
    QImage image(layout.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    const QRect paint = layout.paintRectPixels(dpi);
    if (dpi != m_nLaidOutDpi) {
        // The pages are laid out with the printable area at the origin; the painter is moved to
        // its real place on the sheet below. m_nLaidOutDpi starts at 0, so the first page shown
        // always gets here.
        m_printer.Begin(dpi, dpi, QRect(QPoint(0, 0), paint.size()), &image);
        m_nLaidOutDpi = dpi;
    }
    if (!m_printer.HasPage(page))
        return; // past the last page: stay where we are
    QPainter painter(&image);
    painter.translate(paint.topLeft());
    m_printer.PaintPage(painter, page);
    painter.end();
    m_nPage = page;
    m_image = image;
    m_pPageLabel->setPixmap(QPixmap::fromImage(m_image));
    m_pPageLabel->adjustSize();
    m_pStatus->setText(QStringLiteral("Page %1").arg(m_nPage));
    m_pPrev->setEnabled(m_nPage > 1);
    // Looks one page ahead, so the button goes grey on the last page without the whole text being
    // counted.
    m_pNext->setEnabled(m_printer.HasPage(m_nPage + 1));
}
