/*
 * Writes and reads the names list as lines of three words, and gets the program's bare name out of
 * a script's first line. That bare name is what CSyntaxList compares with the interpreter entries
 * read here.
 */
#include "syntax/SyntaxNames.h"

#include <cctype>
#include <sstream>

std::string FormatSyntaxNames(const std::string& syntaxName, const CSynFileNames& names) {
    std::string text;
    for (const std::string& n : names.m_names)
        text += syntaxName + " name " + n + "\n";
    for (const std::string& i : names.m_interpreters)
        text += syntaxName + " interpreter " + i + "\n";
    return text;
}

std::vector<CSyntaxNameEntry> ParseSyntaxNames(std::string_view text) {
    std::vector<CSyntaxNameEntry> entries;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        CSyntaxNameEntry e;
        std::string kind;
        // Reading by words also drops a carriage return at the line's end; a line with fewer than
        // three words or another kind is passed over.
        if (!(words >> e.m_strSyntax >> kind >> e.m_strValue) ||
            (kind != "name" && kind != "interpreter"))
            continue;
        e.m_bInterpreter = kind == "interpreter";
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string ShebangInterpreter(std::string_view line) {
    if (line.substr(0, 2) != "#!")
        return {};
    std::istringstream words{std::string(line.substr(2))};
    std::string word;
    if (!(words >> word))
        return {};
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // word.
    word = word.substr(word.find_last_of('/') + 1);
    // "env" runs the program named after its own options and settings.
    if (word == "env") {
        do {
            if (!(words >> word))
                return {};
        } while (word[0] == '-' || word.find('=') != std::string::npos);
        word = word.substr(word.find_last_of('/') + 1);
    }
    // perl5.36 loses 6, 3, the dot and 5 in turn and leaves perl; a name made of digits alone ends
    // up empty.
    while (!word.empty() &&
           (std::isdigit(static_cast<unsigned char>(word.back())) || word.back() == '.'))
        word.pop_back();
    return word;
}
