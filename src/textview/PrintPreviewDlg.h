// The print preview: one page at a time, drawn when it is shown, so the first page of any
// document appears at once and no more than one page is ever held.
#pragma once

#include <QDialog>
#include <QImage>

class CTextPrinter;
class QLabel;
class QPushButton;
class QScrollArea;

class CPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // The printer lays the pages out as the page layout of AppPrinter() says.
    CPrintPreviewDlg(CTextPrinter& printer, QWidget* pParent = nullptr);

    int Page() const { return m_nPage; }
    double Zoom() const { return m_dZoom; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* PrevButton() const { return m_pPrev; }
    QPushButton* ZoomInButton() const { return m_pZoomIn; }
    QPushButton* ZoomOutButton() const { return m_pZoomOut; }
    QPushButton* CloseButton() const { return m_pClose; }
    const QImage& PageImage() const { return m_image; }

private:
    void ShowPage(int page);
    void SetZoom(double zoom);

    CTextPrinter& m_printer;
    int m_nPage = 1;
    double m_dZoom = 1.0;
    int m_nLaidOutDpi = 0; // the page table is kept while the zoom stays
    QImage m_image;
    QLabel* m_pPageLabel;
    QLabel* m_pStatus;
    QScrollArea* m_pScroll;
    QPushButton *m_pNext, *m_pPrev, *m_pZoomIn, *m_pZoomOut, *m_pClose;
};
