#include "framework/StartChecks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ZANDREL_COMMIT
#define ZANDREL_COMMIT ""
#endif

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

const char* VersionText() {
    static const char* text =
        ZANDREL_COMMIT[0] ? "Zandrel V2.1 (commit " ZANDREL_COMMIT ")" : "Zandrel V2.1";
    return text;
}

int EarlyExitStatus(int argc, char** argv, const char* program, const char* help) {
    // Only the first argument: a later "--help" may be a file name after the Part's flags.
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", VersionText());
        return 0;
    }
    // A chosen platform (offscreen in the tests) needs no display of ours to check.
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "%s: no graphical display (DISPLAY or WAYLAND_DISPLAY) is set; start it "
                     "from a desktop session\n",
                     program);
        return 1;
    }
    return -1;
}
