// The application object base and the program directory.
#pragma once

#include "framework/CmdUI.h"

#include <QApplication>
#include <QList>
#include <QString>

#include <memory>

class CDocTemplate;
class CMdiMainFrame;

// The folder of the running executable with symbolic links resolved; $ZANDREL_PROGRAM_DIR
// replaces it when set (tests).
QString ProgramDir();

class CApplication : public QApplication, public CCmdTarget {
    Q_OBJECT
public:
    CApplication(int& argc, char** argv);
    ~CApplication() override;

    static CApplication* Instance();

    // Start: true when the message loop is to run.
    virtual bool InitInstance() { return true; }
    // After the message loop; its result is the exit code.
    virtual int ExitInstance() { return 0; }
    // InitInstance, the message loop, ExitInstance.
    int Run();

    const QString& GetAppDir() const { return m_strAppDir; }
    CMdiMainFrame* GetMainWnd() const { return m_pMainWnd; }
    void SetMainWnd(CMdiMainFrame* pWnd) { m_pMainWnd = pWnd; }

    void AddDocTemplate(CDocTemplate* pTemplate); // takes ownership
    const QList<CDocTemplate*>& GetDocTemplates() const { return m_templates; }

protected:
    QString m_strAppDir;
    CMdiMainFrame* m_pMainWnd = nullptr;

private:
    QList<CDocTemplate*> m_templates;
};

// Text in the first pane of the main window's status bar, when there is a main window.
void ShowStatusText(const QString& text);
