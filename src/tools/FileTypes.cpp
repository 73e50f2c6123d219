/*
 * Turns a typed type list into one lower-case string of comma-ended entries and tests file names
 * against it by plain substring search.
 */
#include "tools/FileTypes.h"

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string NormalizeFileTypes(std::string_view types) {
    std::string out = AsciiLower(types);
    for (char& c : out)
        if (c == ' ' || c == ';' || c == '\t')
            c = ',';
    out += ',';
    return out;
}

bool FileTypeMatches(std::string_view normalizedTypes, std::string_view fileName) {
    if (normalizedTypes == "*.*,")
        return true;
    const size_t nDot = fileName.rfind('.');
    // The key has both its dot and a closing comma, so "x.H" looks for ".h," and is not found
    // inside "*.hpp,".
    std::string key = ".";
    if (nDot != std::string_view::npos)
        key += AsciiLower(fileName.substr(nDot + 1));
    key += ',';
    return normalizedTypes.find(key) != std::string_view::npos;
}
