/*
 * Carries one search from a worker thread to an output list on the window thread. The worker calls
 * OnHit and OnMessage, which queue lines under m_mutex, and a timer moves them to the list in
 * batches. Finish is reached either from the tick that finds the worker done and the queue empty,
 * or from Stop; it joins the thread, adds the closing line and emits finished once.
 */
#include "tools/FindInFilesJob.h"

#include "regexp/RegExp.h"
#include "tools/OutputList.h"

QString StoppedLine(int nHits) {
    return QStringLiteral("Search stopped: %1 found so far").arg(nHits);
}

CFindInFilesJob::CFindInFilesJob(std::string what, int nOptions, std::string dir, std::string types,
                                 COutputList* pTarget, QObject* pParent)
    : QObject(pParent), m_strDir(std::move(dir)), m_strTypes(std::move(types)), m_pTarget(pTarget) {
    if (nOptions & REG_OPT_REGEXP) {
        m_pPattern = std::make_unique<CRegExp>();
        m_pPattern->m_bMatchCase = false;
        m_pPattern->Compile(what);
    }
    // The text is moved away here, so the pattern has to be compiled before. The search keeps a
    // plain pointer to the pattern, which m_pPattern owns and, being declared earlier, outlives
    // it.
    m_pSearch = std::make_unique<CFileSearch>(std::move(what), nOptions, m_pPattern.get(), *this);
    m_pSearch->SetStopFlag(&m_bStop);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CFindInFilesJob::Tick);
}

CFindInFilesJob::~CFindInFilesJob() {
    // Raised before the join so that the walk ends early. The join must happen here because the
    // thread uses the members of this object.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// To be called once per job: assigning to a std::thread that is still joinable terminates the
// program.
void CFindInFilesJob::Start() {
    m_thread = std::thread([this] {
        m_nHits = m_pSearch->SearchFiles(m_strDir, m_strTypes);
        // Stored last, so a tick that sees the flag knows that the worker queues no more lines.
        m_bDone.store(true, std::memory_order_release);
    });
    m_timer.start();
}

void CFindInFilesJob::Stop() {
    if (m_bFinished || !m_thread.joinable())
        return;
    m_bStop = true;
    Finish();
}

QString CFindInFilesJob::ProgressText() const {
    const CSearchProgress& p = Progress();
    return QStringLiteral("Searching: %1 folders, %2 files, %3 hits")
        .arg(p.m_nFolders.load())
        .arg(p.m_nFiles.load())
        .arg(p.m_nHits.load());
}

// ---- worker thread

void CFindInFilesJob::OnHit(const std::string& path, int nLine, std::string_view text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({nLine, path, std::string(text)});
}

void CFindInFilesJob::OnMessage(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Line number -1 marks a message, whose text takes the place of the path.
    m_pending.push_back({-1, text, {}});
}

// ---- window thread

void CFindInFilesJob::Drain(size_t nMost) {
    std::vector<COutputLine> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t nEnd = std::min(m_pending.size(), m_nTaken + nMost);
        batch.reserve(nEnd - m_nTaken);
        for (size_t i = m_nTaken; i < nEnd; ++i)
            batch.push_back(std::move(m_pending[i]));
        m_nTaken = nEnd;
        // Taken lines stay in the vector until all are taken, so no remaining line has to be
        // shifted. With 45000 lines waiting and 20000 per tick, m_nTaken goes to 20000, then
        // 40000, then back to 0 with the vector cleared.
        if (m_nTaken == m_pending.size()) {
            m_pending.clear();
            m_nTaken = 0;
        }
    }
    // Done after the lock is released, so the worker can go on queueing while the list takes the
    // batch.
    if (m_pTarget)
        m_pTarget->AddLines(batch);
}

void CFindInFilesJob::Tick() {
    // Read before the drain: when it is already true nothing can be added any more, so a queue
    // found empty below is really the end. Otherwise further ticks take the rest.
    const bool bDone = m_bDone.load(std::memory_order_acquire);
    Drain(kLinesPerTick);
    emit progressChanged(ProgressText());
    if (!bDone)
        return;
    bool bEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bEmpty = m_pending.empty();
    }
    if (bEmpty)
        Finish();
}

void CFindInFilesJob::Finish() {
    if (m_bFinished)
        return;
    m_timer.stop();
    // After the join the worker can no longer write, so m_nHits and the stopped state are read
    // without a lock.
    if (m_thread.joinable())
        m_thread.join();
    // Set before the list and the slots are called, so a Stop() from one of them returns at once
    // and finished is not emitted twice.
    m_bFinished = true;
    Drain(size_t(-1));
    const bool bStopped = m_pSearch->WasStopped();
    if (m_pTarget) {
        if (bStopped)
            m_pTarget->AddMessage(StoppedLine(m_nHits));
        else
            m_pTarget->AddMessage(QString::fromStdString(OccurrencesLine(m_nHits)));
    }
    emit finished(m_nHits, bStopped);
}
