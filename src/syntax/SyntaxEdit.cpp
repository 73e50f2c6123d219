/*
 * Converts extension lists between their stored form and the form the editor shows, makes
 * sequences readable, and judges what was typed. CheckSyntax normalises the extensions with
 * FieldToExtensions before testing them, so it measures the stored form. The checks return a
 * result code and change nothing; the first problem found is the one reported.
 */
#include "syntax/SyntaxEdit.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || IsAsciiDigit(static_cast<unsigned char>(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
    });
}

} // namespace

std::string ExtensionsToField(std::string_view stored) {
    std::string s(stored);
    std::replace(s.begin(), s.end(), '.', ',');
    // Fewer than two characters leave no extension between the separators; otherwise the outer two
    // go, so ",cpp,c," becomes "cpp,c".
    if (s.size() < 2)
        return {};
    return s.substr(1, s.size() - 2);
}

std::string FieldToExtensions(std::string_view field) {
    // The leading dot lets s.back() be used from the start and absorbs leading separators: ";CPP,
    // h" becomes ".cpp.h.".
    std::string s = ".";
    for (char ch : field) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            continue;
        if (c == ',' || c == ';')
            c = '.';
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c == '.' && s.back() == '.')
            continue;
        s.push_back(char(c));
    }
    if (s.back() != '.')
        s.push_back('.');
    return s == "." ? std::string() : s;
}

std::string EscapeSequence(std::string_view raw) {
    std::string s;
    for (char c : raw) {
        // Doubling the backslash keeps a raw backslash followed by "n" apart from a line feed.
        if (c == '\\')
            s += "\\\\";
        else if (c == '\n')
            s += "\\n";
        else if (c == '\t')
            s += "\\t";
        else
            s.push_back(c);
    }
    return s;
}

EAddCheck CheckAddItem(EAddKind kind, std::string_view text) {
    if (text.empty())
        return EAddCheck::Empty;
    if (kind == EAddKind::Keyword)
        return IsIdentifier(text) ? EAddCheck::Ok : EAddCheck::BadIdentifier;
    const auto c = static_cast<unsigned char>(text[0]);
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_')
        return EAddCheck::BadDelimiter;
    return EAddCheck::Ok;
}

CSyntaxCheck CheckSyntax(const CSyntax& syntax, std::string_view name, std::string_view extensions,
                         const std::vector<std::string>& others) {
    // The name is the file's name: no folder separator, no NUL, not a folder of its own.
    if (name.empty() || name.size() > 31 ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos || name == "." ||
        name == "..")
        return {ESyntaxProblem::BadName};
    if (std::find(others.begin(), others.end(), name) != others.end())
        return {ESyntaxProblem::DuplicateName};
    const std::string ext = FieldToExtensions(extensions);
    if (ext.empty())
        return {ESyntaxProblem::NoExtensions};
    // Measured with the added dots, since that form has to fit a slot: a typed "cpp,c" counts as
    // 7.
    if (ext.size() > 31)
        return {ESyntaxProblem::ExtensionsTooLong};
    for (size_t i = 0; i < syntax.m_blocks.size(); ++i)
        if (SynView(syntax.m_blocks[i].szStart).empty())
            return {ESyntaxProblem::EmptyStart, int(i)};
    return {};
}
