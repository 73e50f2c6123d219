// The window side of the document's automation object: the macro's view, the main window,
// the document's path and the view's commands.
#pragma once

#include "common/Utf8.h"
#include "textview/DocAutomation.h"

#include <QPointer>

#include <functional>

struct CVbRuntime;
class CPlovDoc;
class CPlovView;
class QString;

class CViewAutomationHost : public IDocAutomationHost {
public:
    explicit CViewAutomationHost(CPlovView* pView);

    CTextEditModel* MacroView() override;
    bool IsVisible() override;
    void SetVisible(bool bVisible) override;
    std::string FilePath() override;
    void SetFilePath(const std::string& strPath) override;
    bool RunViewCommand(int nId) override;
    void ShowRegExpError(const std::string& strText, const std::string& strCaption) override;

    // Adds a path to the recent-file list.
    static std::function<void(const QString&)> s_fnAddRecent;

private:
    QPointer<CPlovView> m_pView;
    QPointer<CPlovDoc> m_pDoc;
};

// MsgBox and InputBox as the editor's dialogs, and the local clock. Script strings are bytes:
// the dialogs show and take them in the encoding of the macro's document.
void UseWindowRuntime(CVbRuntime& rt, ETextEncoding e = ETextEncoding::Windows1252);
