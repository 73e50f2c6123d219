// The filter text of the Open dialog, built from the loaded syntaxes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ".c.h." gives "*.c;*.h".
std::string ExtensionPattern(std::string_view extensions);

// One "Name (pattern)| pattern|" per syntax (name, extension list), then the syntax files,
// the difference files and all files, ending with "||".
std::string OpenFilterText(const std::vector<std::pair<std::string, std::string>>& syntaxes);

// Filter indices (from 1) of the three fixed entries after s syntaxes.
inline int SyntaxFilesFilter(int nSyntaxes) {
    return nSyntaxes + 1;
}
inline int AllFilesFilter(int nSyntaxes) {
    return nSyntaxes + 3;
}
inline int DifferenceFilesFilter(int nSyntaxes) {
    return nSyntaxes + 2;
}
