// Find in files, the output pane and the directory list inside the editor: the commands from
// the menus, the jump from a hit to its line, Stop, and the folder of a document listed.
#include "../tools/GuiTestUtil.h"
#include "ShellTestApp.h"

#include "framework/DocTemplate.h"
#include "framework/EditCombo.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexView.h"
#include "regexp/RegExp.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/DirList.h"
#include "tools/FindInFiles.h"
#include "tools/FindInFilesDlg.h"
#include "tools/OutBarCtrl.h"
#include "tools/OutputList.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QListView>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Runs the editor inside the test process, triggers its menu items and keys as a user would, and
// reads the panes of the output bar. One application object, made in main and initialised once,
// serves all the tests; documents are closed between them, while nothing here clears the recent
// folders and the search history. A search goes on in the event loop after its start, so a test
// waits for it here before it reads the hits.
bool WaitForSearch() {
    CFindInFiles* pFind = Main()->FindInFiles();
    // Asked first, because the signal of a search that is already over does not come again and the
    // spy would wait its 20 seconds in vain.
    if (!pFind->IsRunning())
        return true;
    QSignalSpy spy(pFind, &CFindInFiles::searchFinished);
    return spy.wait(20000);
}

} // namespace

class ShellToolsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteIn(m_dir, name, bytes);
    }

private slots:
    void initTestCase() {
        QVERIFY(App()->InitInstance());
        QVERIFY(QTest::qWaitForWindowExposed(Main()));
    }
    void cleanup() { CloseAll(); }
    void findInFilesJumpsToTheHit();
    void escapeInATextViewStopsTheSearch();
    void directoryListsTheDocumentsFolder();
};

void ShellToolsTest::findInFilesJumpsToTheHit() {
    QByteArray text;
    for (int i = 1; i <= 30; ++i)
        text += (i == 12 ? "\tint needle = 12;" : "line " + QByteArray::number(i)) + "\r\n";
    const QString path = Write("hits.c", text);
    // The test types just the word, so the folder to search has to come from the recent folders.
    App()->m_recentDirs.Add(m_dir.path());
    // Hidden first, so that the check for visibility shows that the search brought the bar up.
    Main()->OutputBar()->hide();
    // Prepared before the trigger, because the trigger opens the dialog that this answers.
    WhenModal<CFindInFilesDlg>([](CFindInFilesDlg* pDlg) {
        QTest::keyClicks(pDlg->FindCombo(), "needle");
        QTest::keyClick(pDlg->FindCombo(), Qt::Key_Return);
    });
    ShownItem("Find in Files")->trigger();
    QVERIFY(WaitForSearch());
    QVERIFY(Main()->OutputBar()->isVisible());
    COutBarCtrl* pBar = Main()->OutBar();
    QCOMPARE(pBar->SelectedPane(), int(COutBarCtrl::paneList1));
    COutputList* pList = pBar->OutputList(0);
    // The hit is row 1, with one row above it and one below.
    QCOMPARE(pList->Count(), 3);
    // The tab in front of "int" is shown as four spaces.
    QCOMPARE(pList->DisplayText(1), path + "(12):    int needle = 12;");
    QCOMPARE(App()->m_searchHistory.GetEntries().value(0), QStringLiteral("needle"));
    SaveShot(Main(), "main-with-hits");

    QApplication::setActiveWindow(Main());
    // The second pass double-clicks the same hit while its file is open and must reuse that
    // window. Each pass ends with the caret at 0, so the second jump has to move it again.
    for (int nTimes = 0; nTimes < 2; ++nTimes) {
        DoubleClick(pList->viewport(), RowCenter(pList, 1));
        auto* pView = qobject_cast<CPlovView*>(Main()->GetActiveView());
        QVERIFY(pView);
        QCOMPARE(pView->GetDocument()->GetPathName(), path);
        QCOMPARE(pView->m_nCaret, pView->GetDocument()->Core().LineStart(11));
        QVERIFY(!pView->HasSelection());
        QTRY_VERIFY(pView->hasFocus());
        QCOMPARE(Main()->MdiArea()->subWindowList().size(), 1);
        pView->SetSelection(0, 0);
    }
}

void ShellToolsTest::escapeInATextViewStopsTheSearch() {
    QByteArray body;
    while (body.size() < (2 << 20))
        body += "needle in a line of a big file\n";
    QDir(m_dir.path()).mkpath("big");
    // 40 files of a little over 2 MB each, more than 80 MB in all, keep the search busy until
    // Escape arrives.
    for (int i = 0; i < 40; ++i)
        Write(QStringLiteral("big/f%1.txt").arg(100 + i), body);
    QVERIFY(App()->OpenDocumentFile(Write("typing.txt", "some text\r\n")));
    auto* pView = qobject_cast<CPlovView*>(Main()->GetActiveView());
    QVERIFY(pView);
    App()->m_recentDirs.Add(m_dir.path() + "/big");
    App()->m_searchHistory.Add(QStringLiteral("needle"));
    // Started without the dialog; the word and the folder are those added to the two histories
    // just above.
    Main()->FindInFiles()->StartSearch(REG_OPT_FORWARD, QStringLiteral("*.*"));
    Main()->CmdUI().UpdateAll();
    QVERIFY(ShownItem("Stop")->isEnabled());
    pView->setFocus();
    QApplication::setActiveWindow(Main());
    QTest::keyClick(pView, Qt::Key_Escape);
    QVERIFY(WaitForSearch());
    // The last row tells how the search ended. One that ran to its end would fail here.
    COutputList* pList = Main()->OutBar()->OutputList(0);
    QVERIFY2(pList->DisplayText(pList->Count() - 1).startsWith("Search stopped: "),
             qPrintable(pList->DisplayText(pList->Count() - 1)));
    Main()->CmdUI().UpdateAll();
    QVERIFY(!ShownItem("Stop")->isEnabled());
}

void ShellToolsTest::directoryListsTheDocumentsFolder() {
    QTemporaryDir folder;
    const QString a = folder.filePath("Alpha.c");
    // The unnamed QFile creates an empty file and closes it again at the end of the statement.
    QFile(a).open(QIODevice::WriteOnly);
    QFile other(folder.filePath("beta.bin"));
    other.open(QIODevice::WriteOnly);
    // The array needs its length, as it begins with a zero byte and would otherwise be empty.
    other.write(QByteArray("\0\1\2\3", 4));
    other.close();
    QVERIFY(App()->OpenDocumentFile(a));
    Main()->OutputBar()->hide();
    ShownItem("&Directory")->trigger();
    QVERIFY(Main()->OutputBar()->isVisible());
    COutBarCtrl* pBar = Main()->OutBar();
    QCOMPARE(pBar->SelectedPane(), int(COutBarCtrl::paneDirList));
    CDirList* pList = pBar->DirList();
    QCOMPARE(pList->GetDir(), folder.path());
    QCOMPARE(pList->Count(), 2);
    QCOMPARE(pList->Name(0), QStringLiteral("Alpha.c"));
    SaveShot(Main(), "main-with-dirlist");
    // Double-click on the binary file opens it; its window lists the same folder.
    QAbstractItemView* pView = pList->CurrentView();
    DoubleClick(pView->viewport(), RowCenter(pView, 1));
    QVERIFY(qobject_cast<CHexView*>(Main()->GetActiveView()));
    // Another pane is chosen first, so that the command has to switch back to the list.
    pBar->SelectPane(COutBarCtrl::paneList1);
    ShownItem("&Directory")->trigger();
    QCOMPARE(pBar->SelectedPane(), int(COutBarCtrl::paneDirList));
    QCOMPARE(pList->GetDir(), folder.path());
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Set before the application is made, so that the test works on settings in a temporary folder
    // and leaves the user's alone.
    SetAppProfileDir(home.path());
    QTemporaryDir appDir;
    const QString built = qEnvironmentVariable("ZANDREL_PROGRAM_DIR");
    QFile::copy(built + "/C++.syn", appDir.filePath("C++.syn"));
    // The variable is read above before it is replaced here, and replaced before the application
    // is made.
    qputenv("ZANDREL_PROGRAM_DIR", appDir.path().toLocal8Bit());
    // The application gets the program name alone; test options in argv go to qExec and are not
    // taken for files to open.
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    ShellToolsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellToolsTest.moc"
