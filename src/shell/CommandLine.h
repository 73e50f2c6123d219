// The editor's command line: its forms and the text a second start hands over.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CCommandLineInfo {
    enum EShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, AppUnregister };

    EShellCommand m_nShellCommand = FileNew;
    bool m_bRunEmbedded = false;  // "Embedding"
    bool m_bRunAutomated = false; // "Automation"
    std::string m_strFileName;    // the first file
    std::vector<std::string> m_files;
    std::string m_strPrinterName, m_strDriverName, m_strPortName;
};

// A flag begins with "-", or with "/" when the rest is a flag name (on this system "/" also
// begins every absolute path). Names compare without case.
bool IsCommandFlag(const std::string& arg, std::string& name);

// args: the arguments after the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// The arguments after the program name joined by single spaces. An argument with a space, a
// tab, a quote or a backslash is put in double quotes, with " and \ escaped by a backslash:
// the arguments reach us already split and each file must arrive whole.
std::string CommandLineText(const std::vector<std::string>& args);
// The arguments of a command-line text: the reverse of CommandLineText.
std::vector<std::string> SplitCommandLineText(const std::string& text);

// The arguments with each file word passed through fnFile (flags and printer words kept).
std::vector<std::string> MapFileArgs(const std::vector<std::string>& args,
                                     const std::function<std::string(const std::string&)>& fnFile);
