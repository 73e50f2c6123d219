// The desktop entry that starts this copy of the editor: the shipped entry with the program's
// own path in Exec and its icon file in Icon.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// One argument of an Exec line, quoted where it holds a reserved character and with its
// backslashes written for the file; nullopt when it holds a control character, which an Exec
// line cannot carry.
std::optional<std::string> ExecArgument(std::string_view strArg);
// A string value with its backslashes escaped.
std::string DesktopString(std::string_view strValue);

// strShipped with Exec = the program and "%F", Icon = strIcon, and the categories of a
// development tool; nullopt when the program path cannot stand in an Exec line.
std::optional<std::string> UserDesktopEntry(std::string_view strShipped,
                                            std::string_view strProgram, std::string_view strIcon);
