#include "shell/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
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

bool IsCommandFlag(const std::string& arg, std::string& name) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/'))
        return false;
    name = arg.substr(1);
    return arg[0] == '-' || IsKnownFlag(Lower(name));
}

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CCommandLineInfo info;
    // After "pt" the next three plain words name the printer, driver and port.
    int nPrintToWords = 0;
    for (const std::string& arg : args) {
        std::string name;
        if (IsCommandFlag(arg, name)) {
            const std::string flag = Lower(name);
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
            continue;
        }
        if (info.m_strFileName.empty()) {
            info.m_strFileName = arg;
            if (info.m_nShellCommand == CCommandLineInfo::FileNew)
                info.m_nShellCommand = CCommandLineInfo::FileOpen;
            continue;
        }
        if (info.m_nShellCommand != CCommandLineInfo::FilePrintTo || nPrintToWords >= 3)
            continue;
        std::string* words[] = {&info.m_strPrinterName, &info.m_strDriverName, &info.m_strPortName};
        *words[nPrintToWords++] = arg;
    }
    return info;
}

std::string CommandLineText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        if (!text.empty())
            text += ' ';
        text += arg;
    }
    return text;
}
