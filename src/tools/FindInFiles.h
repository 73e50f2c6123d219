// Find in files as the main window runs it: the dialog, the search into one of the output
// lists, Stop (Escape or the Edit menu), and the jump from a hit to its line.
#pragma once

#include "common/Utf8.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CDocument;
class CFindInFilesJob;
class CHistoryList;
class COutBarCtrl;
class QShortcut;
class QWidget;

struct CFindInFilesHost {
    CHistoryList* m_pSearchHistory = nullptr;
    CHistoryList* m_pRecentDirs = nullptr;
    COutBarCtrl* m_pOutBar = nullptr;
    std::function<void()> m_fnShowOutputBar;
    std::function<void(const QString&)> m_fnStatus;
    // The application's open-document function; nullptr when the file did not open.
    std::function<CDocument*(const QString&)> m_fnOpenDocument;
    // The active document, whose encoding the dialog takes; nullptr when there is none.
    std::function<CDocument*()> m_fnActiveDocument;
};

class CFindInFiles : public QObject {
    Q_OBJECT
public:
    // pWindow: the main window, where Escape stops a running search.
    CFindInFiles(CFindInFilesHost host, QWidget* pWindow);
    ~CFindInFiles() override;

    // The dialog, then the search when it closes with Find.
    void OnFindInFiles();
    // The search of the newest history entry in the newest recent directory; eFrom is the
    // encoding of the document the search came from (see FindInFilesEncoding).
    void StartSearch(int nOptions, const QString& fileTypes,
                     ETextEncoding eFrom = ETextEncoding::Windows1252);
    void Stop();
    bool IsRunning() const;
    CFindInFilesJob* Job() const;
    // Opens the file and puts the caret at the start of the line (1-based).
    void OpenHit(const QString& path, int nLine);

signals:
    void searchFinished(int nHits, bool bStopped);

private:
    CFindInFilesHost m_host;
    QWidget* m_pWindow;
    QShortcut* m_pEscape;
    QPointer<CFindInFilesJob> m_pJob;
};
