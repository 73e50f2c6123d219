/*
 * Maps one or two arguments to a mode, which stays Refuse unless the first is exactly "/c" or
 * "/o".
 */
#include "difftool/ZvdCommandLine.h"

CZvdCommand ZvdParseCommandLine(const std::vector<std::string>& args) {
    CZvdCommand cmd;
    if (args.empty() || args.size() > 2)
        return cmd;
    if (args[0] == "/c")
        cmd.mode = EZvdMode::New;
    else if (args[0] == "/o") {
        cmd.mode = EZvdMode::Open;
        if (args.size() == 2)
            cmd.strPath = args[1];
    }
    return cmd;
}
