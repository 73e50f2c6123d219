// One find in files in progress: the walk runs on a worker thread, and its lines reach the
// output list in batches, in the order the walk found them, from a timer on the window thread.
#pragma once

#include "tools/FileSearch.h"
#include "tools/OutputStore.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class COutputList;
class CRegExp;

class CFindInFilesJob : public QObject, public CFileSearchSink {
    Q_OBJECT
public:
    // Lines handed to the list in one timer tick at the most, so the window thread stays free.
    static constexpr size_t kLinesPerTick = 20000;
    static constexpr int kTickMs = 25;

    // pattern: compiled by the job itself when the options have the pattern bit.
    CFindInFilesJob(std::string what, int nOptions, std::string dir, std::string types,
                    COutputList* pTarget, QObject* pParent = nullptr);
    ~CFindInFilesJob() override;

    void Start();
    // Ends the walk, lists what it found so far and the line that says it was stopped.
    void Stop();
    bool IsRunning() const { return m_thread.joinable() && !m_bFinished; }
    bool IsFinished() const { return m_bFinished; }
    const CSearchProgress& Progress() const { return m_pSearch->Progress(); }
    COutputList* Target() const { return m_pTarget; }
    QString ProgressText() const;

signals:
    void progressChanged(const QString& text);
    void finished(int nHits, bool bStopped);

private:
    void OnHit(const std::string& path, int nLine, std::string_view text) override;
    void OnMessage(const std::string& text) override;
    void Tick();
    void Drain(size_t nMost);
    void Finish();

    std::string m_strDir;
    std::string m_strTypes;
    std::unique_ptr<CRegExp> m_pPattern;
    std::unique_ptr<CFileSearch> m_pSearch;
    QPointer<COutputList> m_pTarget;
    QTimer m_timer;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<COutputLine> m_pending; // guarded by m_mutex
    size_t m_nTaken = 0;                // of m_pending, already handed to the list
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDone{false};
    int m_nHits = 0;
    bool m_bFinished = false;
};

// The last line of a stopped search.
QString StoppedLine(int nHits);
