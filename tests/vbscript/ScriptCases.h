#pragma once
// The table of scripts with their expected output, read from cases/*.vbs.txt.

#include "vbscript/ScriptHost.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct CScriptCase {
    std::string m_strFile;
    std::string m_strName;
    bool m_bEngineOnly = false;
    std::string m_strScript;
    std::vector<std::string> m_vOutput;
    bool m_bError = false;
    int m_nErrorNumber = 0;
    std::string m_strErrorTail; // "(line, column) source: description"
};

std::vector<CScriptCase> LoadScriptCases();

inline void PrintTo(const CScriptCase& c, std::ostream* os) {
    *os << c.m_strFile << ": " << c.m_strName;
}

// A host as the tests see it: WScript.Echo, a Doc object with global members, answered
// dialogs and a fixed clock. Output lines collect in m_vOutput.
struct CTestHost {
    CTestHost();
    CScriptHost m_host;
    std::vector<std::string> m_vOutput;
};
