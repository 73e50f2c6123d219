#pragma once

#include "framework/App.h"

#include <QStringList>

// Shows the dialog the command line asks for and returns when it closes.
void ZvdRun(const QStringList& args);

// The difference tool's application object: no main window, one modal dialog.
class CZvdApp : public CApplication {
    Q_OBJECT
public:
    CZvdApp(int& argc, char** argv) : CApplication(argc, argv) {}
    bool InitInstance() override;
};
