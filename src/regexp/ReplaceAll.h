// Stepping of a replace-all (and of counting or marking every match).
#pragma once

#include <string>
#include <string_view>

class CRegExp;

// Where the next search starts after the match [nPos, nPos + nLen) was replaced by nNewLen
// bytes (pass nNewLen = nLen when nothing is replaced): after the replacement, and one byte
// further after an empty match, which would otherwise be found again and again.
inline int NextSearchStart(int nPos, int nLen, int nNewLen) {
    return nPos + nNewLen + (nLen == 0 ? 1 : 0);
}

// Replaces every match of a compiled pattern in text, searching forward from 0, by the
// template expanded for that match (or taken as it is when bExpand is false). Returns the
// number of replacements.
int ReplaceAllMatches(CRegExp& regExp, std::string& text, std::string_view strTemplate,
                      bool bExpand = true);
