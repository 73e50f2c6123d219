// The driver's steps for find in files, the output pane and the directory list:
//   fif:WHAT@DIR  Edit > Find in Files; the folder chosen with "...", WHAT typed, Enter; waits
//                 for the search and prints each line of the list as "out: <line>"
//   jump:N        double-clicks line N of the shown output list
//   dir           View > &Directory; prints each listed name as "dir: <name>"
#include "DriverTools.h"

#include "framework/EditCombo.h"
#include "framework/FileDialog.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"
#include "tools/DirList.h"
#include "tools/FindInFiles.h"
#include "tools/FindInFilesDlg.h"
#include "tools/OutBarCtrl.h"
#include "tools/OutputList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Carries out one driver step against the running main window. RunToolStep() picks a handler by
// the step's prefix, and the handler works through the menus and widgets reached from Main(), so
// the application and its frame must exist first. The find and directory steps print the rows they
// then read back from the output bar.
CMainFrame* Main() {
    return CZandrelApp::Instance()->MainFrame();
}

void Print(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void TriggerMenuItem(const QString& text) {
    // No menu opens on screen here, so aboutToShow is sent by hand to let its handlers run before
    // the enabled state is read. Sub-menus are not entered, and a disabled item is reported like
    // an absent one.
    for (QAction* pTop : Main()->menuBar()->actions()) {
        emit pTop->menu()->aboutToShow();
        for (QAction* pAction : pTop->menu()->actions())
            if (pAction->text() == text && pAction->isEnabled()) {
                pAction->trigger();
                return;
            }
    }
    Print(QStringLiteral("no item ") + text);
}

COutputList* ShownList() {
    COutBarCtrl* pBar = Main()->OutBar();
    return pBar->OutputList(pBar->SelectedPane() == COutBarCtrl::paneList2 ? 1 : 0);
}

void FindInFiles(const QString& what, const QString& dir) {
    SetFileDialogAnswerer([dir](EFileDialog, const QString&, const QString&) { return dir; });
    auto* pTimer = new QTimer;
    // The timer is set up before the menu item is triggered: the dialog is modal, so the code
    // after the trigger waits until it closes, and only a timeout inside its event loop can fill
    // it in.
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, what] {
        auto* pDlg = qobject_cast<CFindInFilesDlg*>(QApplication::activeModalWidget());
        if (!pDlg || !pDlg->isVisible())
            return;
        pTimer->deleteLater();
        pTimer->stop();
        QTest::mouseClick(pDlg->BrowseButton(), Qt::LeftButton);
        QTest::keyClicks(pDlg->FindCombo(), what);
        QTest::keyClick(pDlg->FindCombo(), Qt::Key_Return);
    });
    pTimer->start(10);
    TriggerMenuItem(QStringLiteral("Find in Files"));
    SetFileDialogAnswerer({});
    CFindInFiles* pFind = Main()->FindInFiles();
    // Waiting for the signal of a search that has already ended would cost the full 20 seconds.
    if (pFind->IsRunning()) {
        QSignalSpy spy(pFind, &CFindInFiles::searchFinished);
        spy.wait(20000);
    }
    COutputList* pList = ShownList();
    for (int i = 0; i < pList->Count(); ++i)
        Print(QStringLiteral("out: ") + pList->DisplayText(i));
}

void Jump(int nRow) {
    COutputList* pList = ShownList();
    const QPoint at = pList->visualRect(pList->model()->index(nRow, 0)).center();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, at);
}

void ListDirectory() {
    TriggerMenuItem(QStringLiteral("&Directory"));
    CDirList* pList = Main()->OutBar()->DirList();
    for (int i = 0; i < pList->Count(); ++i)
        Print(QStringLiteral("dir: ") + pList->Name(i));
}

} // namespace

bool RunToolStep(const QString& step) {
    // Only the first colon and the first "@" split: "fif:a@/x:1@b" searches for "a" in "/x:1@b".
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("fif:")))
        FindInFiles(arg.section(QLatin1Char('@'), 0, 0), arg.section(QLatin1Char('@'), 1));
    else if (step.startsWith(QLatin1String("jump:")))
        Jump(arg.toInt());
    else if (step == QLatin1String("dir"))
        ListDirectory();
    else
        return false;
    return true;
}
