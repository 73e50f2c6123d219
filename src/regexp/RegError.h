// What the pattern engine has to tell the user: a message shown as "\"where\" : message"
// under the caption "RegExp error:". The engine only reports; callers decide how to show it.
#pragma once

#include <functional>
#include <string>

inline constexpr const char* kRegExpErrorCaption = "RegExp error:";

struct CRegError {
    std::string strWhere;   // rest of the pattern where the error was found, or "Brackets"
    std::string strMessage; // empty: no error

    bool IsSet() const { return !strMessage.empty(); }
    std::string Text() const { return "\"" + strWhere + "\" : " + strMessage; }
};

// Receives (text, caption) of an error message box.
using CRegReporter = std::function<void(const std::string& strText, const std::string& strCaption)>;

inline void ReportRegError(const CRegReporter& fnReport, const CRegError& error) {
    if (fnReport)
        fnReport(error.Text(), kRegExpErrorCaption);
}
