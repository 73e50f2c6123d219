// The document types and every road by which a file reaches a document.
#include "shell/ZandrelApp.h"

#include "framework/DocTemplate.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "framework/WaitCursor.h"
#include "hex/HexDoc.h"
#include "hex/HexFrame.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/FileClass.h"
#include "shell/FileDlgExt.h"
#include "shell/MainFrame.h"
#include "shell/OpenFilter.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/MacroCommand.h"
#include "tools/MacroHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

namespace {

constexpr int kRecentFileCount = 4;

// A new document window takes three quarters of the document area, as a system's default
// window size would; a remembered placement replaces it.
void GiveDefaultSize(QWidget* pFrame, CMainFrame* pMain) {
    // Either pointer may be null, and then the frame keeps the size it has.
    if (!pFrame || !pMain)
        return;
    const QSize area = pMain->MdiArea()->viewport()->size();
    // An area of 1000 by 600 gives 750 by 450. The lower limits count when the area is small or
    // not laid out yet: one 300 wide still gives a frame 320 wide.
    pFrame->resize(qMax(320, area.width() * 3 / 4), qMax(200, area.height() * 3 / 4));
}

// Two spellings of one file, through a link or "..", give the same key because the canonical path
// resolves them. That path is empty for a file that does not exist, so the absolute path stands in
// and a document not yet on disk can still be matched by name.
QString SamePathKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(info.absoluteFilePath()).filePath() : canonical;
}

} // namespace

// Makes the two document types and sets the static hooks through which views, documents and macros
// reach the application. The hooks capture this, so they may be called only while the application
// object lives. Most look up MainFrame() at the time of the call, since there may be no main
// window.
void CZandrelApp::CreateDocTemplates() {
    m_pTextTemplate = new CDocTemplate(
        IDR_TEXTTYPE,
        QStringLiteral("\nUntitled\nSource file\n\n\nZandrel.Document\nZandrel Document"),
        [] { return new CPlovDoc; }, [] { return new CChildFrame; },
        [this](QWidget* pParent) {
            // The size is set before the view is built in its parent.
            GiveDefaultSize(pParent, MainFrame());
            return new CPlovView(pParent);
        });
    m_pBinaryTemplate = new CDocTemplate(
        IDR_BINARYTYPE,
        QStringLiteral("\nUntitled\nBinary mode\n\n\nZandrel.Document\nZandrel Document"),
        [] { return new CHexDoc; }, [] { return new CHexFrame; },
        [this](QWidget* pParent) {
            GiveDefaultSize(pParent, MainFrame());
            auto* pView = new CHexView(pParent);
            pView->m_fnEscape = [this] { return MainFrame() && MainFrame()->OnEscape(); };
            return pView;
        });
    AddDocTemplate(m_pTextTemplate);
    AddDocTemplate(m_pBinaryTemplate);

    CPlovView::s_fnEscape = [this] { return MainFrame() && MainFrame()->OnEscape(); };
    CPlovView::s_fnOpenFile = [this](const QString& path) { OpenDocumentFile(path); };
    CDocument::s_fnStartFolder = [this] { return StartFolder(); };
    // Writes the folder that StartFolder falls back on when the active document has no path.
    CDocument::s_fnFolderUsed = [this](const QString& folder) { m_strLastFolder = folder; };
    CPlovView::s_fnOpenFileView = [this](const QString& path) { return OpenFileView(path); };
    // The caller gets null both when the file could not be opened and when the document's first
    // view is not a CPlovView.
    Macros::s_fnOpenTextView = [this](const QString& path) {
        CDocument* pDoc = OpenAsText(path);
        return pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
    };
    CViewAutomationHost::s_fnAddRecent = [this](const QString& path) { AddToRecentFileList(path); };
    CPlovView::s_pSearchHistory = &m_searchHistory;
    CPlovView::s_fnHistoryChanged = [this] {
        if (MainFrame())
            MainFrame()->FillFindBox();
    };
    // Without a main window an alert still beeps, while a plain message is dropped.
    CPlovView::s_fnStatusMessage = [this](const QString& text, bool bAlert) {
        if (MainFrame())
            MainFrame()->ShowStatusMessage(text, bAlert);
        else if (bAlert)
            ZBeep();
    };
}

// Each handler looks up its template and the main window when the command runs, not when it is
// registered here.
void CZandrelApp::RegisterCommands() {
    OnCommand(ID_FILE_NEW, [this] { m_pTextTemplate->OpenDocumentFile(QString(), MainFrame()); });
    OnCommand(ID_FILE_NEWBINARY,
              [this] { m_pBinaryTemplate->OpenDocumentFile(QString(), MainFrame()); });
    OnCommand(ID_FILE_NEWDIFF, [this] {
        if (!StartDifferenceTool({QStringLiteral("/c")}))
            ZMessageBox(QStringLiteral("zvd.exe is not found"), applicationName(),
                        ZMB_OK | ZMB_ICONERROR);
    });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_SAVEALL, [this] { OnFileSaveAll(); });
    // The ids are consecutive, so the distance from the first one is the index into m_recentFiles,
    // 0 to 3.
    OnCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_FIRST + kRecentFileCount - 1,
                   [this](int nID) { OpenRecentFile(nID - ID_FILE_MRU_FIRST); });
    OnUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_FIRST + kRecentFileCount - 1, [this](CCmdUI& ui) {
        // With two recent files the entries at index 0 and 1 are enabled, and those at 2 and 3 are
        // not.
        ui.Enable(ui.m_nID - ID_FILE_MRU_FIRST < m_recentFiles.size());
    });
    OnCommand(ID_APP_UNINSTALL, [this] { OnUninstall(); });
}

// Searches text documents, then binary ones, and also brings the window of a match to the front,
// so callers need only stop when it returns a document.
CDocument* CZandrelApp::FindOpenDocument(const QString& path) {
    const QString key = SamePathKey(path);
    for (CDocTemplate* pTemplate : {m_pTextTemplate, m_pBinaryTemplate}) {
        for (CDocument* pDoc : pTemplate->GetDocuments()) {
            // Untitled documents have no path and can't match by name.
            if (pDoc->GetPathName().isEmpty() || SamePathKey(pDoc->GetPathName()) != key)
                continue;
            if (CView* pView = pDoc->GetFirstView())
                if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(pView))
                    MainFrame()->ActivateFrame(pFrame);
            return pDoc;
        }
    }
    return nullptr;
}

CDocument* CZandrelApp::OpenCommandLineFile(const QString& path) {
    const QFileInfo info(path);
    // Only a missing file in an existing folder becomes a new document; a name in a missing folder
    // takes the normal road.
    if (info.exists() || !info.absoluteDir().exists())
        return OpenDocumentFile(path);
    // The name may already belong to an open document that has not been saved yet.
    if (CDocument* pDoc = FindOpenDocument(path))
        return pDoc;
    m_nLastType = CPlovDoc::SyntaxForPath(path);
    return m_pTextTemplate->OpenNewDocumentNamed(info.absoluteFilePath(), MainFrame());
}

// Tries the kinds in a fixed order: already open, not a regular file, unreadable, text, difference
// file, syntax file, and binary for whatever is left. Null does not always mean failure, as a file
// handed to the difference tool or the syntax editor has no document either.
CDocument* CZandrelApp::OpenDocumentFile(const QString& path) {
    if (CDocument* pDoc = FindOpenDocument(path))
        return pDoc;
    // Reading a pipe or a device would wait for ever, or never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        ZMessageBox(QStringLiteral("Cannot open \"%1\": it is not a regular file.").arg(path),
                    QStringLiteral("Error:"), ZMB_OK | ZMB_ICONERROR);
        return nullptr;
    }
    const int nClass = ClassifyFile(QFile::encodeName(path).toStdString());
    if (nClass == FILECLASS_UNREADABLE) {
        ZMessageBox(QStringLiteral("Cannot open file: ") + path, QStringLiteral("Error:"),
                    ZMB_OK | ZMB_ICONERROR);
        return nullptr;
    }
    // Text is decided before the two special kinds, so a .zvd or syntax file that classifies as
    // text opens in the text editor.
    if (IsTextClass(nClass))
        return OpenAsText(path);
    // If the tool can't be started, this returns false after its message and the file goes on
    // towards the binary view.
    if (OpenDifferenceFile(path))
        return nullptr;
    // OpenSyntaxFile returns false while no syntax editor is set, and the file then opens as
    // binary.
    if (CSyntaxList::App().SyntaxForFile(QFile::encodeName(path).toStdString(),
                                         QFile::encodeName(m_strAppDir).toStdString()) >= 1 &&
        OpenSyntaxFile(path))
        return nullptr;
    return OpenAsBinary(path);
}

CView* CZandrelApp::OpenFileView(const QString& path) {
    CDocument* pDoc = OpenDocumentFile(path);
    return pDoc ? pDoc->GetFirstView() : nullptr;
}

CDocument* CZandrelApp::OpenAsText(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts: "a.tar.gz" gives "gz", ".profile" gives "profile"
    // and "Makefile" gives an empty extension.
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    m_nLastType = CSyntaxList::App().SyntaxForExtension(ext.toStdString());
    return OpenWithTemplate(m_pTextTemplate, path);
}

CDocument* CZandrelApp::OpenAsBinary(const QString& path) {
    // Count() is one past the last syntax index, so this value can't be mistaken for a syntax:
    // with 8 syntaxes they are 0 to 7 and binary is 8.
    m_nLastType = CSyntaxList::App().Count();
    return OpenWithTemplate(m_pBinaryTemplate, path);
}

CDocument* CZandrelApp::OpenWithTemplate(CDocTemplate* pTemplate, const QString& path) {
    CDocument* pDoc = pTemplate->OpenDocumentFile(path, MainFrame());
    // The path comes from the document, not from the argument, and a failed opening leaves the
    // recent list as it was.
    if (pDoc)
        AddToRecentFileList(pDoc->GetPathName());
    return pDoc;
}

// True means that the editor was shown, even if the user cancelled it; false tells the caller to
// open the file some other way.
bool CZandrelApp::OpenSyntaxFile(const QString& path) {
    const int nSyntax = CSyntaxList::App().SyntaxForFile(
        QFile::encodeName(path).toStdString(), QFile::encodeName(m_strAppDir).toStdString());
    if (nSyntax < 1 || !s_fnEditSyntax)
        return false;
    if (s_fnEditSyntax(nSyntax)) {
        // Any open text may use the changed syntax, so all are rebuilt. The cast relies on the
        // text template making nothing but CPlovDoc.
        for (CDocument* pDoc : m_pTextTemplate->GetDocuments()) {
            auto* pText = static_cast<CPlovDoc*>(pDoc);
            pText->Store().Rebuild();
            pText->UpdateAllViewsLayout();
            pText->RedrawLines(0, -1);
        }
    }
    return true;
}

bool CZandrelApp::StartDifferenceTool(const QStringList& args) {
    const QString program = m_strAppDir + QStringLiteral("/zvd");
    // The start function is called only when the program exists and is executable; otherwise the
    // callers get false and show their message.
    return QFileInfo(program).isExecutable() && s_fnStartDetached(program, args, QString());
}

bool CZandrelApp::OpenDifferenceFile(const QString& path) {
    if (!path.endsWith(QLatin1String(".zvd")))
        return false;
    QFile file(path);
    // Both the suffix, in lower case, and the first four bytes must match; a shorter file fails
    // the comparison.
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != "zvd2")
        return false;
    file.close();
    // The path goes as one argument of its own: no shell splits it.
    if (StartDifferenceTool({QStringLiteral("/o"), path}))
        return true;
    ZMessageBox(QStringLiteral("zvd.exe is not found"), applicationName(), ZMB_OK | ZMB_ICONERROR);
    return false;
}

void CZandrelApp::OnFileSaveAll() {
    // Loops over a copy of the list, so a change to the template's documents during a save can't
    // upset the loop. The first document whose SaveModified returns false stops the rest.
    for (CDocument* pDoc : QList<CDocument*>(m_pTextTemplate->GetDocuments()))
        if (!pDoc->SaveModified())
            return;
}

void CZandrelApp::OnFileOpen() {
    std::vector<std::pair<std::string, std::string>> syntaxes;
    const CSyntaxList& list = CSyntaxList::App();
    // Syntax 0 gets no filter of its own, so with 8 syntaxes there are 7 filters, and the
    // positions of the special filters are worked out from that 7.
    for (int i = 1; i < list.Count(); ++i)
        syntaxes.emplace_back(std::string(SynView(list.At(i).m_szName)),
                              std::string(SynView(list.At(i).m_szExtensions)));
    const int nSyntaxes = list.Count() - 1;
    CFileDlgExt dlg(MainFrame(), QString::fromStdString(OpenFilterText(syntaxes)), &m_recentDirs);
    // Until the user picks one, every file shows.
    dlg.SetFilterIndex(m_nOpenFilter >= 1 ? m_nOpenFilter : AllFilesFilter(nSyntaxes));
    if (const QString folder = StartFolder(); !folder.isEmpty())
        dlg.SetInitialDir(folder);
    if (dlg.DoModal() != ZID_OK)
        return;
    if (!dlg.GetPathNames().isEmpty())
        m_strLastFolder = QFileInfo(dlg.GetPathNames().first()).absolutePath();
    const int nFilter = dlg.GetFilterIndex();
    m_nLastType = m_nOpenFilter = nFilter;
    CWaitCursor wait;
    for (const QString& path : dlg.GetPathNames()) {
        // An open document has just been brought to the front and stays in its present mode, even
        // if the dialog asked for text or binary.
        if (FindOpenDocument(path))
            continue;
        switch (dlg.GetOpenAs()) {
        case OPENAS_TEXT:
            OpenAsText(path);
            break;
        case OPENAS_BINARY:
            OpenAsBinary(path);
            break;
        default:
            // The chosen filter only decides what is tried first; a file that is not of that kind
            // falls through to OpenDocumentFile.
            if (nFilter == SyntaxFilesFilter(nSyntaxes) && OpenSyntaxFile(path))
                break;
            if (nFilter == DifferenceFilesFilter(nSyntaxes) && OpenDifferenceFile(path))
                break;
            OpenDocumentFile(path);
            break;
        }
    }
}

QString CZandrelApp::StartFolder() const {
    if (CMainFrame* pMain = MainFrame())
        if (CDocument* pDoc = pMain->GetActiveDocument(); pDoc && !pDoc->GetPathName().isEmpty())
            return QFileInfo(pDoc->GetPathName()).absolutePath();
    // value(0) gives an empty string when there are no recent folders, and OnFileOpen then sets no
    // initial folder.
    return m_strLastFolder.isEmpty() ? m_recentDirs.GetEntries().value(0) : m_strLastFolder;
}

void CZandrelApp::AddToRecentFileList(const QString& path) {
    // A path already at the top changes nothing, so no signal is sent.
    if (path.isEmpty() || m_recentFiles.value(0) == path)
        return;
    // Removing before prepending keeps each path once: with A, B, C, D, adding C gives C, A, B, D,
    // and adding E after that gives E, C, A, B. Paths are compared as plain text here.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFileCount)
        m_recentFiles.removeLast();
    emit recentFilesChanged();
}

void CZandrelApp::OpenRecentFile(int nIndex) {
    // An index past the end gives an empty path and is ignored.
    const QString path = m_recentFiles.value(nIndex);
    if (path.isEmpty())
        return;
    // A path that yields no document leaves the list.
    if (!OpenDocumentFile(path)) {
        m_recentFiles.removeAll(path);
        emit recentFilesChanged();
    }
}

QStringList CZandrelApp::RecentFileMenuTexts() const {
    QStringList texts;
    for (int i = 0; i < m_recentFiles.size(); ++i)
        texts << QStringLiteral("&%1 %2").arg(i + 1).arg(m_recentFiles[i]);
    return texts;
}
