#include "shell/ZandrelApp.h"

#include "common/AutoSaveCopy.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDocument.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "hex/HexFindDlg.h"
#include "shell/FileClass.h"
#include "shell/InstanceChannel.h"
#include "shell/MainFrame.h"
#include "syntax/SyntaxList.h"
#include "textview/PlovView.h"
#include "textview/TextPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPrinter>
#include <QProcess>

#include <exception>

namespace {

std::string AbsoluteFileArg(const std::string& arg) {
    return QFile::encodeName(
               QFileInfo(QFile::decodeName(QByteArray::fromStdString(arg))).absoluteFilePath())
        .toStdString();
}

} // namespace

std::function<bool(const QString&, const QStringList&, const QString&)>
    CZandrelApp::s_fnStartDetached =
        [](const QString& program, const QStringList& args, const QString& dir) {
            return QProcess::startDetached(program, args, dir);
        };
std::function<bool(int)> CZandrelApp::s_fnEditSyntax;

CZandrelApp::CZandrelApp(int& argc, char** argv)
    : CApplication(argc, argv), m_started(QDateTime::currentDateTime()) {
    setOrganizationName(QStringLiteral("Vantocell"));
    setApplicationName(QStringLiteral("Zandrel"));
    // The desktop matches our windows to the installed entry by this name.
    setDesktopFileName(QStringLiteral("zandrel"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zandrel-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    for (int i = 1; i < argc; ++i)
        m_args.append(QString::fromLocal8Bit(argv[i]));
}

CZandrelApp::~CZandrelApp() {
    CDocument::s_fnStartFolder = nullptr;
    CDocument::s_fnFolderUsed = nullptr;
    delete m_pMainWnd;
    SetBinaryFindHistory(nullptr);
}

CZandrelApp* CZandrelApp::Instance() {
    return qobject_cast<CZandrelApp*>(qApp);
}

CMainFrame* CZandrelApp::MainFrame() const {
    return static_cast<CMainFrame*>(m_pMainWnd);
}

bool CZandrelApp::InitInstance() {
    std::vector<std::string> args;
    for (const QString& arg : m_args)
        args.push_back(arg.toLocal8Bit().toStdString());
    // With arguments, an editor that already runs takes them and this process ends. It runs
    // in another folder: the files go as absolute paths.
    if (!args.empty() && CInstanceChannel::SendToRunning(QByteArray::fromStdString(
                             CommandLineText(MapFileArgs(args, AbsoluteFileArg)))))
        return false;
    m_pChannel = new CInstanceChannel(this);
    m_pChannel->Listen();
    connect(m_pChannel, &CInstanceChannel::topicAccepted, this, &CZandrelApp::RaiseMainWindow);
    connect(m_pChannel, &CInstanceChannel::commandLine, this,
            [this](const QByteArray& text) { OnChannelMessage(QString::fromLocal8Bit(text)); });
    m_cmdInfo = ParseCommandLine(args);
    try {
        return StartUp();
    } catch (const std::exception&) {
    } catch (...) {
    }
    ZMessageBox(QStringLiteral("An unhandled exception was caught: quiting"), applicationName(),
                ZMB_OK | ZMB_ICONERROR);
    return false;
}

void CZandrelApp::OnChannelMessage(const QString& text) {
    if (!m_pMainWnd)
        return;
    for (const std::string& file :
         ParseCommandLine(SplitCommandLineText(text.toStdString())).m_files)
        OpenCommandLineFile(QString::fromStdString(file));
    RaiseMainWindow();
}

// Also from a minimized state, keeping a maximized one.
void CZandrelApp::RaiseMainWindow() {
    if (!m_pMainWnd)
        return;
    if (m_pMainWnd->isMinimized())
        m_pMainWnd->setWindowState(m_pMainWnd->windowState() & ~Qt::WindowMinimized);
    m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
}

bool CZandrelApp::StartUp() {
    CProfileStore& store = AppProfile();
    // The first use of the settings reads them.
    m_bSettingsRead = true;
    m_nLastType = AppSettings().Get().m_nLastType;
    CSettings appDir;
    appDir.m_strAppDir = ToProfile(m_strAppDir);
    WriteAppDirIfEmpty(store, appDir);
    for (const std::string& file : LoadRecentFiles(store))
        m_recentFiles.append(FromProfile(file));

    CreateDocTemplates();
    RegisterCommands();
    auto* pFrame = new CMainFrame();
    SetMainWnd(pFrame);
    pFrame->AddRouteTarget(this);
    pFrame->CmdUI().StartTimer(1000);

    LoadSyntaxFiles();
    m_searchHistory.Load(QStringLiteral("Search"), QStringLiteral("Find"));
    m_hexSearchHistory.Load(QStringLiteral("HexSearch"), QStringLiteral("Find"));
    SetBinaryFindHistory(&m_hexSearchHistory);
    m_recentDirs.Load(QStringLiteral("RecentDirs"), QStringLiteral("Dir"));
    pFrame->FillFindBox();
    // Documents reopened now open at the window's real size, although it is still hidden.
    pFrame->PrepareHiddenLayout();
    ReopenLastDocuments();
    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated)
        return true;
    if (!ProcessShellCommand())
        return false;
    if (!m_args.isEmpty())
        ReopenUnsavedWork();
    ShowMainWindow();
    return true;
}

void CZandrelApp::LoadSyntaxFiles() {
    CSyntaxList::App().LoadAll(QFile::encodeName(m_strAppDir).toStdString());
}

// The entries of the last run: its files, and its untitled documents that have a copy. The
// copies are read before anything opens, since a new document writes an entry of its own.
void CZandrelApp::ReopenLastDocuments() {
    std::vector<std::string> copies;
    for (const std::string& name : AutoSaveKeyNames(AppProfile())) {
        m_lastRun.emplace_back(name, ReadAutoSaveEntry(AppProfile(), name).m_strTmpPath);
        copies.push_back(m_lastRun.back().second);
    }
    DeleteStrayCopies(copies);
    const CSettings& s = AppSettings().Get();
    if (m_args.isEmpty() && (s.AutoSaveOn() || s.RestoreLastWnds()))
        ReopenEntries(false);
}

// A start that names a file opens the last run's documents only where they hold unsaved work,
// since this run's exit forgets their entries and the next start then deletes their copies.
// The named file (the last one named) stays the active window.
void CZandrelApp::ReopenUnsavedWork() {
    if (!AppSettings().Get().AutoSaveOn())
        return;
    ReopenEntries(true);
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !m_cmdInfo.m_files.empty())
        FindOpenDocument(QString::fromLocal8Bit(m_cmdInfo.m_files.back()));
}

void CZandrelApp::ReopenEntries(bool bUnsavedOnly) {
    for (const auto& [name, copy] : m_lastRun) {
        const QString path = FromProfile(name);
        const QString copyPath = QFile::decodeName(QByteArray::fromStdString(copy));
        if (IsUntitledKeyName(name))
            ReopenUntitled(path, copyPath);
        else if (QFileInfo(path).isFile() &&
                 (!bUnsavedOnly || IsRecoverableCopy(copy, QFile::encodeName(path).toStdString())))
            OpenDocumentFile(path);
    }
}

// Copies of this settings store that nothing names are left by a run that ended before it could
// say so. A copy made since this start may be one a running editor is about to name.
void CZandrelApp::DeleteStrayCopies(const std::vector<std::string>& named) {
    for (const std::string& stray :
         StrayCopies(QFile::encodeName(QDir::tempPath()).toStdString(),
                     CFileDocument::CopyNamePrefix().toStdString(), named)) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(stray));
        if (QFileInfo(path).lastModified() < m_started)
            QFile::remove(path);
    }
}

// A copy that was never written (or cannot be read) goes, with its entry.
void CZandrelApp::ReopenUntitled(const QString& title, const QString& copy) {
    const std::string native = QFile::encodeName(copy).toStdString();
    CDocument* pDoc = nullptr;
    if (AppSettings().Get().AutoSaveOn() && IsRecoverableCopy(native, std::string())) {
        const int nClass = ClassifyFile(native);
        CDocTemplate* pTemplate = IsTextClass(nClass) ? m_pTextTemplate : m_pBinaryTemplate;
        pDoc = pTemplate->OpenNewDocument(
            title,
            [&](CDocument* p) {
                auto* pFile = qobject_cast<CFileDocument*>(p);
                return pFile && pFile->RecoverUntitled(title, copy);
            },
            MainFrame());
    }
    if (pDoc)
        return;
    QFile::remove(copy);
    DeleteProfileTree(FromProfile(AutoSaveKey(ToProfile(title))));
}

bool CZandrelApp::ProcessShellCommand() {
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!AppSettings().Get().RestoreLastWnds() && !AppSettings().Get().AutoSaveOn())
            OnCmdMsg(ID_FILE_NEW);
        return true;
    case CCommandLineInfo::FileOpen: {
        bool bOpened = false;
        for (const std::string& file : m_cmdInfo.m_files)
            bOpened = OpenCommandLineFile(QString::fromLocal8Bit(file)) != nullptr || bOpened;
        // Nothing to edit: the start failed.
        if (!bOpened)
            m_nExitCode = 1;
        return bOpened;
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        PrintFromCommandLine();
        return false; // the process ends once the file is printed
    case CCommandLineInfo::AppUnregister:
        // Nothing is registered with the system, so there is nothing to remove.
        return false;
    }
    return true;
}

// "p" on the default printer, "pt" on the printer named; a name ending in ".pdf" writes that
// PDF file, which is how a desktop without a print server prints.
void CZandrelApp::PrintFromCommandLine() {
    const QString path = QString::fromLocal8Bit(m_cmdInfo.m_strFileName);
    CDocument* pDoc = OpenDocumentFile(path);
    auto* pView = pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
    if (!pView)
        return;
    QPrinter& printer = AppPrinter();
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        const QString name = QString::fromLocal8Bit(m_cmdInfo.m_strPrinterName);
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(name);
        } else {
            printer.setPrinterName(name);
        }
    }
    printer.setPrintRange(QPrinter::AllPages);
    if (!pView->PrintTo(printer))
        ZMessageBox(QStringLiteral("Cannot print \" %1 \".").arg(path), QStringLiteral("Error"),
                    ZMB_OK | ZMB_ICONERROR);
    pDoc->OnCloseDocument();
}

void CZandrelApp::ShowMainWindow() {
    if (!RestorePlacement(m_pMainWnd, QStringLiteral("Settings"), QStringLiteral("MainFrmShowCmd")))
        m_pMainWnd->show();
    m_pMainWnd->repaint();
}

void CZandrelApp::OnUninstall() {
    if (ZMessageBox(QStringLiteral("Are you sure, you want to UNINSTALL Zandrel?"),
                    applicationName(), ZMB_YESNO | ZMB_ICONQUESTION) != ZID_YES)
        return;
    m_bUninstall = true;
    if (m_pMainWnd)
        m_pMainWnd->close();
}

int CZandrelApp::ExitInstance() {
    // The documents closed with the main window go now: no message loop runs any more to
    // delete them, and each takes its autosave copy along.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_pChannel && !m_pChannel->Close())
        ZMessageBox(QStringLiteral("Error"), QStringLiteral("in ServiceUnRegister"));
    SaveOnExit();
    return m_nExitCode;
}

// A process that handed its command line on never read the settings: writing its defaults
// would overwrite what the running editor keeps.
void CZandrelApp::SaveOnExit() {
    if (!m_bSettingsRead)
        return;
    CProfileStore& store = AppProfile();
    std::vector<std::string> files;
    for (const QString& file : m_recentFiles)
        files.push_back(ToProfile(file));
    SaveRecentFiles(store, files);
    AppSettings().Change([this](CSettings& s) { s.m_nLastType = m_nLastType; });
    AppSettings().SaveOnExit();
    if (!AppSettings().Get().RestoreLastWnds())
        DeleteAutoSaveSection(store);
    if (m_bUninstall) {
        Uninstall();
        return;
    }
    m_searchHistory.Save();
    m_hexSearchHistory.Save();
    m_recentDirs.Save();
}

// The install step leaves "install.log", a shell script that removes what it installed.
// Without it nothing is removed.
void CZandrelApp::Uninstall() {
    const QString log = m_strAppDir + QStringLiteral("/install.log");
    const QString script = m_strAppDir + QStringLiteral("/remove.bat");
    if (!QFileInfo(log).isFile()) {
        ZMessageBox(QStringLiteral("Cannot find install.log\nUninstall cancelled"),
                    applicationName(), ZMB_OK | ZMB_ICONERROR);
        return;
    }
    DeleteProfileTree(QString());
    const QString home = QDir::homePath();
    for (const QString& link : {home + QStringLiteral("/.local/share/applications/zandrel.desktop"),
                                home + QStringLiteral("/Desktop/zandrel.desktop")})
        QFile::remove(link);
    ZMessageBox(QStringLiteral("Thank you for using Zandrel!"), applicationName());
    if (!QFile::rename(log, script)) {
        ZMessageBox(QStringLiteral("Cannot find install.log\nUninstall cancelled"),
                    applicationName(), ZMB_OK | ZMB_ICONERROR);
        return;
    }
    s_fnStartDetached(QStringLiteral("/bin/sh"), {script}, m_strAppDir);
}
