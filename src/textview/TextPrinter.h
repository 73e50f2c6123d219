// A text document on pages: the printer font scaled from the screen font, its width table,
// the page table, and each page with its header, footer and rules. Printing and the preview
// both ask it for one page at a time.
#pragma once

#include "framework/SettingsValues.h"
#include "textview/PrintLayout.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <memory>

class CPlovDoc;
class QPageLayout;
class QPainter;
class QPaintDevice;
class QPrinter;

struct CScreenFont {
    QString m_strFace;
    int m_nLineHeight = 16; // screen pixels
    int m_nCellWidth = 8;
    int m_nDpiX = 96, m_nDpiY = 96;
};

class CTextPrinter {
public:
    CTextPrinter(const CPlovDoc& doc, const CSettings& settings, const CScreenFont& screen);
    ~CTextPrinter();

    // Begin printing on a device of the given resolution; pageRect is the printable area in
    // device units, with (0, 0) at its top-left corner.
    void Begin(int dpiX, int dpiY, const QRect& pageRect, QPaintDevice* pDevice);
    // Draws page (from 1); false when the text ends before it.
    bool PaintPage(QPainter& painter, int page);
    int PageCount();
    // True when page (from 1) holds text, or is the one page of an empty text.
    bool HasPage(int page);
    int LinesPerPage() const;
    const QFont& PrintFont() const { return m_font; }

    // Prints pages [from, to] (to 0: all) on printer; false when it could not start.
    bool Print(QPrinter& printer, int from = 1, int to = 0);

private:
    QRect TextRect() const;
    void DrawHeading(QPainter& painter, const CPrintHeading& h, int y) const;

    const CPlovDoc& m_doc;
    CSettings m_settings;
    CScreenFont m_screen;
    QFont m_font;
    CPrintWidths m_widths{};
    std::unique_ptr<CPrintCharWidths> m_pCharWidths; // a UTF-8 document's characters
    int m_nLineHeight = 1;
    QRect m_pageRect;
    int m_nDpiX = 96, m_nDpiY = 96;
    std::unique_ptr<CPageTable> m_pPages;
    QString m_strTime, m_strDate;
};

// The editor's printer: its choice and page layout are kept while the program runs.
QPrinter& AppPrinter();
