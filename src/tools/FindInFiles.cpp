/*
 * Runs at most one find-in-files search at a time for the main window. The dialog leaves the text
 * and the directory in two histories, and StartSearch takes the newest entry of each, then builds
 * a job that writes to the chosen output list. The job's progress and end are passed on to the
 * host's status callback and to searchFinished. A finished job is kept until the next search or
 * the destructor deletes it. A hit activated in either output list comes back to OpenHit.
 */
#include "tools/FindInFiles.h"

#include "framework/AnsiText.h"
#include "framework/Document.h"
#include "framework/HistoryList.h"
#include "framework/MessageBox.h"
#include "framework/Unescape.h"
#include "regexp/RegExp.h"
#include "regexp/RegExpBox.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/FileTypes.h"
#include "tools/FindInFilesDlg.h"
#include "tools/FindInFilesJob.h"
#include "tools/OutBarCtrl.h"
#include "tools/OutputList.h"

#include <QFile>
#include <QShortcut>

CFindInFiles::CFindInFiles(CFindInFilesHost host, QWidget* pWindow)
    : QObject(pWindow), m_host(std::move(host)), m_pWindow(pWindow),
      m_pEscape(new QShortcut(QKeySequence(Qt::Key_Escape), pWindow)) {
    m_pEscape->setContext(Qt::WindowShortcut);
    // An enabled window shortcut takes the key, so Escape is claimed only while a search runs.
    m_pEscape->setEnabled(false);
    connect(m_pEscape, &QShortcut::activated, this, &CFindInFiles::Stop);
    for (int n : {0, 1})
        connect(m_host.m_pOutBar->OutputList(n), &COutputList::hitActivated, this,
                &CFindInFiles::OpenHit);
}

CFindInFiles::~CFindInFiles() {
    delete m_pJob;
}

CFindInFilesJob* CFindInFiles::Job() const {
    return m_pJob;
}

bool CFindInFiles::IsRunning() const {
    return m_pJob && m_pJob->IsRunning();
}

void CFindInFiles::OnFindInFiles() {
    CDocument* pActive = m_host.m_fnActiveDocument ? m_host.m_fnActiveDocument() : nullptr;
    auto* pText = qobject_cast<CPlovDoc*>(pActive);
    const ETextEncoding eFrom = pText ? pText->Core().Encoding() : ETextEncoding::Windows1252;
    CFindInFilesDlg dlg(*m_host.m_pSearchHistory, *m_host.m_pRecentDirs, m_pWindow, eFrom);
    if (dlg.exec() != QDialog::Accepted)
        return;
    StartSearch(dlg.Options(), dlg.FileTypes(), eFrom);
}

void CFindInFiles::StartSearch(int nOptions, const QString& fileTypes, ETextEncoding eFrom) {
    // The old job is stopped while it still exists, so its finished signal reaches the handler
    // below. m_pJob is a QPointer and reads null after the delete, also when one of the returns
    // below leaves without a new job.
    Stop();
    delete m_pJob;
    if (m_host.m_fnShowOutputBar)
        m_host.m_fnShowOutputBar();
    const QStringList& history = m_host.m_pSearchHistory->GetEntries();
    const QString typed = history.isEmpty() ? QString() : history.first();
    const ETextEncoding e = FindInFilesEncoding(typed, eFrom);
    const std::string what = Unescape(DocTextFromQString(typed, e));
    // A trial compile that reports a bad pattern before the output list is cleared, so the earlier
    // results stay. The job compiles its own pattern again.
    if (nOptions & REG_OPT_REGEXP) {
        CRegExp re;
        if (!re.Compile(what, RegExpMessageReporter()))
            return;
    }
    const bool bPane2 = nOptions & FIF_OPT_PANE2;
    COutputList* pList = m_host.m_pOutBar->OutputList(bPane2 ? 1 : 0);
    pList->Clear();
    m_host.m_pOutBar->SelectPane(bPane2 ? COutBarCtrl::paneList2 : COutBarCtrl::paneList1);
    const std::string searching = SearchingForLine(what);
    pList->AddMessage(DocTextToQString(searching.data(), qsizetype(searching.size()), e));
    // An empty text leaves only the heading line in the list; no job is made and searchFinished is
    // not emitted.
    if (what.empty())
        return;
    const QStringList& dirs = m_host.m_pRecentDirs->GetEntries();
    const std::string dir =
        QFile::encodeName(dirs.isEmpty() ? QString() : dirs.first()).toStdString();
    m_pJob = new CFindInFilesJob(what, nOptions, dir,
                                 NormalizeFileTypes(AnsiFromQString(fileTypes)), pList, this);
    connect(m_pJob, &CFindInFilesJob::progressChanged, this, [this](const QString& text) {
        if (m_host.m_fnStatus)
            m_host.m_fnStatus(text);
    });
    connect(m_pJob, &CFindInFilesJob::finished, this, [this](int nHits, bool bStopped) {
        m_pEscape->setEnabled(false);
        if (m_host.m_fnStatus)
            m_host.m_fnStatus(bStopped ? StoppedLine(nHits)
                                       : QString::fromStdString(OccurrencesLine(nHits)));
        emit searchFinished(nHits, bStopped);
    });
    // Enabled before the start; the finished handler above switches it off again for complete and
    // stopped searches alike.
    m_pEscape->setEnabled(true);
    m_pJob->Start();
}

void CFindInFiles::Stop() {
    if (m_pJob)
        m_pJob->Stop();
}

void CFindInFiles::OpenHit(const QString& path, int nLine) {
    CDocument* pDoc = m_host.m_fnOpenDocument ? m_host.m_fnOpenDocument(path) : nullptr;
    if (!pDoc) {
        ZMessageBox(QStringLiteral("Cannot open file %1").arg(path), QStringLiteral("Error"),
                    ZMB_OK | ZMB_ICONERROR);
        return;
    }
    auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
    auto* pText = qobject_cast<CPlovDoc*>(pDoc);
    if (!pView || !pText)
        return;
    const int nIndex = std::clamp(nLine - 1, 0, std::max(0, pText->Core().Lines() - 1));
    const int nPos = pText->Core().LineStart(nIndex);
    pView->SetSelection(nPos, nPos);
    pView->setFocus();
}
