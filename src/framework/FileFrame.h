// The document window of a document that has a file: its autosave timer, its placement memory
// and its document's "AutoSave" key. Derived frames say where their first view stands.
#pragma once

#include "framework/SplitFrame.h"

#include <QBasicTimer>

#include <functional>

class CFileDocument;

class CFileFrame : public CSplitFrame {
    Q_OBJECT
public:
    explicit CFileFrame(QWidget* pParent = nullptr);

    CFileDocument* FileDocument() const;
    bool AutoSaveTimerActive() const { return m_timer.isActive(); }
    int AutoSaveInterval() const { return m_nInterval; }
    // Writes the window entry of the document (placement, caret, top line) while
    // "RestoreLastWnds" is set; nothing before the view has taken its place. The main window
    // calls it before it closes the documents.
    void RememberWindow();

    // The autosave period in ms for a number of minutes (tests shorten it).
    static std::function<int(int nMinutes)> s_fnAutoSavePeriod;

protected:
    // The placement remembered for the document; true when one was applied.
    bool RestoreWindowPlacement();
    // (Re)starts the timer with the period of "AutoSaveMins"; stops it at 0.
    void StartAutoSaveTimer();
    void timerEvent(QTimerEvent* pEvent) override;
    QString AutoSaveKeyOf(CDocument* pDoc) const override;

private:
    QBasicTimer m_timer;
    int m_nInterval = 0;
};
