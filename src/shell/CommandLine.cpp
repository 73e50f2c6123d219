/*
 * Sorts program arguments into flags, files and printer words, and converts argument lists to and
 * from a single line of text. WalkArgs holds the sorting rules and reports each word through
 * callbacks; ParseCommandLine fills a record from them, while MapFileArgs uses the same walk to
 * rewrite file words only, so the two agree on what a file is. CommandLineText and
 * SplitCommandLineText are a pair: the quoting of one is what the other undoes.
 */
#include "shell/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return s;
}

bool IsKnownFlag(const std::string& lower) {
    static const char* const flags[] = {"embedding", "automation", "p",
                                        "pt",        "unregister", "unregserver"};
    return std::any_of(std::begin(flags), std::end(flags),
                       [&](const char* f) { return lower == f; });
}

} // namespace

// A dash makes any word a flag, but a slash only before a known name, since it also begins
// absolute paths: /p is a flag, /home/a.txt a file. A lone dash or slash is a plain word. name
// keeps its case and is also written when a slash word is turned down.
bool IsCommandFlag(const std::string& arg, std::string& name) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/'))
        return false;
    name = arg.substr(1);
    return arg[0] == '-' || IsKnownFlag(Lower(name));
}

namespace {

// Calls fnFile for each file word and fnFlag for each flag, by the rules of ParseCommandLine.
void WalkArgs(const std::vector<std::string>& args,
              const std::function<void(std::size_t, const std::string&)>& fnFlag,
              const std::function<void(std::size_t)>& fnFile,
              const std::function<void(std::size_t, int)>& fnPrintToWord) {
    bool bPrintTo = false, bHaveFile = false;
    // After "pt" and the file, the next three plain words name the printer, driver and port.
    int nPrintToWords = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name;
        if (IsCommandFlag(args[i], name)) {
            const std::string flag = Lower(name);
            bPrintTo = bPrintTo || flag == "pt";
            fnFlag(i, flag);
            continue;
        }
        // For /pt a.txt P D C b.txt, a.txt is the file, P, D and C get the numbers 0 to 2, and
        // b.txt is a file again. Flags in between do not use up a number.
        if (bPrintTo && bHaveFile && nPrintToWords < 3) {
            fnPrintToWord(i, nPrintToWords++);
            continue;
        }
        bHaveFile = true;
        fnFile(i);
    }
}

} // namespace

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CCommandLineInfo info;
    WalkArgs(
        args,
        [&](std::size_t, const std::string& flag) {
            if (flag == "embedding")
                info.m_bRunEmbedded = true;
            else if (flag == "automation")
                info.m_bRunAutomated = true;
            else if (flag == "p")
                info.m_nShellCommand = CCommandLineInfo::FilePrint;
            else if (flag == "pt")
                info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
            else if (flag == "unregister" || flag == "unregserver")
                info.m_nShellCommand = CCommandLineInfo::AppUnregister;
        },
        [&](std::size_t i) {
            if (info.m_files.empty())
                info.m_strFileName = args[i];
            info.m_files.push_back(args[i]);
            // Only FileNew gives way to FileOpen, so a print or unregister command given before
            // the file stays in force.
            if (info.m_nShellCommand == CCommandLineInfo::FileNew)
                info.m_nShellCommand = CCommandLineInfo::FileOpen;
        },
        [&](std::size_t i, int nWord) {
            std::string* words[] = {&info.m_strPrinterName, &info.m_strDriverName,
                                    &info.m_strPortName};
            *words[nWord] = args[i];
        });
    return info;
}

std::vector<std::string> MapFileArgs(const std::vector<std::string>& args,
                                     const std::function<std::string(const std::string&)>& fnFile) {
    // Starting from a copy keeps flags, printer words and all positions as they were.
    std::vector<std::string> mapped = args;
    WalkArgs(
        args, [](std::size_t, const std::string&) {},
        [&](std::size_t i) { mapped[i] = fnFile(args[i]); }, [](std::size_t, int) {});
    return mapped;
}

std::string CommandLineText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        if (!text.empty())
            text += ' ';
        // A backslash forces quotes too, so that it gets doubled: a\b becomes "a\\b". An empty
        // argument becomes "", otherwise it would vanish when the text is split.
        if (!arg.empty() && arg.find_first_of(" \t\"\\") == std::string::npos) {
            text += arg;
            continue;
        }
        text += '"';
        for (char ch : arg) {
            if (ch == '"' || ch == '\\')
                text += '\\';
            text += ch;
        }
        text += '"';
    }
    return text;
}

std::vector<std::string> SplitCommandLineText(const std::string& text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string arg;
        bool bQuoted = false;
        for (; i < text.size(); ++i) {
            const char ch = text[i];
            // Backslash escapes only inside quotes; outside them, or as the last byte of the text,
            // it is an ordinary character.
            if (bQuoted && ch == '\\' && i + 1 < text.size()) {
                arg += text[++i];
            } else if (ch == '"') {
                // Quotes switch the mode without ending the word, so a"b c"d is the one argument
                // ab cd, and "" still yields an empty argument. An unclosed quote runs to the end
                // of the text.
                bQuoted = !bQuoted;
            } else if (!bQuoted && (ch == ' ' || ch == '\t')) {
                break;
            } else {
                arg += ch;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}
