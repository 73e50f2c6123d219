// The application object: start and exit, settings, histories, the document types, the
// opening of files by name and the application's commands.
#pragma once

#include "framework/App.h"
#include "framework/AppSettings.h"
#include "framework/HistoryList.h"
#include "shell/CommandLine.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CDocTemplate;
class CDocument;
class CInstanceChannel;
class CMainFrame;
class CView;

class CZandrelApp : public CApplication {
    Q_OBJECT
public:
    CZandrelApp(int& argc, char** argv);
    ~CZandrelApp() override;

    static CZandrelApp* Instance();
    bool InitInstance() override;
    int ExitInstance() override;
    CMainFrame* MainFrame() const;

    // ---- opening (the one road by which a file is opened by name)
    CDocument* OpenDocumentFile(const QString& path);
    // A file named on the command line: a name that does not exist yet in a folder that does
    // becomes a new document saved there.
    CDocument* OpenCommandLineFile(const QString& path);
    CView* OpenFileView(const QString& path);
    CDocument* FindOpenDocument(const QString& path);
    CDocument* OpenAsText(const QString& path);
    CDocument* OpenAsBinary(const QString& path);
    bool OpenSyntaxFile(const QString& path);
    bool OpenDifferenceFile(const QString& path);
    // Starts zvd from the program directory, detached.
    bool StartDifferenceTool(const QStringList& args);
    void OnFileOpen();
    // Where the file dialogs start: the active document's folder, else the last one used.
    QString StartFolder() const;
    void OnFileSaveAll();
    void OpenRecentFile(int nIndex);
    void AddToRecentFileList(const QString& path);
    // The texts "&1 path" ... of the recent-file entries.
    QStringList RecentFileMenuTexts() const;

    CDocTemplate* m_pTextTemplate = nullptr;
    CDocTemplate* m_pBinaryTemplate = nullptr;
    CHistoryList m_searchHistory;
    CHistoryList m_hexSearchHistory;
    CHistoryList m_recentDirs;
    QStringList m_recentFiles;
    int m_nLastType = -1;
    int m_nOpenFilter = 0;
    bool m_bUninstall = false;
    CCommandLineInfo m_cmdInfo;

    // Starts a program detached (an empty folder: the current one); tests record the starts.
    static std::function<bool(const QString& program, const QStringList& args, const QString& dir)>
        s_fnStartDetached;
    // The syntax editor on syntax i; true when it was closed with OK. Unset while the editor
    // does not exist, and syntax files then open as binary documents.
    static std::function<bool(int nSyntax)> s_fnEditSyntax;

signals:
    void recentFilesChanged();

private:
    bool StartUp();
    void CreateDocTemplates();
    CDocument* OpenWithTemplate(CDocTemplate* pTemplate, const QString& path);
    void RegisterCommands();
    void LoadSyntaxFiles();
    void ReopenLastDocuments();
    void ReopenUnsavedWork();
    void ReopenEntries(bool bUnsavedOnly);
    void ReopenUntitled(const QString& title, const QString& copy);
    void DeleteStrayCopies(const std::vector<std::string>& named);
    bool ProcessShellCommand();
    void ShowMainWindow();
    void OnChannelMessage(const QString& text);
    void RaiseMainWindow();
    void OnUninstall();
    void PrintFromCommandLine();
    void Uninstall();
    void SaveOnExit();

    QDateTime m_started;
    std::vector<std::pair<std::string, std::string>> m_lastRun; // "AutoSave" names, their copies
    CInstanceChannel* m_pChannel = nullptr;
    bool m_bSettingsRead = false;
    int m_nExitCode = 0;
    QString m_strLastFolder;
    QStringList m_args;
};
