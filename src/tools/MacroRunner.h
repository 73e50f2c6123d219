// Runs macro code on the window thread without freezing the windows: every thousand or so
// statements the pending events are handled, so the editor repaints and Escape or "Stop macro"
// can raise the engine's interrupt flag. While a macro runs the main window does not close.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <string>

class CScriptHost;

class CMacroRunner : public QObject {
    Q_OBJECT
public:
    static CMacroRunner& Instance();

    bool IsRunning() const { return m_bRunning; }
    // Gives the code to the host; false when it failed (the host's Error() tells why) or when
    // a macro runs already.
    bool Run(CScriptHost& host, const std::string& strCode);
    // Ends the host's script as a run does, so that a Class_Terminate that loops can be stopped
    // too.
    void EndScript(CScriptHost& host);
    // The last run ended because it was stopped.
    bool WasStopped() const { return m_bStopped; }
    void Stop() { m_flag = true; }

    // Shows a text in the status bar.
    std::function<void(const QString&)> m_fnStatus;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    bool Guarded(CScriptHost& host, bool bRun, const std::function<bool()>& fn);
    void Poll();
    void Status(const QString& text) const;

    std::atomic<bool> m_flag{false};
    bool m_bRunning = false;
    bool m_bStopped = false;
    QElapsedTimer m_sincePoll;
};
