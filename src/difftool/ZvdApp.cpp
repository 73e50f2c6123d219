/*
 * Turns the command line into a single modal dialog, or a warning when the arguments are refused.
 * InitInstance sets the application's name and icon first, then ZvdRun parses the arguments and
 * blocks until the dialog closes.
 */
#include "difftool/ZvdApp.h"

#include "difftool/ZvdCommandLine.h"
#include "difftool/ZvdMessages.h"
#include "difftool/ZvdNewDlg.h"
#include "difftool/ZvdOpenDlg.h"
#include "difftool/ZvdQtHost.h"
#include "difftool/ZvdUi.h"

void ZvdRun(const QStringList& args) {
    std::vector<std::string> argv;
    for (const QString& a : args)
        argv.push_back(ZvdFromQt(a));
    const CZvdCommand cmd = ZvdParseCommandLine(argv);
    switch (cmd.mode) {
    case EZvdMode::Refuse:
        CZvdQtHost(nullptr).Message(ZvdMsg::kNotCalled, EZvdIcon::Warning);
        return;
    case EZvdMode::New: {
        CZvdNewDlg dlg;
        dlg.exec();
        return;
    }
    case EZvdMode::Open: {
        CZvdOpenDlg dlg(ZvdToQt(cmd.strPath));
        // When Init returns false the dialog is never run.
        if (dlg.Init())
            dlg.exec();
        return;
    }
    }
}

bool CZvdApp::InitInstance() {
    setApplicationName(QStringLiteral("zvd"));
    setWindowIcon(ZvdIcon());
    // Drops the program name, which the parser does not expect.
    ZvdRun(arguments().mid(1));
    return false;
}
