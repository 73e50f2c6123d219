/*
 * Entry point of the zvd program: it lets EarlyExitStatus deal with the arguments first, and a
 * status of zero or more ends the process before the application object is built; otherwise the
 * application's Run gives the exit code.
 */
#include "difftool/ZvdApp.h"
#include "framework/StartChecks.h"

static const char kHelp[] = "Usage: zvd /c | zvd /o \"file.zvd\"\n"
                            "Makes and applies difference files; the editor starts it.\n"
                            "\n"
                            "  /c           make a new difference file from an old and a new file\n"
                            "  /o file.zvd  apply a difference file to its base file\n"
                            "  --help       show this text and exit\n"
                            "  --version    show the version and exit\n";

int main(int argc, char** argv) {
    if (const int status = EarlyExitStatus(argc, argv, "zvd", kHelp); status >= 0)
        return status;
    CZvdApp app(argc, argv);
    return app.Run();
}
