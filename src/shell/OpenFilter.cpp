/*
 * Turns dotted extension lists into wildcard patterns and joins them into one filter string, with
 * bars between each label and its pattern.
 */
#include "shell/OpenFilter.h"

std::string ExtensionPattern(std::string_view extensions) {
    std::string list(extensions);
    if (!list.empty())
        list.pop_back();
    std::string pattern;
    // For ".c.h." the list is now ".c.h"; the loop makes ";*.c;*.h" of it, and the leading
    // semicolon is cut afterwards.
    for (char ch : list) {
        if (ch == '.')
            pattern += ";*.";
        else
            pattern += ch;
    }
    if (!pattern.empty())
        pattern.erase(0, 1);
    return pattern;
}

std::string OpenFilterText(const std::vector<std::pair<std::string, std::string>>& syntaxes) {
    std::string text;
    for (const auto& [name, extensions] : syntaxes) {
        const std::string pattern = ExtensionPattern(extensions);
        text += name + " (" + pattern + ")| " + pattern + "|";
    }
    text += "Syntax Files (*.syn)| *.syn|Difference Files (*.zvd)| *.zvd|All Files (*.*)| *.*||";
    return text;
}
