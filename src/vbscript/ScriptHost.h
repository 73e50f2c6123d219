#pragma once
// The script host: choose the language, add named objects, add code, read the last error.

#include "vbscript/Builtins.h"
#include "vbscript/Dispatch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class CVbInterpreter;

struct CScriptErrorInfo {
    int m_nNumber = 0;
    std::string m_strDescription;
    std::string
        m_strSource;       // "... VBScript runtime error", "... compilation error" or the raiser's
    std::string m_strText; // source text of the failing line
    int m_nLine = 0;       // 1-based within the code given to AddCode
    int m_nColumn = 0;     // 0-based
    bool m_bCompile = false;
};

class CScriptHost {
public:
    CScriptHost();
    ~CScriptHost();
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;

    // Only "VBScript" is known; anything else is refused and leaves the language unset.
    bool SetLanguage(const std::string& strLanguage);
    const std::string& Language() const { return m_strLanguage; }

    // With bGlobalMembers the object's members can also be called without its name.
    // Refused for an empty name or one already in use.
    bool AddObject(const std::string& strName, std::shared_ptr<IDispatchObject> pObj,
                   bool bGlobalMembers);

    // Declares the code's procedures and runs its top-level statements. On failure the
    // error is kept for Error(); procedures of code that did not compile are not added.
    bool AddCode(const std::string& strCode);
    const CScriptErrorInfo& Error() const { return m_error; }
    // The script has ended: its globals let go of their objects, whose Class_Terminate runs
    // now rather than when the host goes.
    void EndScript();

    // Hooks of MsgBox, InputBox and the clock.
    CVbRuntime& Runtime();
    // Polled between statements; when it becomes true the script ends with an error.
    void SetInterruptFlag(const std::atomic<bool>* pFlag);
    // Called every thousand or so statements while a script runs: the window system's chance to
    // handle its events (and to raise the interrupt flag) during a long script.
    void SetPollHook(std::function<void()> fn);
    // The name that stands before "VBScript runtime error" in error sources.
    void SetSourceName(const std::string& strName);
    // Stack that parsing and running may use before "Out of stack space".
    void SetStackBudget(size_t nBytes);

private:
    void Fail(int nNumber, const std::string& strDescription);

    std::string m_strLanguage;
    std::string m_strSourceName = "Zandrel";
    size_t m_nStackBudget = 2 * 1024 * 1024; // well inside a default 8 MB thread stack
    std::unique_ptr<CVbInterpreter> m_pInterp;
    CScriptErrorInfo m_error;
};

// "FILE(line, column) SOURCE: description", the one-line form of an error (column 1-based).
std::string VbFormatError(const std::string& strFile, const CScriptErrorInfo& error);
