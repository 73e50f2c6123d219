#pragma once

#include <string>
#include <vector>

enum class EZvdMode { Refuse, New, Open };

struct CZvdCommand {
    EZvdMode mode = EZvdMode::Refuse;
    std::string strPath; // the difference file for Open
};

// Reads the arguments after the program name: "/c", or "/o" and a path (an empty path when it
// is missing). Anything else is refused.
CZvdCommand ZvdParseCommandLine(const std::vector<std::string>& args);
