#include "tools/ProcessRunner.h"

#include "framework/AnsiText.h"
#include "tools/ToolOutput.h"

#include <QDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray kPause = QByteArrayLiteral("Press any key to continue . . .");
const QString kDropped = QStringLiteral("[The older output was dropped; the newest 16 MB stay.]");

// A batch as the pane shows it: backspaces as spaces, cut where a pause prompt begins.
QString ShownText(QByteArray bytes) {
    const qsizetype pause = bytes.indexOf(kPause);
    if (pause >= 0)
        bytes.truncate(pause);
    bytes.replace('\b', ' ');
    return AnsiToQString(bytes.constData(), bytes.size());
}

} // namespace

CProcessRunner::CProcessRunner(const QString& commandLine, const QString& initDir,
                               CToolOutput* pOutput, QObject* pParent)
    : QObject(pParent), m_strCommandLine(commandLine), m_strInitDir(initDir), m_pOutput(pOutput) {
    m_process.setProgram(QStringLiteral("/bin/sh"));
    m_process.setArguments({QStringLiteral("-c"), commandLine});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    if (!initDir.isEmpty())
        m_process.setWorkingDirectory(initDir);
    // Its own group, so that Stop reaches the children of the shell as well.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CProcessRunner::OnReadyRead);
    connect(&m_process, &QProcess::finished, this, &CProcessRunner::OnFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &CProcessRunner::OnError);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &CProcessRunner::Flush);
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(2000);
    connect(&m_killTimer, &QTimer::timeout, this, [this] { KillGroup(SIGKILL); });
}

CProcessRunner::~CProcessRunner() {
    if (IsRunning())
        StopAndWait();
}

bool CProcessRunner::Run() {
    if (!m_strInitDir.isEmpty() && !QDir(m_strInitDir).exists()) {
        Append(QStringLiteral("Error creating process\n") +
               QStringLiteral("The initial folder \"%1\" does not exist.\n").arg(m_strInitDir));
        m_bDone = true;
        return false;
    }
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        if (!m_bDone)
            OnError(QProcess::FailedToStart);
        return false;
    }
    m_nGroup = m_process.processId();
    return true;
}

void CProcessRunner::OnReadyRead() {
    m_pending += m_process.readAllStandardOutput();
    // What waits beyond what the pane keeps would only be dropped there: drop it here, so a
    // flood of output never piles up in memory.
    if (m_pending.size() > 2 * kKeepChars) {
        m_pending.remove(0, m_pending.size() - kKeepChars);
        if (m_pOutput)
            m_pOutput->KeepNewest(1, kDropped);
    }
    // The first output is shown at once; after that, at most every 50 ms.
    if (!m_flushTimer.isActive()) {
        Flush();
        m_flushTimer.start();
    }
}

void CProcessRunner::Flush() {
    if (m_pending.isEmpty())
        return;
    // A megabyte at a time, the window thread free in between; the cut is after a line end
    // where there is one, so that the pause prompt is found whole.
    qsizetype n = m_pending.size();
    if (n > kFlushBytes) {
        const qsizetype lf = m_pending.lastIndexOf('\n', kFlushBytes);
        n = lf > 0 ? lf + 1 : kFlushBytes;
        QTimer::singleShot(0, this, &CProcessRunner::Flush);
    }
    const QByteArray batch = m_pending.left(n);
    m_pending.remove(0, n);
    Append(ShownText(batch));
}

void CProcessRunner::Append(const QString& text) {
    if (!m_pOutput)
        return;
    m_pOutput->AppendOutput(text);
    m_pOutput->KeepNewest(kKeepChars, kDropped);
}

void CProcessRunner::Cancel() {
    if (!IsRunning() || m_bCancelled)
        return;
    m_bCancelled = true;
    KillGroup(SIGTERM);
    m_killTimer.start();
}

void CProcessRunner::KillGroup(int nSignal) {
    if (m_nGroup <= 0)
        return;
    if (::kill(pid_t(-m_nGroup), nSignal) != 0 && errno != ESRCH)
        Append(QStringLiteral("\nError terminating process.\n") +
               QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\n'));
}

void CProcessRunner::StopAndWait() {
    Cancel();
    if (!m_process.waitForFinished(2500)) {
        KillGroup(SIGKILL);
        m_process.waitForFinished(2000);
    }
}

void CProcessRunner::OnFinished() {
    m_killTimer.stop();
    m_flushTimer.stop();
    m_pending += m_process.readAllStandardOutput();
    while (!m_pending.isEmpty())
        Flush();
    // The shell may be gone while its children still run: end them with it.
    if (m_bCancelled) {
        KillGroup(SIGKILL);
        Append(QStringLiteral("\nCancelled.\n\nProcess terminated successfully.\n"));
    }
    m_bDone = true;
    emit finished();
}

void CProcessRunner::OnError(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || m_bDone)
        return;
    Append(QStringLiteral("Error creating process\n") + m_process.errorString() +
           QLatin1Char('\n'));
    m_bDone = true;
    emit finished();
}
