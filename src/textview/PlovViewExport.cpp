// Export of the document, and the selection copied as RTF or HTML.
#include "textview/PlovView.h"

#include "framework/AnsiText.h"
#include "framework/App.h"
#include "framework/AppSettings.h"
#include "framework/FileDialog.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "text/PlovDoc.h"
#include "text/TextExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>

namespace {

// Writes text with its formatting as RTF or HTML, either the selection to the clipboard or the
// whole document to a file. The same writers serve both: they put their output into a target, a
// string for the clipboard and a file for the export. The order of the filters here matters, as
// index 0 means RTF and the other one HTML, both for the extension and for the writer.
const QString kExportFilters = QStringLiteral("Rich Text files (*.rtf);;HTML file (*.htm *.html)");

// An empty font setting means the default fixed face, so the RTF names a font in either case.
std::string FontName() {
    const std::string& name = AppSettings().Get().m_strFontName;
    return name.empty() ? DefaultFixedFace().toStdString() : name;
}

} // namespace

// The name the export writes: the RTF filter (0) wants ".rtf", the HTML filter ".htm" or ".html".
QString ExportFileName(const QString& chosen, int nFilter) {
    // The comparison ignores case, and a foreign extension is kept and added to: with filter 0,
    // "A.RTF" stays as it is and "notes.txt" becomes "notes.txt.rtf".
    const QString ext = QFileInfo(chosen).suffix().toLower();
    if (nFilter == 0)
        return ext == QLatin1String("rtf") ? chosen : chosen + QStringLiteral(".rtf");
    return ext == QLatin1String("htm") || ext == QLatin1String("html")
               ? chosen
               : chosen + QStringLiteral(".html");
}

void CPlovView::RegisterExportCommands() {
    OnCommand(ID_EDIT_COPYRTF, [this] { OnCopyAsRtf(); });
    OnCommand(ID_EDIT_COPYHTML, [this] { OnCopyAsHtml(); });
    OnCommand(ID_FILE_EXPORT, [this] { OnFileExport(); });
    auto withSelection = [this](CCmdUI& ui) { ui.Enable(GetDocument() && HasSelection()); };
    CCmdTarget::OnUpdate(ID_EDIT_COPYRTF, withSelection);
    CCmdTarget::OnUpdate(ID_EDIT_COPYHTML, withSelection);
    CCmdTarget::OnUpdate(ID_FILE_EXPORT, [this](CCmdUI& ui) { ui.Enable(GetDocument()); });
}

void CPlovView::OnCopyAsRtf() {
    if (!GetDocument() || !HasSelection())
        return;
    CStringTarget t;
    WriteRtf(t, GetDocument()->Store(), SelStart(), SelEnd(), FontName());
    // RTF is 7-bit: bytes above 0x7F went out as \'hh or \uN?.
    const QByteArray rtf = QByteArray::fromStdString(t.Str());
    auto* pData = new QMimeData;
    // Programs ask for RTF under either name, so the same bytes are offered under both.
    pData->setData(QStringLiteral("text/rtf"), rtf);
    pData->setData(QStringLiteral("application/rtf"), rtf);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(pData);
}

void CPlovView::OnCopyAsHtml() {
    if (!GetDocument() || !HasSelection())
        return;
    CStringTarget t;
    WriteHtml(t, GetDocument()->Store(), SelStart(), SelEnd());
    const std::string bytes = t.Str();
    // The writer's output holds bytes in the document's encoding, which must be decoded with that
    // encoding to keep characters beyond ASCII.
    const QString html =
        DocTextToQString(bytes.data(), int(bytes.size()), GetDocument()->Core().Encoding());
    auto* pData = new QMimeData;
    pData->setText(html); // the source, for pasting into a web page
    pData->setHtml(html); // the rendering, for word processors
    QApplication::clipboard()->setMimeData(pData);
}

void CPlovView::OnFileExport() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // The extension of the file name only: a dot in a folder name is not one.
    const QFileInfo info(pDoc->GetPathName());
    // Only the last extension goes: "a.tar.gz" is proposed as "a.tar", in the document's own
    // folder. An unnamed document proposes nothing.
    const QString proposed =
        pDoc->GetPathName().isEmpty() ? QString() : info.dir().filePath(info.completeBaseName());
    // The dialog sets this to the filter the user picked.
    int nFilter = 0;
    const QString chosen = ZGetSaveFileName(this, QStringLiteral("Export current file:"), proposed,
                                            kExportFilters, nFilter);
    if (chosen.isEmpty())
        return;
    const QString path = ExportFileName(chosen, nFilter);
    CTextStore& store = pDoc->Store();
    CFileTarget file;
    bool ok = file.Open(QFile::encodeName(path).toStdString(), !store.m_bUnix);
    if (ok) {
        if (nFilter == 0)
            WriteRtf(file, store, 0, store.Length(), FontName());
        else
            WriteHtmlPage(file, store);
        // The result of Close replaces that of Open, so a failure known only at the end still
        // suppresses the "Saved." message.
        ok = file.Close();
    }
    if (!ok) {
        ZMessageBox(QStringLiteral("Cannot open \" %1 \" for write").arg(path),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        return;
    }
    ShowStatusText(QStringLiteral("Saved."));
}
