#pragma once
// The language's built-in functions and constants.

#include "vbscript/Variant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the built-ins need from the host and keep between calls.
struct CVbRuntime {
    // Answer of a message box (vbOK, vbYes ...); absent: vbOK.
    std::function<int(const std::string& strPrompt, int nButtons, const std::string& strTitle)>
        m_fnMsgBox;
    // Text typed into an input box; nullopt when cancelled; absent: cancelled.
    std::function<std::optional<std::string>(
        const std::string& strPrompt, const std::string& strTitle, const std::string& strDefault)>
        m_fnInputBox;
    // Local time as a date serial, with the fraction of the second that Timer shows (to the
    // millisecond); absent: Now, Date, Time and Timer raise error 5.
    std::function<double()> m_fnClock;
    // Eval (0), Execute (1) and ExecuteGlobal (2) of a text, done by the interpreter.
    std::function<CVariant(int nKind, const std::string& strText)> m_fnRunText;

    uint32_t m_nRndSeed = 0x50000;
    double m_dLastRnd = 0;
};

struct CVbBuiltin {
    const char* m_pszName;
    int m_nMinArgs;
    int m_nMaxArgs;
    CVariant (*m_pfn)(CVbRuntime& rt, const std::vector<CVariant>& vArgs);
};

// Looked up by lower-case name; nullptr when there is none.
const CVbBuiltin* VbFindBuiltin(const std::string& strLower);
const CVariant* VbFindConstant(const std::string& strLower);
CVariant VbCallBuiltin(const CVbBuiltin& fn, CVbRuntime& rt, const std::vector<CVariant>& vArgs);
