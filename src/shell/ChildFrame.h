// The document window of a text document: the text frame with its placement memory, the
// shared maximize setting and the autosave timer of its document.
#pragma once

#include "textview/PlovFrame.h"

#include <QBasicTimer>

#include <functional>

class CChildFrame : public CPlovFrame {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* pParent = nullptr);

    void InitialUpdateFrame() override;
    bool AutoSaveTimerActive() const { return m_timer.isActive(); }
    int AutoSaveInterval() const { return m_nInterval; }
    // Writes the window entry of the document (placement, caret, top line) while
    // "RestoreLastWnds" is set; nothing before the view has taken its place.
    void RememberWindow();

    // The autosave period in ms for a number of minutes.
    static std::function<int(int nMinutes)> s_fnAutoSavePeriod;

protected:
    void changeEvent(QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void StartAutoSaveTimer();

    QBasicTimer m_timer;
    int m_nInterval = 0;
};
