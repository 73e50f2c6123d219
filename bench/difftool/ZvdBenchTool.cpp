// Command-line driver for the side-by-side comparison: writes the benchmark inputs, and runs
// the difference tool's file operations without windows.
#include "ZvdBenchData.h"
#include "difftool/ZvdJobs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Replaces a file that is already there. A file that cannot be opened also gives false, because
// writing to a failed stream leaves it failed.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(f);
}

// Exit code 2 marks a wrong command line, apart from the 1 of an operation that failed.
int Usage() {
    std::fprintf(stderr, "usage: zvd_bench_tool make-data OLD NEW [MB]\n"
                         "       zvd_bench_tool make-periodic OLD NEW [MB]\n"
                         "       zvd_bench_tool generate OLD NEW OUT\n"
                         "       zvd_bench_tool apply DIFF BASE OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The count includes the program name, so 4 means a command and two paths, enough for the two
    // make commands; the others need a third path and are checked again below.
    if (argc < 4)
        return Usage();
    const std::string cmd = argv[1];
    CZvdQuietHost host;
    const bool bPeriodic = cmd == "make-periodic";
    if (cmd == "make-data" || bPeriodic) {
        // The size is in units of 1 << 20 bytes: an argument of 10 gives 10,485,760. Without one,
        // periodic data gets 20 and the other kind 50.
        const size_t nBytes = (argc > 4 ? size_t(std::stoul(argv[4])) : bPeriodic ? 20 : 50) << 20;
        const auto oldData = bPeriodic ? ZvdPeriodic(nBytes, 3) : ZvdBinaryLike(nBytes, 1);
        const auto newData =
            bPeriodic ? ZvdOverwritten(oldData, 60, 4) : ZvdEditedCopy(oldData, 300, 2);
        return WriteFile(argv[2], oldData) && WriteFile(argv[3], newData) ? 0 : 1;
    }
    if (argc < 5)
        return Usage();
    bool bOk = false;
    if (cmd == "generate") {
        bOk = ZvdGenerateFiles(argv[2], argv[3], argv[4], host);
    } else if (cmd == "apply") {
        CZvdHeader header;
        // The check has to come first, as it takes the header that ZvdUpgradeFiles is given
        // afterwards.
        const EZvdCheck check = ZvdCheckDiffFile(argv[2], header);
        if (check != EZvdCheck::Ok) {
            std::fprintf(stderr, "%s\n", ZvdCheckMessage(check, argv[2]).c_str());
            return 1;
        }
        bOk = ZvdUpgradeFiles(argv[2], header, argv[3], argv[4], host);
    } else {
        return Usage();
    }
    if (!bOk)
        std::fprintf(stderr, "%s\n", host.LastMessage().c_str());
    return bOk ? 0 : 1;
}
