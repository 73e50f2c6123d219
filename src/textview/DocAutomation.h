// The automation object of a text document: what a macro calls as "Doc". Selection and caret
// members act on the macro's view; every change goes through that view's edits, so Undo takes
// it back. What needs the window system (the main window, the path, the view's clipboard and
// edit commands) is asked of the host.
#pragma once

#include "vbscript/DispatchTable.h"

#include <string>

class CTextEditModel;
class CPlovDocCore;

class IDocAutomationHost {
public:
    virtual ~IDocAutomationHost() = default;
    // The view the macro was started from; null once it is gone.
    virtual CTextEditModel* MacroView() = 0;
    virtual bool IsVisible() = 0;
    virtual void SetVisible(bool bVisible) = 0;
    virtual std::string FilePath() = 0;
    virtual void SetFilePath(const std::string& strPath) = 0;
    // Runs a command of the view (Copy, Paste, Tabify, Indent ...); false when the view has
    // no such command.
    virtual bool RunViewCommand(int nId) = 0;
    // The pattern engine's message about a pattern that did not compile.
    virtual void ShowRegExpError(const std::string& strText, const std::string& strCaption) = 0;
};

// Error codes raised to scripts.
enum EDocAutomationError {
    daeNegativeLine = 23, // "A negative line number?"
    daeBadRegExp = 24,    // "Bad regExp syntax!"
    daeBadArgument = 25,  // "Bad input argument!"
};

class CPlovDocAutomation : public CDispatchTable {
public:
    explicit CPlovDocAutomation(IDocAutomationHost& host);

    // The position that movement code nCode gives when applied to nPos (codes >= 0 are
    // absolute positions) in a text of nLen bytes.
    static int ApplyMove(const char* pText, int nLen, int nCode, int nPos);

private:
    void AddProperties();
    void AddPositionMembers();
    void AddSelectionMembers();
    void AddEditMembers();
    void AddSearchMembers();

    CTextEditModel& View() const;
    CPlovDocCore& Doc() const;
    void ReplaceSel(const std::string& strText) const;
    void PlaceCaret(int nAnchor, int nCaret) const;
    void ChangeCase(int nKind) const;
    int Find(const std::string& strWhat, int nOptions) const;
    int RegularFind(const std::string& strPattern, int nOptions) const;
    void ReplaceAll(const std::string& strWhat, const std::string& strWith, int nOptions,
                    bool bRegular) const;
    void ViewCommand(int nId, const char* pszName) const;

    IDocAutomationHost& m_host;
};
