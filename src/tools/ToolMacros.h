// The macros of a user tool's arguments and initial folder, and the quoting that keeps each
// value one shell word.
#pragma once

#include <string>
#include <string_view>

struct CToolMacroValues {
    std::string m_strFilePath; // "$FP": the active document's path, empty when never saved
    std::string m_strCurDir;   // "$CD"
};

// "$FD": everything before the last '/' or '\\'; the whole path when it has neither.
std::string ToolFileDir(std::string_view path);

// value as one word of /bin/sh: in single quotes, an embedded ' as '\''.
std::string ShellQuote(std::string_view value);

// Arguments for a shell command line, in one pass from left to right, so that a value is never
// read again as a macro. Outside quotes a value is single-quoted; inside the user's own double
// or single quotes it is escaped for that quoting, so it stays one word either way.
std::string ExpandToolArgs(std::string_view args, const CToolMacroValues& values);

// The initial folder is a path, not shell text: "$FD" is put in as it is.
std::string ExpandToolDir(std::string_view dir, const CToolMacroValues& values);

// The command line of a captured or detached run: command, one space, arguments.
std::string ToolCommandLine(std::string_view command, std::string_view args);

// True when the arguments or the folder use a macro, so the tool needs a document.
bool ToolUsesMacros(std::string_view args, std::string_view dir);

// Trims spaces, tabs and line ends at both ends.
std::string TrimTool(std::string_view s);
