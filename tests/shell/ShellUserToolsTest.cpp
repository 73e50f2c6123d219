// User tools in the running editor: the Tools menu and its keys, the macros as the tool gets
// them, captured output, Stop, the Arguments and Customize dialogs, and closing during a run.
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "framework/View.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"
#include "text/PlovDoc.h"
#include "tools/OutBarCtrl.h"
#include "tools/ProcessRunner.h"
#include "tools/ToolOutput.h"
#include "tools/UserToolDialogs.h"
#include "tools/UserTools.h"

#include "ShellTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Puts tool records straight into the running editor's list, starts them by Ctrl and a digit or by
// command, and reads from the output pane what their processes printed. The tools are real
// programs such as printf, cat and sh, so the output shows what reached them as arguments. A run
// goes on in the event loop after its start, so tests wait for its end before they read the
// result. One application serves all the tests and each sets its tools first; the test that closes
// the editor has to stay the last.
CUserTools* Tools() {
    return Main()->UserTools();
}
// The text begins with a heading that repeats the command, which checks on the tool's own output
// have to allow for.
QString Output() {
    return Main()->OutBar()->ToolOutput()->OutputText();
}

// The default mode 1 is that of the tools whose output the tests read in the pane; with 1 | 2 the
// editor asks for the arguments before the start.
CToolRecord Tool(const char* menu, const char* command, const char* args, int mode = 1,
                 const char* dir = "") {
    CToolRecord t;
    t.m_strMenu = menu;
    t.m_strCommand = command;
    t.m_strArgs = args;
    t.m_strIDir = dir;
    t.m_nMode = mode;
    return t;
}

// Runs tool i by its key in the active window (or the main window) and waits for its end.
void RunByKey(int i) {
    // A closed dialog leaves no window active on the offscreen platform; a person's click would.
    Main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main()));
    // Without a document there is no active view, and the main window gets the key.
    QWidget* pTarget = Main()->GetActiveView() ? static_cast<QWidget*>(Main()->GetActiveView())
                                               : static_cast<QWidget*>(Main());
    // Tools 0 to 8 are on Ctrl+1 to Ctrl+9 and tool 9 is on Ctrl+0: for i = 9, (9 + 1) % 10 is 0.
    QTest::keyClick(pTarget, Qt::Key(Qt::Key_0 + (i + 1) % 10), Qt::ControlModifier);
}

// Handles events while it waits, which the run needs to get on, and gives false if a tool still
// runs after 10 seconds.
bool WaitIdle() {
    return QTest::qWaitFor([] { return !Tools()->IsRunning(); }, 10000);
}

// The action is updated first; without that it would show the state of the last update.
bool Enabled(int nID) {
    Main()->CmdUI().UpdateAction(nID);
    return Main()->CmdUI().Action(nID)->isEnabled();
}

// Answers the next modal dialog with f, once it is up.
template <typename F> void WhenModal(F f) {
    // Has to be called before the dialog is opened, since a modal dialog holds its caller until it
    // closes. The timer then fires in the dialog's own event loop, and QTRY_VERIFY goes on
    // handling events until the dialog is up.
    QTimer::singleShot(0, [f] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        f(QApplication::activeModalWidget());
    });
}

} // namespace

class ShellUserToolsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteIn(m_dir, name, bytes);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(App()->InitInstance());
        QVERIFY(QTest::qWaitForWindowExposed(Main()));
    }
    // CloseAll answers No to the boxes that come up, so text a test left unsaved is dropped and
    // the next test starts without documents.
    void cleanup() { CloseAll(); }

    // The names hold a space, a quote and a shell command. Each must reach the tool as one
    // argument, and nothing in it may be run.
    void macroValuesArriveAsOneArgument() {
        // printf repeats its format for further arguments, so a path split at a space would print
        // a second pair of brackets and upset the count below.
        Tools()->m_tools = {Tool("show", "printf", "'[%s]\\n' $FP")};
        for (const char* name : {"a b.c", "it's.c", "x; touch pwned.c"}) {
            const QString path = Write(name, "int x;\n");
            QVERIFY(App()->OpenDocumentFile(path));
            RunByKey(0);
            QVERIFY(WaitIdle());
            QVERIFY2(Output().contains("[" + path + "]\n"), qPrintable(Output()));
            QCOMPARE(Output().count('['), 2); // the heading's and the one argument
        }
        // If the third name were run as a command, touch would leave this file in the tool's
        // folder, so the documents' folder and the test's own are both looked at.
        QVERIFY(!QFile::exists(m_dir.filePath("pwned.c")));
        QVERIFY(!QFile::exists("pwned.c"));
        QCOMPARE(Main()->OutBar()->SelectedPane(), int(COutBarCtrl::paneToolOutput));
        QVERIFY(Main()->OutputBar()->isVisible());
        QVERIFY(Output().startsWith("Runing printf '[%s]\\n' '" + m_dir.filePath("a")) ||
                Output().startsWith("Runing printf '[%s]\\n' '"));
    }

    // A new document has no folder yet, so $FD has no value to give; the brackets make the empty
    // text visible in the output.
    void untitledFileDirIsAnEmptyArgument() {
        QVERIFY(Main()->CmdUI().Execute(ID_FILE_NEW));
        Tools()->m_tools = {Tool("dir", "printf", "'<%s>\\n' $FD")};
        RunByKey(0);
        QVERIFY(WaitIdle());
        QVERIFY2(Output().contains("<>\n"), qPrintable(Output()));
    }

    void noDocumentWithMacrosSaysSo() {
        Tools()->m_tools = {Tool("dir", "printf", "$FD")};
        CMessageBoxRecorder boxes;
        // Started by its command, as there is no document window to take the key. A macro that
        // needs a document then gives a box and no process.
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, QString("There is no active document!"));
        QVERIFY(!Tools()->IsRunning());
    }

    void modifiedDocumentIsSavedFirst() {
        const QString path = Write("saved.c", "old\n");
        auto* pDoc = static_cast<CPlovDoc*>(App()->OpenDocumentFile(path));
        QVERIFY(pDoc);
        // Typed at the start of the text, so "old" becomes "new old". cat reads the file from
        // disk, so its output shows that the save came before the start.
        QTest::keyClicks(Main()->GetActiveView(), "new ");
        QVERIFY(pDoc->IsModified());
        Tools()->m_tools = {Tool("cat", "cat", "$FP")};
        RunByKey(0);
        QVERIFY(WaitIdle());
        QVERIFY(!pDoc->IsModified());
        QVERIFY2(Output().contains("new old"), qPrintable(Output()));
        // An untitled document whose Save As is cancelled starts nothing.
        QVERIFY(Main()->CmdUI().Execute(ID_FILE_NEW));
        QTest::keyClicks(Main()->GetActiveView(), "text");
        // Stands in for the file dialog; the empty path it returns counts as Cancel.
        auto prev = SetFileDialogAnswerer(
            [](EFileDialog, const QString&, const QString&) { return QString(); });
        // Emptied first, because the pane still holds the output of cat and would hide whether
        // something was started.
        Main()->OutBar()->ToolOutput()->ClearOutput();
        RunByKey(0);
        // The former answerer is put back, so that later tests do not get this one.
        SetFileDialogAnswerer(prev);
        QVERIFY(!Tools()->IsRunning());
        QCOMPARE(Output(), QString());
    }

    void argumentsDialogCancelAndEmpty() {
        Tools()->m_tools = {Tool("ask", "printf", "'[%s]' configured", 1 | 2)};
        Main()->OutBar()->ToolOutput()->ClearOutput();
        // Escape in the dialog must start nothing, so the pane emptied above stays empty.
        WhenModal([](QWidget* pDlg) {
            QCOMPARE(pDlg->windowTitle(), QString("Arguments for ask"));
            QTest::keyClick(pDlg, Qt::Key_Escape);
        });
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        QVERIFY(!Tools()->IsRunning());
        QCOMPARE(Output(), QString());
        // OK with the edit left empty: no arguments, not the configured ones.
        WhenModal([](QWidget* pDlg) {
            auto* pArgs = static_cast<CToolArgsDlg*>(pDlg);
            QVERIFY(pArgs->Edit()->text().isEmpty());
            QTest::keyClick(pArgs->Edit(), Qt::Key_Return);
        });
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        QVERIFY(WaitIdle());
        // The heading names the arguments after the command. With none, the dots follow printf
        // directly.
        QVERIFY2(Output().startsWith("Runing printf ...\n"), qPrintable(Output()));
        QVERIFY(!Output().contains("configured"));
    }

    void tenthToolRunsOnCtrl0AndMenuShowsIt() {
        QVERIFY(App()->OpenDocumentFile(Write("keys.txt", "x\n")));
        Tools()->m_tools.clear();
        for (int i = 0; i < 10; ++i)
            Tools()->m_tools.push_back(Tool(qPrintable(QString("tool %1").arg(i)), "echo",
                                            qPrintable(QString("ran%1").arg(i))));
        QMenu* pTools = Main()->TopMenu(IDR_MAINFRAME, 3);
        QVERIFY(pTools);
        // The tool items are brought up to date when the menu is about to open, so the signal is
        // sent by hand before the items are read.
        emit pTools->aboutToShow();
        QList<QAction*> items = pTools->actions();
        QCOMPARE(items.value(0)->text(), QString("Customize..."));
        QCOMPARE(items.value(1)->text(), QString("Stop process"));
        // Two fixed items come first, so tool i is item i + 2 and the tenth tool is item 11.
        QCOMPARE(items.value(2)->text(), QString("tool 0\tCtrl+1"));
        QCOMPARE(items.value(11)->text(), QString("tool 9\tCtrl+0"));
        RunByKey(9);
        QVERIFY(WaitIdle());
        QVERIFY2(Output().contains("ran9\n"), qPrintable(Output()));
        // Fewer tools: the old items go.
        Tools()->m_tools.resize(2);
        emit pTools->aboutToShow();
        // The two fixed items and the two tools that are left.
        QCOMPARE(pTools->actions().size(), 4);
    }

    void outputIsCutAtThePauseAndBackspacesShowAsSpaces() {
        QVERIFY(App()->OpenDocumentFile(Write("keys.txt", "x\n")));
        // The doubled backslashes reach printf as \n and \b, and printf turns them into a line end
        // and a backspace.
        Tools()->m_tools = {
            Tool("pause", "printf", "'out\\nPress any key to continue . . .\\nmore'"),
            Tool("bs", "printf", "'a\\bb\\n'")};
        RunByKey(0);
        QVERIFY(WaitIdle());
        // What the tool printed, below the heading that shows the command.
        const QString printed = Output().section("-------------------------------------\n", 1);
        // The output ends before the "Press any key" line, and "more", which was printed after it,
        // is dropped too.
        QCOMPARE(printed, QString("out\n"));
        RunByKey(1);
        QVERIFY(WaitIdle());
        // The backspace between a and b comes out as a space and does not erase the a.
        QVERIFY2(Output().endsWith("a b\n"), qPrintable(Output()));
    }

    void stopEndsTheWholeGroup() {
        // The shell starts one sleep in the background and one in the foreground. Ending the shell
        // alone could leave a sleep behind, so the whole group has to be ended.
        Tools()->m_tools = {Tool("sleepers", "sh", "-c 'sleep 100 & sleep 100'"),
                            Tool("other", "echo", "x")};
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        QVERIFY(Tools()->IsRunning());
        // Kept for the end of the test, where kill -0 sends no signal but asks whether the group,
        // written as a negative number, still has a process.
        const qint64 pgid = Tools()->Runner()->GroupId();
        QVERIFY(pgid > 0);
        // Gives the shell time to start both sleeps before Stop is used.
        QTest::qWait(200);
        QVERIFY(Enabled(ID_TOOLS_STOP));
        CMessageBoxRecorder boxes;
        // A second tool is refused while the first runs; the box says so and the first goes on.
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST + 1));
        QCOMPARE(boxes.Last().m_strText, QString("A tool is already running, stop it first!"));
        QCOMPARE(boxes.Last().m_strCaption, QString("Error:"));
        QVERIFY(Main()->CmdUI().Execute(ID_TOOLS_STOP));
        // Stop is disabled at once, although the message about the end of the process may come
        // later.
        QVERIFY(!Enabled(ID_TOOLS_STOP));
        QTRY_VERIFY_WITH_TIMEOUT(Output().contains("Process terminated successfully."), 5000);
        // The one run that was stopped must be reported as cancelled a single time.
        QCOMPARE(Output().count("Cancelled."), 1);
        // kill -0 on the group: nothing of it is left.
        QTRY_VERIFY_WITH_TIMEOUT(
            QProcess::execute("sh", {"-c", QString("kill -0 -- -%1 2>/dev/null").arg(pgid)}) != 0,
            5000);
    }

    void customizeDialogByClicks() {
        const std::vector<CToolRecord> stored = {Tool("one", "a", ""), Tool("two", "b", "")};
        // Stored and then loaded, so that the settings and the editor's list start out the same.
        SaveToolRecords(AppProfile(), stored);
        Tools()->Load();
        // Cancel leaves the section alone.
        WhenModal([](QWidget* pDlg) {
            auto* p = static_cast<CCustomizeToolsDlg*>(pDlg);
            // Adds a tool before Escape, so that there is a change for Cancel to throw away.
            QTest::mouseClick(p->Button(1097), Qt::LeftButton);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(Main()->CmdUI().Execute(ID_TOOLS_CUSTOMIZE));
        QCOMPARE(LoadToolRecords(AppProfile()), stored);

        // Answers each choice made in the dialog: a request for a folder gets /srv/work, any other
        // kind gets /usr/bin/make.
        auto prev = SetFileDialogAnswerer([](EFileDialog kind, const QString&, const QString&) {
            return kind == EFileDialog::Folder ? QString("/srv/work") : QString("/usr/bin/make");
        });
        WhenModal([](QWidget* pDlg) {
            auto* p = static_cast<CCustomizeToolsDlg*>(pDlg);
            // The tool added before Cancel is gone: the dialog starts again from the two stored
            // ones, with the first selected.
            QCOMPARE(p->List()->count(), 2);
            QCOMPARE(p->MenuEdit()->text(), QString("one"));
            QTest::mouseClick(p->Button(1097), Qt::LeftButton); // Add
            QCOMPARE(p->MenuEdit()->text(), QString("New Tool"));
            // The whole name is selected, so that typing replaces "New Tool" and does not add to
            // it.
            p->MenuEdit()->selectAll();
            QTest::keyClicks(p->MenuEdit(), "build");
            QTest::mouseClick(p->Button(1002), Qt::LeftButton); // "..." beside Command
            QCOMPARE(p->CommandEdit()->text(), QString("/usr/bin/make"));
            // ">" beside Arguments: the second item appends " $FD".
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(QApplication::activePopupWidget());
                // Nothing is selected when the menu opens, so the first Down goes to item 1 and
                // the second to item 2.
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            });
            QTest::mouseClick(p->ArgsButton(), Qt::LeftButton);
            QCOMPARE(p->ArgsEdit()->text(), QString(" $FD"));
            // ">" beside Initial Dir: "Other" takes the chosen folder; closing changes nothing.
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(QApplication::activePopupWidget());
                // Three times Down reaches the third item, "Other", which takes its folder from
                // the answerer set above.
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            });
            QTest::mouseClick(p->DirButton(), Qt::LeftButton);
            QCOMPARE(p->DirEdit()->text(), QString("/srv/work"));
            // The keys are queued before the click, because the open menu holds the click until it
            // is closed.
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(QApplication::activePopupWidget());
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            });
            QTest::mouseClick(p->DirButton(), Qt::LeftButton);
            QCOMPARE(p->DirEdit()->text(), QString("/srv/work"));
            // Turns capture on for the new tool, which gives the mode 1 expected at the end.
            QTest::mouseClick(p->CaptureBox(), Qt::LeftButton);
            // Move it up above "two", then remove "one".
            QTest::mouseClick(p->Button(1099), Qt::LeftButton);
            // The list was one, two, build; the move up makes it one, build, two and the selection
            // goes along with the tool.
            QCOMPARE(p->List()->currentRow(), 1);
            QCOMPARE(p->List()->item(1)->text(), QString("build"));
            // Removing row 0 leaves build, two, and build becomes the selected tool.
            p->List()->setCurrentRow(0);
            QTest::mouseClick(p->Button(1098), Qt::LeftButton);
            QCOMPARE(p->List()->count(), 2);
            QCOMPARE(p->MenuEdit()->text(), QString("build"));
            // An empty menu text keeps the dialog open on that tool.
            QTest::mouseClick(p->Button(1100), Qt::LeftButton); // down below "two"
            // After the move down the order is two, build, so row 0 is "two", and its menu text is
            // the one emptied.
            p->List()->setCurrentRow(0);
            p->MenuEdit()->clear();
            QTest::mouseClick(p->Button(1), Qt::LeftButton);
            QVERIFY(p->isVisible());
            QCOMPARE(p->List()->currentRow(), 0);
            // The focus is in the empty field, so that the user can type the missing text at once.
            QCOMPARE(p->focusWidget(), p->MenuEdit());
            QTest::keyClicks(p->MenuEdit(), "second");
            p->grab().save("/tmp/zandrel-customize-tools.png");
            // With the text filled in, the same button now closes the dialog and takes the changes
            // over.
            QTest::mouseClick(p->Button(1), Qt::LeftButton);
        });
        QVERIFY(Main()->CmdUI().Execute(ID_TOOLS_CUSTOMIZE));
        SetFileDialogAnswerer(prev);
        // "two" has become "second" and kept its command; "build" holds what was typed and chosen,
        // and "one" is gone.
        const std::vector<CToolRecord> want = {
            Tool("second", "b", ""), Tool("build", "/usr/bin/make", " $FD", 1, "/srv/work")};
        QCOMPARE(LoadToolRecords(AppProfile()), want);
        // The running editor has the new list too, without loading it again.
        QCOMPARE(Tools()->m_tools, want);
    }

    void outputScreenshot() {
        // printf uses its format again for each argument, which gives three lines for the picture.
        Tools()->m_tools = {Tool("list", "printf", "'line %s\\n' one two three")};
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        QVERIFY(WaitIdle());
        QVERIFY(Main()->grab().save("/tmp/zandrel-tool-output.png"));
    }

    // Last: Yes closes the editor.
    void closingDuringARunAsks() {
        // Sleeps far longer than the test takes, so it is still running when the window is asked
        // to close.
        Tools()->m_tools = {Tool("sleep", "sleep", "100")};
        QVERIFY(Main()->CmdUI().Execute(ID_TOOL_FIRST));
        // Read while the tool runs, for the check on its group after the editor has closed.
        const qint64 pgid = Tools()->Runner()->GroupId();
        {
            CMessageBoxRecorder boxes;
            // With No the window stays open and the tool goes on undisturbed.
            boxes.Queue(ZID_NO);
            QVERIFY(!Main()->close());
            QCOMPARE(boxes.Count(), 1);
            QVERIFY(Main()->isVisible());
            QVERIFY(Tools()->IsRunning());
        }
        CMessageBoxRecorder boxes;
        boxes.Queue(ZID_YES);
        // With Yes the editor ends the tool as part of closing; the checks below do not wait for
        // it.
        QVERIFY(Main()->close());
        QVERIFY(!Tools()->IsRunning());
        // Asked once and without a retry: the group must be gone by the time close() has returned.
        QVERIFY(QProcess::execute("sh", {"-c", QString("kill -0 -- -%1 2>/dev/null").arg(pgid)}) !=
                0);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Comes before the application is made. customizeDialogByClicks stores its tools in these
    // settings, which have to be in a temporary folder.
    SetAppProfileDir(home.path());
    // The application gets no arguments but the program name; the test's own options go to qExec.
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    ShellUserToolsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellUserToolsTest.moc"
