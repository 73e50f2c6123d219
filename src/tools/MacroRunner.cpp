/*
 * Runs script code on the calling thread while keeping the windows alive. Run() and EndScript()
 * both go through Guarded(), which lends the host the interrupt flag and the poll hook, installs
 * an application-wide event filter and takes all of it back afterwards. Poll() lets events in, and
 * the filter turns Escape into Stop(), which sets the flag.
 */
#include "tools/MacroRunner.h"

#include "vbscript/ScriptError.h"
#include "vbscript/ScriptHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace {
constexpr int kPollMs = 40;   // longest stretch without handling events
constexpr int kEventsMs = 20; // time given to the events each time
} // namespace

CMacroRunner& CMacroRunner::Instance() {
    static CMacroRunner s_runner;
    return s_runner;
}

void CMacroRunner::Status(const QString& text) const {
    if (m_fnStatus)
        m_fnStatus(text);
}

bool CMacroRunner::Run(CScriptHost& host, const std::string& strCode) {
    return Guarded(host, true, [&] { return host.AddCode(strCode); });
}

void CMacroRunner::EndScript(CScriptHost& host) {
    Guarded(host, false, [&] {
        host.EndScript();
        return true;
    });
}

// bRun: a macro run, shown in the status bar and remembered as stopped or not.
bool CMacroRunner::Guarded(CScriptHost& host, bool bRun, const std::function<bool()>& fn) {
    // Events handled by Poll() can lead back here during a run; a second run is refused.
    if (m_bRunning)
        return false;
    // Clears a stop request left from earlier, which would otherwise interrupt the new script.
    m_flag = false;
    m_bRunning = true;
    host.SetInterruptFlag(&m_flag);
    host.SetPollHook([this] { Poll(); });
    qApp->installEventFilter(this);
    if (bRun)
        Status(QStringLiteral("Running a macro - Escape stops it"));
    m_sincePoll.start();
    const bool bOk = fn();
    qApp->removeEventFilter(this);
    host.SetPollHook({});
    host.SetInterruptFlag(nullptr);
    m_bRunning = false;
    if (bRun) {
        // Set for macro runs only, so EndScript() leaves the result of the last run in place.
        m_bStopped = !bOk && host.Error().m_nNumber == vbeInterrupted;
        Status(m_bStopped ? QStringLiteral("Macro stopped") : QString());
    }
    return bOk;
}

void CMacroRunner::Poll() {
    if (m_sincePoll.elapsed() < kPollMs)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents, kEventsMs);
    // Restarted after the events, so their handling time does not count towards the script's next
    // 40 ms.
    m_sincePoll.start();
}

bool CMacroRunner::eventFilter(QObject* pObj, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape &&
        !QApplication::activeModalWidget()) {
        Stop();
        return true;
    }
    if (pEvent->type() == QEvent::Close && qobject_cast<QMainWindow*>(pObj)) {
        pEvent->ignore();
        return true;
    }
    return QObject::eventFilter(pObj, pEvent);
}
