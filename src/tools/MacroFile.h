// The macro file: its procedures with their descriptions, the code given to the script host,
// and the text of a new procedure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CMacroProc {
    std::string m_strName;
    std::string m_strDescription; // comment lines after the Sub line, each ended by CR LF
};

struct CMacroFile {
    std::vector<CMacroProc> m_vProcs;
    // LF and the line for every line of the file: line n of the file is line n + 1 here.
    std::string m_strCode;
};

// Reads the file's text (lines end with CR LF or LF). A procedure is a line that starts,
// after blanks, with "Sub " (so written); functions and lower-case "sub" are code only.
CMacroFile ParseMacroFile(std::string_view text);

// Index of the entry that begins with strName (exact case), 0 when there is none.
int MacroIndexOf(const std::vector<CMacroProc>& vProcs, std::string_view strName);

// The two parts of a new procedure: what goes before the caret and what after it.
struct CNewMacroText {
    std::string m_strHead;
    std::string m_strTail;
};
CNewMacroText NewMacroText(std::string_view strName, std::string_view strDescription);

// The line of the file (from 0) that holds a script error reported on line nCodeLine of the
// code (from 1), never below 0.
inline int MacroFileLine(int nCodeLine) {
    return nCodeLine >= 2 ? nCodeLine - 2 : 0;
}
