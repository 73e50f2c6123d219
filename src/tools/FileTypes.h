// The file-type list of find in files ("*.cpp;*.h") and the test of a file name against it.
#pragma once

#include <string>
#include <string_view>

// Lower case; every space, ";" and tab becomes ","; a "," is appended ("*.cpp;*.h" gives
// "*.cpp,*.h,").
std::string NormalizeFileTypes(std::string_view types);

// A normalised list takes every file when it is "*.*,"; otherwise a file whose name ends in
// "." + extension (the part after the last ".") is taken when the list holds "." + the
// lower-case extension + ","; a name without "." only by a type ending in ".".
bool FileTypeMatches(std::string_view normalizedTypes, std::string_view fileName);

// ASCII letters lowered; other bytes kept (names are bytes of any encoding).
std::string AsciiLower(std::string_view text);
