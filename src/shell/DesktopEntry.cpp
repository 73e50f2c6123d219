/*
 * Turns a shipped desktop entry into one for a given program and icon. UserDesktopEntry copies the
 * text line by line and swaps the values of three keys, relying on ExecArgument for the program
 * path. Escaping has two layers: ExecArgument quotes for the Exec line, then DesktopString doubles
 * the backslashes for the file.
 */
#include "shell/DesktopEntry.h"

#include <vector>

namespace {

constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t n = text.find('\n');
        lines.push_back(text.substr(0, n));
        // The npos case needs its own branch: n + 1 would wrap to 0, nothing would be removed and
        // the loop would not end.
        text.remove_prefix(n == std::string_view::npos ? text.size() : n + 1);
    }
    return lines;
}

} // namespace

std::string DesktopString(std::string_view strValue) {
    std::string out;
    for (char c : strValue) {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::optional<std::string> ExecArgument(std::string_view strArg) {
    bool bQuote = strArg.empty();
    std::string arg;
    for (char c : strArg) {
        if (IsControl(static_cast<unsigned char>(c)))
            return std::nullopt;
        if (kReserved.find(c) != std::string_view::npos)
            bQuote = true;
        if (c == '%')
            arg += '%'; // a field code otherwise
        arg += c;
    }
    if (!bQuote)
        return DesktopString(arg);
    // A name such as a$b becomes "a\$b" here, and "a\\$b" once DesktopString has doubled the
    // backslash.
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return DesktopString(quoted + '"');
}

std::optional<std::string> UserDesktopEntry(std::string_view strShipped,
                                            std::string_view strProgram, std::string_view strIcon) {
    const std::optional<std::string> program = ExecArgument(strProgram);
    if (!program)
        return std::nullopt;
    for (char c : strIcon)
        if (IsControl(static_cast<unsigned char>(c)))
            return std::nullopt;
    const std::pair<std::string_view, std::string> own[] = {
        {"Exec=", *program + " %F"},
        {"Icon=", DesktopString(strIcon)},
        {"Categories=", "Development;TextEditor;"},
    };
    std::string out;
    for (std::string_view line : Lines(strShipped)) {
        std::string text(line);
        // The keys include the "=", so a localized line such as "Icon[de]=" is copied unchanged. A
        // key the shipped text lacks is not added.
        for (const auto& [key, value] : own)
            if (line.starts_with(key))
                text = std::string(key) + value;
        out += text + '\n';
    }
    return out;
}
