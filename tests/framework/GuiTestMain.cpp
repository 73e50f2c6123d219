/*
 * Runs the test classes one after another under a single QApplication, passing each the same
 * command line, and adds up their failures.
 */
#include "GuiTests.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zandrel"));
    int nFailed = 0;
    MessageBoxTest messageBox;
    CmdUITest cmdUI;
    DocumentTest document;
    ProfileGuiTest profile;
    for (QObject* pTest : {static_cast<QObject*>(&messageBox), static_cast<QObject*>(&cmdUI),
                           static_cast<QObject*>(&document), static_cast<QObject*>(&profile)})
        nFailed += QTest::qExec(pTest, argc, argv);
    // Reduced to 0 or 1, since an exit status may not carry a large count intact.
    return nFailed == 0 ? 0 : 1;
}
