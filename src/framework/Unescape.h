// The escape sequences a user types into a find text.
#pragma once

#include <string>
#include <string_view>

// One pass from left to right: "\\" becomes one backslash, "\n" a line feed, "\t" a tab; any
// other backslash stays as it is. So "\\n" is a backslash and an n, never a line feed.
std::string Unescape(std::string_view text);
