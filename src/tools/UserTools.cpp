/*
 * Starts user tools and keeps track of the one captured run. StartTool asks for arguments if
 * needed, saves the active document and expands macros, then hands over to RunCaptured or
 * RunDetached. m_pRunner is the state the methods share: while it is set no other tool starts, and
 * Stop, CanClose or the end of the run clears it. Detached tools are not tracked. The tool list
 * comes from the profile in Load and goes back to it after OnCustomize.
 */
#include "tools/UserTools.h"

#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "tools/ProcessRunner.h"
#include "tools/ToolMacros.h"
#include "tools/ToolOutput.h"
#include "tools/UserToolDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

std::function<void(const QString&, const QString&, const QString&)> CUserTools::s_fnStartDetached;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A detached command line runs as typed, through the shell, in dir.
void StartDetached(const QString& commandLine, const QString& dir) {
    QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine}, dir);
}

} // namespace

CUserTools::CUserTools(CUserToolsHost host, QObject* pParent)
    : QObject(pParent), m_host(std::move(host)) {}

CUserTools::~CUserTools() {
    // The runner is also a child object, but the QObject base would delete it only after the
    // members of this class are gone. Deleting null does nothing.
    delete m_pRunner.data();
}

void CUserTools::Load() {
    m_tools = LoadToolRecords(AppProfile());
}

// The index must be valid. The key is the last digit of i + 1: tool 0 gets Ctrl+1 and tool 9 gets
// Ctrl+0.
QString CUserTools::MenuText(int i) const {
    return QStringLiteral("%1\tCtrl+%2").arg(Q(m_tools[size_t(i)].m_strMenu)).arg((i + 1) % 10);
}

void CUserTools::StartTool(int i) {
    // This comes before the mode is looked at, so a detached tool is refused as well while a
    // captured one runs.
    if (m_pRunner) {
        ZMessageBox(QStringLiteral("A tool is already running, stop it first!"),
                    QStringLiteral("Error:"), ZMB_OK);
        return;
    }
    if (i < 0 || i >= int(m_tools.size()))
        return;
    const CToolRecord& tool = m_tools[size_t(i)];
    CDocument* pDoc = m_host.m_fnActiveDocument ? m_host.m_fnActiveDocument() : nullptr;
    std::string args = tool.m_strArgs;
    // Mode bit 2 asks for the arguments. What is typed replaces the stored ones for this run only,
    // and Cancel gives up the start.
    if (tool.m_nMode & 2) {
        CToolArgsDlg dlg(Q(tool.m_strMenu), m_host.m_pParent);
        if (dlg.exec() != QDialog::Accepted)
            return;
        args = dlg.Arguments().toStdString();
    }
    // Tested after the prompt, so macros typed there count too. The command itself is neither
    // tested nor expanded.
    const bool uses = ToolUsesMacros(args, tool.m_strIDir);
    if (uses && !pDoc) {
        ZMessageBox(QStringLiteral("There is no active document!"), QString(), ZMB_OK);
        return;
    }
    // The tool will read the file from disk, so changes have to be saved first. If that fails, the
    // tool does not start. Without macros no document is needed and none is saved.
    if (uses && pDoc->IsModified() && !pDoc->DoFileSave())
        return;
    const std::string command = TrimTool(tool.m_strCommand);
    std::string dir = tool.m_strIDir;
    if (uses) {
        CToolMacroValues v;
        // Read after the save, so that a path changed by it is the one passed on.
        v.m_strFilePath = pDoc->GetPathName().toStdString();
        v.m_strCurDir = QDir::currentPath().toStdString();
        args = TrimTool(ExpandToolArgs(args, v));
        dir = ExpandToolDir(TrimTool(dir), v);
    }
    if (tool.m_nMode & 1)
        RunCaptured(Q(command), Q(args), Q(dir));
    else
        RunDetached(Q(command), Q(args), Q(dir));
}

void CUserTools::RunCaptured(const QString& command, const QString& args, const QString& dir) {
    const QString line = Q(ToolCommandLine(command.toStdString(), args.toStdString()));
    // The heading is written before the process starts, so the tool's output comes below it.
    if (m_host.m_pOutput)
        m_host.m_pOutput->SetOutputText(QStringLiteral("Runing %1...\r\n"
                                                       "-------------------------------------\r\n")
                                            .arg(line));
    if (m_host.m_fnShowOutput)
        m_host.m_fnShowOutput();
    auto* pRunner = new CProcessRunner(line, dir, m_host.m_pOutput, this);
    // Set before Run(), so a finished signal sent from inside Run() still finds and clears it.
    m_pRunner = pRunner;
    connect(pRunner, &CProcessRunner::finished, this, [this, pRunner] {
        // Stop() may already have cleared the pointer and a new tool may have started. The late
        // end of the old runner must not clear the new one.
        if (m_pRunner == pRunner)
            m_pRunner = nullptr;
        // This runs inside the runner's own signal, so the runner cannot be deleted on the spot.
        pRunner->deleteLater();
    });
    pRunner->Run();
}

void CUserTools::RunDetached(const QString& command, const QString& args, const QString& dir) {
    if (s_fnStartDetached) {
        s_fnStartDetached(command, args, dir);
        return;
    }
    if (!command.isEmpty()) {
        StartDetached(Q(ToolCommandLine(command.toStdString(), args.toStdString())), dir);
        return;
    }
    // No command: the arguments name a document or an address for its own program.
    const QUrl url = QUrl::fromUserInput(args, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

void CUserTools::Stop() {
    if (CProcessRunner* pRunner = m_pRunner) {
        // "Stop process" is off from now on; the runner ends the group and goes by itself.
        m_pRunner = nullptr;
        pRunner->Cancel();
    }
}

bool CUserTools::CanClose() {
    CProcessRunner* pRunner = m_pRunner;
    if (!pRunner)
        return true;
    if (ZMessageBox(QStringLiteral("A tool is still running. Stop it and close?"),
                    QStringLiteral("Zandrel"), ZMB_YESNO | ZMB_ICONQUESTION) != ZID_YES)
        return false;
    m_pRunner = nullptr;
    pRunner->StopAndWait();
    return true;
}

void CUserTools::OnCustomize() {
    // The dialog gets a copy, so Cancel leaves m_tools as it was.
    CCustomizeToolsDlg dlg(m_tools, m_host.m_pParent);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_tools = dlg.Tools();
    // Tools past the limit are cut from the end, before saving, so that memory and profile agree.
    if (m_tools.size() > size_t(kMaxUserTools))
        m_tools.resize(size_t(kMaxUserTools));
    SaveToolRecords(AppProfile(), m_tools);
}
