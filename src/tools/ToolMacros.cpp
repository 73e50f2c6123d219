/*
 * Turns the argument and folder templates of a tool into final strings. ExpandToolArgs walks the
 * arguments once and tracks which shell quoting is open; that state picks the quoting for each
 * macro's value. The folder takes a simpler walk without quoting. The functions work on their
 * parameters alone and keep no state between calls.
 */
#include "tools/ToolMacros.h"

#include <algorithm>

namespace {

enum class EQuote { None, Single, Double };

// The macro at p, or 0: 'P' file path, 'D' file folder, 'C' current folder.
char MacroAt(std::string_view s, size_t p) {
    // The length is checked first, so s[p] stays in range and a '$' among the last two characters
    // is plain text.
    if (p + 3 > s.size() || s[p] != '$')
        return 0;
    const std::string_view m = s.substr(p, 3);
    if (m == "$FP")
        return 'P';
    if (m == "$FD")
        return 'D';
    if (m == "$CD")
        return 'C';
    return 0;
}

std::string MacroValue(char m, const CToolMacroValues& v) {
    switch (m) {
    case 'P':
        return v.m_strFilePath;
    case 'D':
        return ToolFileDir(v.m_strFilePath);
    default:
        return v.m_strCurDir;
    }
}

// Inside double quotes these four keep their meaning to the shell.
std::string DoubleQuoted(std::string_view value) {
    std::string out;
    for (char c : value) {
        // A value a$b comes out as a\$b, so the shell does not expand it again.
        if (c == '"' || c == '\\' || c == '$' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

// Inside single quotes: close them, give the quote escaped, open them again.
std::string SingleQuoted(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string ToolFileDir(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

std::string ShellQuote(std::string_view value) {
    // An empty value gives '', which the shell still passes on as one empty word.
    return "'" + SingleQuoted(value) + "'";
}

std::string ExpandToolArgs(std::string_view args, const CToolMacroValues& values) {
    std::string out;
    EQuote quote = EQuote::None;
    for (size_t i = 0; i < args.size();) {
        const char c = args[i];
        if (const char m = MacroAt(args, i)) {
            const std::string v = MacroValue(m, values);
            out += quote == EQuote::None     ? ShellQuote(v)
                   : quote == EQuote::Double ? DoubleQuoted(v)
                                             : SingleQuoted(v);
            i += 3;
            continue;
        }
        // Follow the user's quoting as the shell reads it.
        if (quote == EQuote::None && c == '\\' && i + 1 < args.size()) {
            // The backslash takes the next character with it: \" opens no quoting, and \$FP stays
            // a literal $FP.
            out.append(args.substr(i, 2));
            i += 2;
            continue;
        }
        // Here \" must not count as the closing quote. Single quotes have no such step, since a
        // backslash is literal inside them.
        if (quote == EQuote::Double && c == '\\' && i + 1 < args.size()) {
            out.append(args.substr(i, 2));
            i += 2;
            continue;
        }
        // A quote of the other kind is ordinary text: the ' in "it's" leaves the state at Double.
        if (c == '\'' && quote != EQuote::Double)
            quote = quote == EQuote::Single ? EQuote::None : EQuote::Single;
        else if (c == '"' && quote != EQuote::Single)
            quote = quote == EQuote::Double ? EQuote::None : EQuote::Double;
        out += c;
        ++i;
    }
    return out;
}

std::string ExpandToolDir(std::string_view dir, const CToolMacroValues& values) {
    std::string out;
    for (size_t i = 0; i < dir.size();) {
        // "$FP" and "$CD" are not replaced in a folder; they are copied character by character.
        if (MacroAt(dir, i) == 'D') {
            out += ToolFileDir(values.m_strFilePath);
            i += 3;
        } else {
            out += dir[i++];
        }
    }
    return out;
}

std::string ToolCommandLine(std::string_view command, std::string_view args) {
    // Nothing is quoted here, so values in args must be quoted already, as ExpandToolArgs returns
    // them.
    std::string line(command);
    line += ' ';
    line += args;
    return line;
}

bool ToolUsesMacros(std::string_view args, std::string_view dir) {
    return args.find('$') != std::string_view::npos || dir.find('$') != std::string_view::npos;
}

std::string TrimTool(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t a = 0, b = s.size();
    while (a < b && space(s[a]))
        ++a;
    // When s is all blanks, a has reached b, so this loop does not run and the result is empty.
    while (b > a && space(s[b - 1]))
        --b;
    return std::string(s.substr(a, b - a));
}
