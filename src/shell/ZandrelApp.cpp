#include "shell/ZandrelApp.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "shell/InstanceChannel.h"
#include "shell/MainFrame.h"
#include "syntax/SyntaxList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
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

CZandrelApp::CZandrelApp(int& argc, char** argv) : CApplication(argc, argv) {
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
    m_recentDirs.Load(QStringLiteral("RecentDirs"), QStringLiteral("Dir"));
    pFrame->FillFindBox();
    // Documents reopened now open at the window's real size, although it is still hidden.
    pFrame->PrepareHiddenLayout();
    ReopenLastDocuments();
    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated)
        return true;
    if (!ProcessShellCommand())
        return false;
    ShowMainWindow();
    return true;
}

void CZandrelApp::LoadSyntaxFiles() {
    CSyntaxList::App().LoadAll(QFile::encodeName(m_strAppDir).toStdString());
}

void CZandrelApp::ReopenLastDocuments() {
    const CSettings& s = AppSettings().Get();
    if (!m_args.isEmpty() || (!s.AutoSaveOn() && !s.RestoreLastWnds()))
        return;
    for (const std::string& name : AutoSaveKeyNames(AppProfile())) {
        const QString path = FromProfile(name);
        if (QFileInfo(path).isFile())
            OpenDocumentFile(path);
    }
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
        // Printing is not part of this build: nothing is printed and the process ends.
        return false;
    case CCommandLineInfo::AppUnregister:
        // Nothing is registered with the system, so there is nothing to remove.
        return false;
    }
    return true;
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
