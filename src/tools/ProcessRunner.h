// One captured run of a user tool: /bin/sh -c with the command line, in a process group of its
// own, standard output and error merged, nothing on standard input. The output reaches the tool
// output pane in batches as it arrives; the window stays usable throughout.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>

class CToolOutput;

class CProcessRunner : public QObject {
    Q_OBJECT
public:
    CProcessRunner(const QString& commandLine, const QString& initDir, CToolOutput* pOutput,
                   QObject* pParent = nullptr);
    ~CProcessRunner() override;

    // Starts the child; false (with the reason in the pane) when it cannot start.
    bool Run();
    // Ends the whole group: SIGTERM, then SIGKILL after two seconds.
    void Cancel();
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Cancels and waits until the group has ended (closing the editor).
    void StopAndWait();
    // The child's process group (its pid), 0 before the start.
    qint64 GroupId() const { return m_nGroup; }

    // The pane keeps the newest this many characters.
    static constexpr qsizetype kKeepChars = 16 * 1024 * 1024;
    static constexpr int kFlushMs = 50;
    static constexpr qsizetype kFlushBytes = 1 << 20;

signals:
    // The run is over (ended, failed or cancelled); the runner may be deleted.
    void finished();

private:
    void OnReadyRead();
    void Flush();
    void OnFinished();
    void OnError(QProcess::ProcessError error);
    void KillGroup(int nSignal);
    void Append(const QString& text);

    QProcess m_process;
    QString m_strCommandLine;
    QString m_strInitDir;
    CToolOutput* m_pOutput;
    QByteArray m_pending;
    QTimer m_flushTimer;
    QTimer m_killTimer;
    qint64 m_nGroup = 0;
    bool m_bCancelled = false;
    bool m_bDone = false;
};
