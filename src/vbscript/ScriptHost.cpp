/*
 * Puts a parser and an interpreter behind one object and turns their exceptions into a stored
 * error. A language must be set before AddCode will accept anything. Each AddCode call parses with
 * a fresh CVbParser and runs the result on the single interpreter that the host keeps for its
 * whole life. The stack budget and source name are held here as well as passed on, because parsing
 * and error reports use them too.
 */
#include "vbscript/ScriptHost.h"

#include "vbscript/Interpreter.h"
#include "vbscript/Parser.h"
#include "vbscript/VariantOps.h"

namespace {
std::string LineText(const std::string& strCode, int nLine) {
    size_t nStart = 0;
    for (int i = 1; i < nLine; ++i) {
        size_t n = strCode.find_first_of("\r\n", nStart);
        if (n == std::string::npos)
            return {};
        nStart = n + (strCode.compare(n, 2, "\r\n") == 0 ? 2 : 1);
    }
    size_t nEnd = strCode.find_first_of("\r\n", nStart);
    return strCode.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}
} // namespace

// m_nStackBudget is declared before m_pInterp, so it already has its default value when it is read
// here.
CScriptHost::CScriptHost() : m_pInterp(std::make_unique<CVbInterpreter>(m_nStackBudget)) {}

// Defined here because the header only forward-declares CVbInterpreter, and unique_ptr needs the
// complete type to delete it.
CScriptHost::~CScriptHost() = default;

bool CScriptHost::SetLanguage(const std::string& strLanguage) {
    if (VbLower(strLanguage) != "vbscript") {
        m_strLanguage.clear();
        return false;
    }
    m_strLanguage = "VBScript";
    return true;
}

bool CScriptHost::AddObject(const std::string& strName, std::shared_ptr<IDispatchObject> pObj,
                            bool bGlobalMembers) {
    if (strName.empty() || !pObj || m_pInterp->HasName(VbLower(strName)))
        return false;
    m_pInterp->AddObject(strName, std::move(pObj), bGlobalMembers);
    return true;
}

void CScriptHost::EndScript() {
    m_pInterp->ReleaseGlobals();
}

CVbRuntime& CScriptHost::Runtime() {
    return m_pInterp->Runtime();
}

void CScriptHost::SetInterruptFlag(const std::atomic<bool>* pFlag) {
    m_pInterp->SetInterruptFlag(pFlag);
}

void CScriptHost::SetPollHook(std::function<void()> fn) {
    m_pInterp->SetPollHook(std::move(fn));
}

void CScriptHost::SetStackBudget(size_t nBytes) {
    m_nStackBudget = nBytes;
    m_pInterp->SetStackBudget(nBytes);
}

void CScriptHost::SetSourceName(const std::string& strName) {
    m_strSourceName = strName;
    m_pInterp->SetSourceName(strName);
}

void CScriptHost::Fail(int nNumber, const std::string& strDescription) {
    m_error = CScriptErrorInfo();
    m_error.m_nNumber = nNumber;
    m_error.m_strDescription = strDescription;
    m_error.m_strSource = m_strSourceName + " VBScript runtime error";
}

bool CScriptHost::AddCode(const std::string& strCode) {
    // Cleared first, so that after a successful run Error() shows no trace of an earlier failure.
    m_error = CScriptErrorInfo();
    if (m_strLanguage.empty()) {
        Fail(vbeInvalidCall, "The script language has not been set");
        return false;
    }
    try {
        std::shared_ptr<CVbProgram> prog = CVbParser(m_nStackBudget).Parse(strCode);
        prog->m_strCode = strCode;
        m_pInterp->Run(std::move(prog));
        return true;
    } catch (CScriptError& e) {
        m_error.m_nNumber = e.m_nNumber;
        m_error.m_strDescription = e.m_strDescription;
        m_error.m_bCompile = e.m_bCompile;
        // A source set by the raiser wins; otherwise it is built from the host's name and the kind
        // of error.
        m_error.m_strSource = !e.m_strSource.empty()
                                  ? e.m_strSource
                                  : m_strSourceName + (e.m_bCompile ? " VBScript compilation error"
                                                                    : " VBScript runtime error");
        m_error.m_nLine = e.m_nLine;
        m_error.m_nColumn = e.m_nColumn;
        // The line number counts within m_pCode when that is set, so the text must be taken from
        // there.
        m_error.m_strText = LineText(e.m_pCode ? *e.m_pCode : strCode, e.m_nLine);
    } catch (std::bad_alloc&) {
        Fail(7, VbErrorText(7));
    }
    return false;
}

std::string VbFormatError(const std::string& strFile, const CScriptErrorInfo& error) {
    return strFile + "(" + std::to_string(error.m_nLine) + ", " +
           std::to_string(error.m_nColumn + 1) + ") " + error.m_strSource + ": " +
           error.m_strDescription;
}
