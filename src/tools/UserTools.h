// The user tools of the Tools menu: starting one (macros, save first, captured or detached),
// the one captured run that may be going on, and the Customize dialog.
#pragma once

#include "framework/ProfileSections.h"
#include "tools/ProcessRunner.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class CDocument;
class CToolOutput;
class QWidget;

struct CUserToolsHost {
    QWidget* m_pParent = nullptr;
    CToolOutput* m_pOutput = nullptr;
    std::function<CDocument*()> m_fnActiveDocument;
    // Brings the tool output page to the front and shows the output bar.
    std::function<void()> m_fnShowOutput;
};

class CUserTools : public QObject {
    Q_OBJECT
public:
    explicit CUserTools(CUserToolsHost host, QObject* pParent = nullptr);
    ~CUserTools() override;

    std::vector<CToolRecord> m_tools;

    void Load();
    // Tool i (command 11000 + i).
    void StartTool(int i);
    void OnCustomize();
    void Stop();
    bool IsRunning() const { return m_pRunner != nullptr; }
    CProcessRunner* Runner() const { return m_pRunner; }
    // "%s\tCtrl+%d" of tool i.
    QString MenuText(int i) const;
    // Before the editor closes: false when a running tool is to go on (the close is cancelled).
    bool CanClose();

    // Tests: starts a detached command or opens a document in place of the desktop.
    static std::function<void(const QString& program, const QString& args, const QString& dir)>
        s_fnStartDetached;

private:
    void RunCaptured(const QString& command, const QString& args, const QString& dir);
    void RunDetached(const QString& command, const QString& args, const QString& dir);

    CUserToolsHost m_host;
    QPointer<CProcessRunner> m_pRunner;
};
