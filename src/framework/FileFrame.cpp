/*
 * Runs the autosave timer of a document window, and saves and restores the window's placement
 * through the document's AutoSave key. Activation or a change of the AutoSaveMins setting starts
 * the timer, and each tick asks the document to write its copy. A frame without a file document
 * ignores the tick.
 */
#include "framework/FileFrame.h"

#include "framework/AppSettings.h"
#include "framework/FileDocument.h"
#include "framework/Profile.h"

#include <QTimerEvent>

// Two minutes give 120000 ms. A replacement takes effect at the next start of the timer.
std::function<int(int)> CFileFrame::s_fnAutoSavePeriod = [](int nMinutes) {
    return nMinutes * 60000;
};

CFileFrame::CFileFrame(QWidget* pParent) : CSplitFrame(pParent) {
    // Activation starts a timer that is not running; it does not put off the next tick.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (!m_timer.isActive())
            StartAutoSaveTimer();
    });
    connect(&AppSettings(), &CAppSettings::changed, this, [this](ESetting id) {
        if (id == ESetting::AutoSaveMins)
            StartAutoSaveTimer();
    });
}

CFileDocument* CFileFrame::FileDocument() const {
    return qobject_cast<CFileDocument*>(GetDocument());
}

void CFileFrame::StartAutoSaveTimer() {
    const int nMins = AppSettings().Get().m_nAutoSaveMins;
    if (nMins <= 0) {
        // m_nInterval keeps its last value here, so only AutoSaveTimerActive tells whether the
        // timer runs.
        m_timer.stop();
        return;
    }
    m_nInterval = s_fnAutoSavePeriod(nMins);
    // Starting a running timer restarts it, so a changed period counts in full from now.
    m_timer.start(m_nInterval, this);
}

void CFileFrame::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_timer.timerId()) {
        // Timers with other ids belong to the base classes and must reach them.
        CSplitFrame::timerEvent(pEvent);
        return;
    }
    if (CFileDocument* pDoc = FileDocument())
        pDoc->WriteAutoSave();
}

bool CFileFrame::RestoreWindowPlacement() {
    CFileDocument* pDoc = FileDocument();
    return pDoc && AppSettings().Get().RestoreLastWnds() &&
           RestorePlacement(this, QStringLiteral("AutoSave\\") + pDoc->AutoSaveKeyName(),
                            QStringLiteral("WndPos"));
}

void CFileFrame::RememberWindow() {
    CFileDocument* pDoc = FileDocument();
    CView* pFirst = RowView(0);
    int nCaret = 0, nTop = 0;
    // GetPosition comes last, as it needs a view; when it returns false, nothing is written.
    if (IsViewReady() && pDoc && pFirst && AppSettings().Get().RestoreLastWnds() &&
        pFirst->GetPosition(nCaret, nTop))
        pDoc->RememberWindow(this, nCaret, nTop);
}

QString CFileFrame::AutoSaveKeyOf(CDocument* pDoc) const {
    auto* pFile = qobject_cast<CFileDocument*>(pDoc);
    return pFile ? pFile->AutoSaveKeyName() : QString();
}
