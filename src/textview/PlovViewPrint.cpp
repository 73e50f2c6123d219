// Print, Print Preview, Print Setup and Page Setup of the text view.
#include "textview/PlovView.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "text/PlovDoc.h"
#include "textview/PageSetupDlg.h"
#include "textview/PrintPreviewDlg.h"
#include "textview/TextPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

// When set, it stands in for the print dialog: it may change the printer it is given, and false
// cancels the print. It is static, so one setting serves the whole class.
std::function<bool(QPrinter&)> CPlovView::s_fnPrintDialog;

CScreenFont CPlovView::ScreenFont() const {
    CScreenFont f;
    // The face the screen shows, also when "FontName" is not set.
    f.m_strFace = m_fonts.Face().isEmpty() ? DefaultFixedFace() : m_fonts.Face();
    f.m_nLineHeight = LineHeight();
    f.m_nCellWidth = Metrics().CellWidth();
    f.m_nDpiX = logicalDpiX();
    f.m_nDpiY = logicalDpiY();
    return f;
}

void CPlovView::RegisterPrintCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    // The dialog edits the printer of AppPrinter() itself, so later prints and the preview, which
    // reads its page layout, follow what is chosen here.
    OnCommand(ID_FILE_PRINT_SETUP, [this] {
        QPageSetupDialog dlg(&AppPrinter(), this);
        dlg.exec();
    });
    OnCommand(ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
    for (int nID : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_FILE_PAGE_SETUP})
        CCmdTarget::OnUpdate(nID, [this](CCmdUI& ui) { ui.Enable(GetDocument() != nullptr); });
}

// Prints without asking, with the range already set on the printer. False without a document, else
// the result of CTextPrinter::Print.
bool CPlovView::PrintTo(QPrinter& printer) {
    if (!GetDocument())
        return false;
    CTextPrinter text(*GetDocument(), AppSettings().Get(), ScreenFont());
    const bool all = printer.printRange() == QPrinter::AllPages;
    // The whole text is asked for as pages 1 to 0, since the page count is not known here.
    return text.Print(printer, all ? 1 : printer.fromPage(), all ? 0 : printer.toPage());
}

void CPlovView::OnFilePrint() {
    QPrinter& printer = AppPrinter();
    if (s_fnPrintDialog) {
        if (!s_fnPrintDialog(printer))
            return;
    } else {
        QPrintDialog dlg(&printer, this);
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    PrintTo(printer);
}

void CPlovView::OnFilePrintPreview() {
    if (!GetDocument())
        return;
    // The dialog keeps a reference to this object, so it must be declared first and outlive dlg.
    CTextPrinter text(*GetDocument(), AppSettings().Get(), ScreenFont());
    CPrintPreviewDlg dlg(text, this);
    dlg.exec();
}

void CPlovView::OnFilePageSetup() {
    const QPageLayout layout = AppPrinter().pageLayout();
    const double pageInches = layout.paintRect(QPageLayout::Inch).height();
    // Both heights are passed in inches: a line of 16 pixels at 96 dpi is about 0.167.
    CPageSetupDlg dlg(AppSettings().Get(), pageInches, double(LineHeight()) / logicalDpiY(), this);
    dlg.exec();
}
