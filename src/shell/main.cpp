/*
 * Starts the editor. EarlyExitStatus sees the arguments first: a status of zero or more becomes
 * the exit code before any application object exists, while a negative one lets CZandrelApp be
 * built and run until it returns its own.
 */
#include "framework/StartChecks.h"
#include "shell/ZandrelApp.h"

static const char kHelp[] =
    "Usage: zandrel [file...]\n"
    "A programmer's editor: text files with syntax colouring, binary files in a hex view.\n"
    "\n"
    "  file...      files to open; a running editor opens them in its own window\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Settings: $ZANDREL_CONFIG_HOME/registry.json, else $XDG_CONFIG_HOME/Vantocell/Zandrel.\n"
    "User files (macros, syntaxes, structures, member lists): $ZANDREL_DATA_HOME, else\n"
    "$XDG_DATA_HOME/Zandrel, else ~/.local/share/Zandrel.\n";

int main(int argc, char** argv) {
    if (const int status = EarlyExitStatus(argc, argv, "zandrel", kHelp); status >= 0)
        return status;
    CZandrelApp app(argc, argv);
    return app.Run();
}
