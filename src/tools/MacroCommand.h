// The Macro command of a text view: dialog 202 on the procedures of "macros.vbs", run with
// the view's document as "Doc", and the Edit and New commands on the user's copy of the file.
#pragma once

#include <QString>

#include <functional>

class CPlovView;
struct CScriptErrorInfo;

namespace Macros {

inline constexpr const char* kMacroFile = "macros.vbs";

// Opens a file as a text document (or activates its window) and returns its view.
extern std::function<CPlovView*(const QString& path)> s_fnOpenTextView;

// The command: the document remembers pView as its macro view, the dialog opens, and what it
// chose is done.
void RunMacroCommand(CPlovView* pView);

// The name of the last procedure run.
QString& LastMacro();

// "macros.vbs" opened for editing (the user's copy, made from the shipped file when there is
// none); null when it cannot be opened.
CPlovView* OpenMacroFile();
// Shows the script error and opens the macro file at its line and column.
void ShowScriptError(const CScriptErrorInfo& error);

} // namespace Macros
