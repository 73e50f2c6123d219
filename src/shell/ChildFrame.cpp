#include "shell/ChildFrame.h"

#include "framework/AppSettings.h"
#include "framework/Profile.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QEvent>
#include <QMdiArea>
#include <QTimerEvent>

std::function<int(int)> CChildFrame::s_fnAutoSavePeriod = [](int nMinutes) {
    return nMinutes * 60000;
};

namespace {

int AutoSaveMins() {
    return AppSettings().Get().m_nAutoSaveMins;
}

} // namespace

CChildFrame::CChildFrame(QWidget* pParent) : CPlovFrame(pParent) {
    connect(&AppSettings(), &CAppSettings::changed, this, [this](ESetting id) {
        if (id == ESetting::AutoSaveMins)
            StartAutoSaveTimer();
    });
}

void CChildFrame::InitialUpdateFrame() {
    auto* pDoc = qobject_cast<CPlovDoc*>(GetDocument());
    if (pDoc && AppSettings().Get().RestoreLastWnds() && !pDoc->GetPathName().isEmpty())
        RestorePlacement(this, QStringLiteral("AutoSave\\") + pDoc->AutoSaveKeyName(),
                         QStringLiteral("WndPos"));
    StartAutoSaveTimer();
    if (FrameShowCmd() == 1)
        showMaximized();
    else if (isMaximized())
        showNormal();
    else
        show();
    // The view takes its remembered caret and top line once the window is laid out.
    InitialUpdateViewWhenShown();
}

void CChildFrame::StartAutoSaveTimer() {
    const int nMins = AutoSaveMins();
    if (nMins <= 0) {
        m_timer.stop();
        return;
    }
    m_nInterval = s_fnAutoSavePeriod(nMins);
    m_timer.start(m_nInterval, this);
}

void CChildFrame::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_timer.timerId()) {
        CPlovFrame::timerEvent(pEvent);
        return;
    }
    if (auto* pDoc = qobject_cast<CPlovDoc*>(GetDocument()))
        pDoc->WriteAutoSave();
}

void CChildFrame::changeEvent(QEvent* pEvent) {
    CPlovFrame::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange || !isVisible() || isMinimized())
        return;
    // The area restores the window it leaves when another one becomes active: only the
    // user's own maximize or restore of the active window counts.
    if (mdiArea() && mdiArea()->activeSubWindow() != this)
        return;
    SetFrameShowCmd(isMaximized() ? 1 : 0);
}

void CChildFrame::RememberWindow() {
    auto* pDoc = qobject_cast<CPlovDoc*>(GetDocument());
    CPlovView* pView = TextView(0);
    if (IsViewReady() && pDoc && pView && AppSettings().Get().RestoreLastWnds())
        pDoc->RememberWindow(this, pView->m_nCaret, pView->m_nTopLine);
}
