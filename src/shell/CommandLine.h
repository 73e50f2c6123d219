// The editor's command line: its forms and the text a second start hands over.
#pragma once

#include <string>
#include <vector>

struct CCommandLineInfo {
    enum EShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, AppUnregister };

    EShellCommand m_nShellCommand = FileNew;
    bool m_bRunEmbedded = false;  // "Embedding"
    bool m_bRunAutomated = false; // "Automation"
    std::string m_strFileName;
    std::string m_strPrinterName, m_strDriverName, m_strPortName;
};

// A flag begins with "-", or with "/" when the rest is a flag name (on this system "/" also
// begins every absolute path). Names compare without case.
bool IsCommandFlag(const std::string& arg, std::string& name);

// args: the arguments after the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// The arguments after the program name joined by single spaces.
std::string CommandLineText(const std::vector<std::string>& args);
