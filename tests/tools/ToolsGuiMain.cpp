/*
 * Runs three Qt Test classes in turn under one QApplication and exits with 1 if any of them
 * reports a failure, otherwise with 0.
 */
#include "ToolsGuiTests.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zandrel"));
    int nFailed = 0;
    PaneTest pane;
    FindInFilesTest findInFiles;
    DirListTest dirList;
    for (QObject* pTest : {static_cast<QObject*>(&pane), static_cast<QObject*>(&findInFiles),
                           static_cast<QObject*>(&dirList)})
        nFailed += QTest::qExec(pTest, argc, argv);
    return nFailed == 0 ? 0 : 1;
}
