// vbsrun FILE.vbs: runs a script with a WScript object whose Echo writes to standard output.

#include "vbscript/DispatchTable.h"
#include "vbscript/ScriptHost.h"
#include "vbscript/VariantOps.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Joins the arguments with one space. A missing argument adds no text but keeps its separator, so
// "a", missing, "b" gives "a", two spaces, "b".
std::string EchoLine(const std::vector<CVariant>& vArgs) {
    std::string s;
    for (size_t i = 0; i < vArgs.size(); ++i) {
        if (i)
            s += ' ';
        if (!vArgs[i].IsMissing())
            s += VbToStr(vArgs[i]);
    }
    return s;
}

// Local time as a date serial, to the microsecond.
double LocalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The time of day becomes a
    // fraction of 86400 seconds: 18:00:00 is 64800 / 86400 = 0.75.
    return VbMakeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec + ts.tv_nsec / 1e9) / 86400.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vbsrun FILE.vbs\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vbsrun: cannot open " << argv[1] << "\n";
        return 2;
    }
    std::ostringstream code;
    code << in.rdbuf();

    CScriptHost host;
    host.SetLanguage("VBScript");
    host.SetSourceName("vbsrun");
    // Nothing waits for the user: the prompt is printed and the call answers 1 (vbOK), whatever
    // the other two arguments ask for.
    host.Runtime().m_fnMsgBox = [](const std::string& strPrompt, int, const std::string&) {
        std::cout << strPrompt << '\n';
        return 1;
    };
    host.Runtime().m_fnInputBox = [](const std::string& strPrompt, const std::string&,
                                     const std::string&) -> std::optional<std::string> {
        std::cout << strPrompt << '\n';
        std::string line;
        // End of input gives nullopt, which stays distinct from an empty line, returned as "".
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return line;
    };
    host.Runtime().m_fnClock = LocalNow;

    auto wscript = std::make_shared<CDispatchTable>("WScript");
    wscript->AddMethod("Echo", [](const std::vector<CVariant>& vArgs) {
        std::cout << EchoLine(vArgs) << '\n';
        return CVariant();
    });
    host.AddObject("WScript", wscript, false);

    // EndScript runs whether or not the code succeeded, so the result is kept first and the error
    // is read afterwards.
    const bool bOk = host.AddCode(code.str());
    host.EndScript();
    if (bOk)
        return 0;
    // Flushed first so that the script's own output comes before the error when both streams go to
    // the same place. Exit code 1 means the script failed, 2 that it was never started.
    std::cout.flush();
    std::cerr << VbFormatError(argv[1], host.Error()) << '\n';
    return 1;
}
