// The plain (non-pattern) search of the find commands, find in files and word completion.
#pragma once

#include <string_view>

// Offset of the first occurrence of strWhat from nPos, stepping towards the end with option
// bit 1 (else towards the start); bit 2 compares exactly (else A-Z equal a-z); bit 4 wants
// whole words. -1 when there is none. The const char* form takes a NUL-terminated text.
int FindText(std::string_view text, std::string_view strWhat, int nPos, int nOptions);
int FindText(const char* pszText, std::string_view strWhat, int nPos, int nOptions);

// The same search with its switches spelled out; the pattern search uses it for literals.
int FindPlain(std::string_view text, std::string_view strWhat, int nPos, bool bForward,
              bool bMatchCase, bool bWholeWord);
