// The Macro command in the editor: dialog 202 driven with clicks, Run, Edit, New (dialog 208),
// script errors opening the macro file, and a runaway macro stopped with Escape or Stop macro.
#include "framework/DocTemplate.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/MacroCommand.h"
#include "tools/MacroDlg.h"
#include "tools/MacroRunner.h"

#include "TypeChars.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Temporary folders made in main: g_appDir plays the program folder and holds kMacros as
// macros.vbs, g_dataDir plays the user's folder, where macros.vbs is absent until a test or the
// editor writes it. cleanup removes that user copy again.
QString g_appDir, g_dataDir;

const char kMacros[] = "' test macros\n"
                       "Sub Hello()\n"
                       "\t'Says hello\n"
                       "\t'twice\n"
                       "\tAppend \"hello\"\n"
                       "End Sub\n"
                       "\t\tSub Tabbed()\n"
                       "\tAppend GetSize\n"
                       "End Sub\n"
                       "sub lower()\n"
                       "End Sub\n"
                       "Sub Broken()\n"
                       "\t'Fails at run time\n"
                       "\tx = 1\n"
                       "\tx = x / 0\n"
                       "End Sub\n"
                       "Sub Forever()\n"
                       "\t'Never ends\n"
                       "\tAppend \"x\"\n"
                       "\tDo : Loop\n"
                       "End Sub\n"
                       "Sub Clock()\n"
                       "\tbest = 1\n"
                       "\tFor k = 1 To 5\n"
                       "\t\tt = Timer\n"
                       "\t\tDo : u = Timer : Loop While u = t\n"
                       "\t\tIf u > t And u - t < best Then best = u - t\n"
                       "\tNext\n"
                       "\tAppend (best < 0.005) & \" \" & TypeName(t)\n"
                       "End Sub\n"
                       "Dim g_stuck\n"
                       "Class Stuck\n"
                       "\tPublic Sub Mark()\n"
                       "\t\tAppend \"s\"\n"
                       "\tEnd Sub\n"
                       "\tPrivate Sub Class_Terminate()\n"
                       "\t\tDo : Loop\n"
                       "\tEnd Sub\n"
                       "End Class\n"
                       "Sub Sticky()\n"
                       "\tSet g_stuck = New Stuck\n"
                       "\tg_stuck.Mark\n"
                       "End Sub\n"
                       "Function Helper()\n"
                       "End Function\n";

CZandrelApp* App() {
    return CZandrelApp::Instance();
}
CMainFrame* Main() {
    return App()->MainFrame();
}

QString StatusText() {
    return Main()->StatusBar()->Pane(CStatusBarEx::paneMessage)->text();
}

// Runs fn on the modal dialog of type T once it is shown (from inside its event loop).
template <class T> QTimer* WhenShown(std::function<void(T*)> fn) {
    // The timer goes back to the caller so that a watch for a dialog that should not come can be
    // deleted, as compileErrorShowsNoDialog does.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn] {
        if (auto* p = qobject_cast<T*>(QApplication::activeModalWidget()); p && p->isVisible()) {
            // Stopped before fn runs, because fn may open another dialog or run a macro, whose
            // event loop would fire the timer again. deleteLater keeps the timer, and with it the
            // lambda that holds fn, until that call is over.
            pTimer->stop();
            pTimer->deleteLater();
            fn(p);
        }
    });
    pTimer->start();
    return pTimer;
}

void Click(QWidget* pDlg, int nId) {
    // Finds the button by its object name, which is the command id in decimal. If there is none,
    // QVERIFY marks the test failed but returns from this helper only.
    auto* p = pDlg->findChild<QPushButton*>(QString::number(nId));
    QVERIFY(p);
    QTest::mouseClick(p, Qt::LeftButton);
}

void ClickItem(QListWidget* pList, const QString& text) {
    // The text must match exactly one entry. The click goes to the viewport, since visualItemRect
    // gives viewport coordinates and an item view gets its mouse events there.
    const auto items = pList->findItems(text, Qt::MatchExactly);
    QVERIFY(items.size() == 1);
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                      pList->visualItemRect(items[0]).center());
}

QString TextOf(CPlovView* pView) {
    const CPlovDocCore& d = pView->GetDocument()->Core();
    // Latin-1 turns each byte into one character, so positions in the string equal byte offsets in
    // the document, such as m_nCaret, whatever the document's encoding is.
    return QString::fromLatin1(d.Text(), d.Length());
}

void Save(QWidget* pWidget, const QString& name) {
    pWidget->grab().save(QStringLiteral("/tmp/%1.png").arg(name));
}

} // namespace

// Qt Test runs init, one test and cleanup in turn on a single application, so documents and the
// user's macro file are fresh for each test, while the remembered macro name lives on from one
// test to the next.
class MacroDialogTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The view the macros work on and the target of Ctrl+M and Escape. init sets it for each test,
    // some tests replace it with a view on other text, and cleanup closes its document.
    CPlovView* m_pView = nullptr;

    // Writes the bytes unchanged, so the editor has to find the encoding itself, and closes the
    // file before opening it so that they are on disk by then. Gives null if no document opens or
    // its first view is of another type; callers check that.
    CPlovView* OpenText(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        CDocument* pDoc = App()->OpenDocumentFile(file.fileName());
        return pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
    }
    void PressCtrlM() {
        // The key reaches the command only with the main window active and the focus in the view.
        // keyClick is synchronous: it returns after the dialog has closed and the chosen macro has
        // ended.
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        m_pView->setFocus();
        QTest::keyClick(m_pView, Qt::Key_M, Qt::ControlModifier);
    }
    // Opens the dialog on the view, runs fn in it and waits until the command is over.
    void WithDialog(std::function<void(CMacroDlg*)> fn) {
        // The watch is set before the key press, which blocks while the dialog is open. Capturing
        // bShown and fn by reference works because the dialog runs inside PressCtrlM, while both
        // still exist.
        bool bShown = false;
        WhenShown<CMacroDlg>([&](CMacroDlg* p) {
            bShown = true;
            fn(p);
        });
        PressCtrlM();
        QVERIFY(bShown);
    }
    CPlovView* MacroFileView() {
        // Looks up the copy in the user's folder by its path, so the result stays null until the
        // editor has opened that file; the program folder's macros.vbs would not match.
        CDocument* pDoc = App()->FindOpenDocument(g_dataDir + "/macros.vbs");
        return pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(App()->InitInstance());
        QVERIFY(QTest::qWaitForWindowExposed(Main()));
    }
    void init() {
        m_pView = OpenText(QStringLiteral("doc.txt"), "abc\n");
        QVERIFY(m_pView);
    }
    void cleanup() {
        // Answers No to a box that comes up while documents changed by a macro are closed, so that
        // none waits for a person. The macro file is removed after its document is closed, and the
        // next test starts from the program folder's file again.
        CMessageBoxRecorder boxes(ZID_NO);
        for (CDocTemplate* pTemplate : App()->GetDocTemplates())
            pTemplate->CloseAllDocuments();
        QFile::remove(g_dataDir + "/macros.vbs");
    }
    void listsProceduresWithDescriptions();
    void runsTheSelectedProcedureAndRemembersIt();
    void doubleClickRuns();
    void editOpensTheUserCopyAtTheProcedure();
    void newInsertsTheTemplateUndoableInOneStep();
    void scriptErrorOpensTheFileAtItsLine();
    void scriptErrorBoxAsShown();
    void userCopyIsReadFirst();
    void compileErrorShowsNoDialog();
    void editMembersRunTheViewCommands();
    void runawayMacroStopsWithEscape();
    void runawayMacroStopsWithTheStopCommand();
    void missingFileLeavesTheListEmpty();
    void dialogsOfAMacroFollowTheEncoding();
    void timerHasMillisecondSteps();
    void classTerminateThatLoopsStopsWithEscape();
};

void MacroDialogTest::listsProceduresWithDescriptions() {
    // Names and descriptions are copied out and compared once the dialog has closed: a failed
    // QCOMPARE returns from the lambda at once, before the click on Cancel that ends the dialog's
    // event loop.
    QStringList names;
    QString hello, tabbed;
    bool bDefault = false;
    WithDialog([&](CMacroDlg* p) {
        QCOMPARE(p->windowTitle(), QStringLiteral("Run a macro"));
        for (int i = 0; i < p->List()->count(); ++i)
            names << p->List()->item(i)->text();
        // Read before any click, so this is the description of the entry selected when the dialog
        // opens, here the first one.
        hello = p->Description()->toPlainText();
        bDefault = p->Button(IDC_MACRO_RUN)->isDefault();
        p->resize(420, 300);
        Save(p, QStringLiteral("macro-dialog"));
        ClickItem(p->List(), QStringLiteral("Tabbed"));
        tabbed = p->Description()->toPlainText();
        Click(p, ZID_CANCEL);
    });
    QCOMPARE(names, (QStringList{"Hello", "Tabbed", "Broken", "Forever", "Clock", "Sticky"}));
    QCOMPARE(hello, QStringLiteral("Says hello\ntwice\n"));
    QCOMPARE(tabbed, QString());
    QVERIFY(bDefault);
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\n")); // Cancel ran nothing
}

void MacroDialogTest::runsTheSelectedProcedureAndRemembersIt() {
    // The document "abc\n" has 4 bytes when GetSize is read, so Tabbed appends "4".
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Tabbed"));
        Click(p, IDC_MACRO_RUN);
    });
    // Tabbed appends GetSize, called without the Doc prefix
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\n4"));
    QString preselected;
    WithDialog([&](CMacroDlg* p) {
        preselected = p->SelectedName();
        ClickItem(p->List(), QStringLiteral("Hello"));
        QTest::keyClick(p->List(), Qt::Key_Return); // the default button
    });
    QCOMPARE(preselected, QStringLiteral("Tabbed"));
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\n4hello"));
    QCOMPARE(Macros::LastMacro(), QStringLiteral("Hello"));
    // A whole macro run is one undo step: this takes back "hello" and leaves the "4" of the run
    // before.
    QVERIFY(m_pView->UndoRedo(true));
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\n4"));
}

void MacroDialogTest::doubleClickRuns() {
    WithDialog([&](CMacroDlg* p) {
        const auto items = p->List()->findItems(QStringLiteral("Hello"), Qt::MatchExactly);
        const QPoint pt = p->List()->visualItemRect(items[0]).center();
        // Neither Run nor a key is used here: the double click itself has to run the macro and
        // close the dialog, or WithDialog would not return.
        QTest::mouseClick(p->List()->viewport(), Qt::LeftButton, {}, pt);
        QTest::mouseDClick(p->List()->viewport(), Qt::LeftButton, {}, pt);
    });
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\nhello"));
}

void MacroDialogTest::editOpensTheUserCopyAtTheProcedure() {
    // The test needs the user's folder empty at the start, as Edit is expected to make the copy
    // there.
    QVERIFY(!QFile::exists(g_dataDir + "/macros.vbs"));
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Broken"));
        Click(p, IDC_MACRO_EDIT);
    });
    CPlovView* pFile = MacroFileView();
    QVERIFY(pFile);
    QCOMPARE(TextOf(pFile), QString::fromLatin1(kMacros)); // copied from the program folder
    // The caret stands on the S of "Sub Broken(", as a byte offset in the file, with nothing
    // selected.
    QCOMPARE(pFile->m_nCaret, int(QByteArray(kMacros).indexOf("Sub Broken(")));
    QVERIFY(!pFile->HasSelection());
    // The focus may arrive through the event loop after the command is over, so this check polls
    // for it.
    QTRY_VERIFY(pFile->hasFocus());
}

void MacroDialogTest::newInsertsTheTemplateUndoableInOneStep() {
    bool bKeptOpen = false;
    WithDialog([&](CMacroDlg* p) {
        // Set before New is clicked, because that click blocks in the second dialog. Until then
        // the active modal widget is the macro dialog, which fails the cast, so the timer keeps
        // waiting.
        WhenShown<CNewMacroDlg>([&](CNewMacroDlg* pNew) {
            QCOMPARE(pNew->windowTitle(), QStringLiteral("New macro procedure"));
            Click(pNew, ZID_OK); // no name: refused
            // After the refused OK the dialog must still be open with the focus in the name field,
            // ready for the typing below.
            bKeptOpen = pNew->isVisible() && pNew->Name()->hasFocus();
            QTest::keyClicks(pNew->Name(), QStringLiteral("Test"));
            QTest::keyClicks(pNew->DescriptionEdit(), QStringLiteral("Does it"));
            Click(pNew, ZID_OK);
        });
        Click(p, IDC_MACRO_NEW);
    });
    QVERIFY(bKeptOpen);
    CPlovView* pFile = MacroFileView();
    QVERIFY(pFile);
    const QString added = QStringLiteral("\nSub Test()\n\t'Does it\n\t\nEnd Sub\n");
    QCOMPARE(TextOf(pFile), QString::fromLatin1(kMacros) + added);
    // In the added text "\t\nEnd" begins at 22, so the caret belongs 23 bytes after the old end of
    // the file: behind the tab of the empty body line, where the new code is to be typed.
    QCOMPARE(pFile->m_nCaret, int(strlen(kMacros)) + added.indexOf("\t\nEnd") + 1);
    QVERIFY(pFile->UndoRedo(true));
    QCOMPARE(TextOf(pFile), QString::fromLatin1(kMacros));
}

void MacroDialogTest::scriptErrorOpensTheFileAtItsLine() {
    // The recorder answers the error box with OK, so that the run goes on without a person, and
    // keeps its text and caption for the checks.
    CMessageBoxRecorder boxes(ZID_OK);
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Broken"));
        Click(p, IDC_MACRO_RUN);
    });
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, QStringLiteral("\" \tx = x / 0 \" : Division by zero"));
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error"));
    CPlovView* pFile = MacroFileView();
    QVERIFY(pFile);
    const int nLine = 14; // "\tx = x / 0", from 0
    QCOMPARE(pFile->CaretLine(), nLine);
    const int nCol = pFile->m_nCaret - pFile->GetDocument()->Core().LineStart(nLine);
    QCOMPARE(nCol, 1); // the statement after the tab
    pFile->resize(500, 400);
    Save(pFile, QStringLiteral("macro-error-file"));
}

// The box of a script error with its text and caption, drawn as a message box for a look.
void MacroDialogTest::scriptErrorBoxAsShown() {
    QString text, title;
    // This answerer takes the place of a recorder: it draws a real message box with show, which
    // does not block, takes the picture and answers OK at once. It writes to text and title by
    // reference, so the previous answerer must be back before this test returns.
    const ZMessageAnswerer previous =
        SetMessageAnswerer([&](const QString& strText, const QString& strCaption, unsigned) {
            QMessageBox box(QMessageBox::NoIcon, strCaption, strText, QMessageBox::Ok);
            box.show();
            Save(&box, QStringLiteral("macro-error-box"));
            text = strText;
            title = strCaption;
            return ZID_OK;
        });
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Broken"));
        Click(p, IDC_MACRO_RUN);
    });
    SetMessageAnswerer(previous);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("\" \tx = x / 0 \" : Division by zero"));
    QVERIFY(MacroFileView());
}

void MacroDialogTest::userCopyIsReadFirst() {
    QFile own(g_dataDir + "/macros.vbs");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("Sub Mine()\n'Only in the user's copy\nAppend \"mine\"\nEnd Sub\n");
    own.close();
    QStringList names;
    WithDialog([&](CMacroDlg* p) {
        for (int i = 0; i < p->List()->count(); ++i)
            names << p->List()->item(i)->text();
        // Run is clicked without choosing an entry, so the single one must be preselected, even if
        // the name remembered from an earlier test is not in this file.
        Click(p, IDC_MACRO_RUN);
    });
    QCOMPARE(names, QStringList{"Mine"});
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\nmine"));
}

// Tabify, Untabify, Indent and Unindent reach the text view's own commands.
void MacroDialogTest::editMembersRunTheViewCommands() {
    QFile own(g_dataDir + "/macros.vbs");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("Sub Edits()\nDoc.Untabify\nDoc.Indent\nEnd Sub\n");
    own.close();
    m_pView = OpenText(QStringLiteral("tabs.txt"), "a\tb\nc\n");
    QVERIFY(m_pView);
    // The selection covers the 6 bytes of the text. Untabify turns the tab after "a" into 3
    // spaces, up to column 4, then Indent puts a tab before both lines. In the other order the new
    // tabs would become spaces too.
    m_pView->SetSelection(0, 6);
    WithDialog([&](CMacroDlg* p) { Click(p, IDC_MACRO_RUN); });
    QCOMPARE(TextOf(m_pView), QStringLiteral("\ta   b\n\tc\n"));
}

void MacroDialogTest::compileErrorShowsNoDialog() {
    QFile own(g_dataDir + "/macros.vbs");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("Sub Good()\nEnd Sub\nSub Bad()\n  Append (\nEnd Sub\n");
    own.close();
    CMessageBoxRecorder boxes(ZID_OK);
    bool bShown = false;
    // No dialog is expected. If one does come up, reject closes it, so that the test fails on
    // bShown instead of waiting in its event loop.
    QTimer* pWatch = WhenShown<CMacroDlg>([&](CMacroDlg* p) {
        bShown = true;
        p->reject();
    });
    PressCtrlM();
    QApplication::processEvents();
    // The timer is still polling when no dialog came. It has to go before a later test opens one,
    // since its function refers to locals of this test.
    delete pWatch;
    QVERIFY(!bShown);
    QCOMPARE(boxes.Count(), 1);
    // Compares the quoted source line with its two-space indent, and leaves the wording of the
    // compile error after the colon open.
    QVERIFY2(boxes.Last().m_strText.startsWith("\"   Append ( \" : "),
             qPrintable(boxes.Last().m_strText));
    CPlovView* pFile = MacroFileView();
    QVERIFY(pFile);
    QCOMPARE(pFile->CaretLine(), 3);
}

void MacroDialogTest::runawayMacroStopsWithEscape() {
    QString status;
    bool bRunning = false;
    CMessageBoxRecorder boxes(ZID_OK);
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Forever"));
        // Set before Run is clicked, as that click returns only when the macro has ended. The shot
        // can fire because events are still handled while the macro loops, and Escape arrives the
        // same way.
        QTimer::singleShot(300, [&] {
            bRunning = CMacroRunner::Instance().IsRunning();
            status = StatusText();
            m_pView->setFocus();
            QTest::keyClick(m_pView, Qt::Key_Escape);
        });
        Click(p, IDC_MACRO_RUN);
    });
    QVERIFY(bRunning);
    QCOMPARE(status, QStringLiteral("Running a macro - Escape stops it"));
    QVERIFY(!CMacroRunner::Instance().IsRunning());
    QCOMPARE(StatusText(), QStringLiteral("Macro stopped"));
    QCOMPARE(boxes.Count(), 0);                          // a stop is no error
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\nx")); // its edit stays
    // The "x" appended before the stop is an undo step like that of a macro that ended by itself.
    QVERIFY(m_pView->UndoRedo(true));
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\n"));
}

void MacroDialogTest::runawayMacroStopsWithTheStopCommand() {
    bool bEnabledWhileRunning = false, bMacroDisabled = false;
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Forever"));
        QTimer::singleShot(200, [&] {
            // The states are asked for in the middle of the run: Stop macro must be enabled, and
            // the Macro command disabled, so that no second macro starts inside the first. The
            // command is then sent straight to the main frame.
            CCmdUI stop(ID_TOOLS_STOPMACRO), macro(ID_TOOLS_MACRO);
            RouteUpdate({Main()}, stop);
            RouteUpdate({Main()}, macro);
            bEnabledWhileRunning = stop.m_bEnabled;
            bMacroDisabled = !macro.m_bEnabled;
            Main()->OnCmdMsg(ID_TOOLS_STOPMACRO);
        });
        Click(p, IDC_MACRO_RUN);
    });
    QVERIFY(bEnabledWhileRunning);
    QVERIFY(bMacroDisabled);
    QCOMPARE(StatusText(), QStringLiteral("Macro stopped"));
    CCmdUI stop(ID_TOOLS_STOPMACRO);
    RouteUpdate({Main()}, stop);
    QVERIFY(!stop.m_bEnabled);
}

void MacroDialogTest::missingFileLeavesTheListEmpty() {
    // With the program folder's file renamed and no user copy, the macro file is in neither place.
    // The dialog still opens, after one message box.
    QFile::rename(g_appDir + "/macros.vbs", g_appDir + "/macros.bak");
    CMessageBoxRecorder boxes(ZID_OK);
    // Starts at -1 so that a dialog that never showed is not taken for an empty list.
    int nCount = -1;
    WithDialog([&](CMacroDlg* p) {
        nCount = p->List()->count();
        Click(p, ZID_CANCEL);
    });
    // Renamed back before the checks, because a failed check leaves the function and the later
    // tests need the file.
    QFile::rename(g_appDir + "/macros.bak", g_appDir + "/macros.vbs");
    QCOMPARE(nCount, 0);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText,
             QStringLiteral("Cannot open the macro file 'macros.vbs' for reading"));
}

// MsgBox and InputBox take and show the script's bytes in the document's encoding: a UTF-8
// macro file's literal shows as its characters over a UTF-8 document, and a typed character
// goes into it as UTF-8.
void MacroDialogTest::dialogsOfAMacroFollowTheEncoding() {
    QFile own(g_dataDir + "/macros.vbs");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("Sub Ask()\nAppend InputBox(\"What?\")\nMsgBox \"caf\xc3\xa9\"\nEnd Sub\n");
    own.close();
    // The first document is UTF-8, so the typed characters go in as 3 + 2 bytes and the literal
    // shows as one accented letter. The second is plain ASCII and takes one byte per character:
    // the typed letter becomes the byte E9, and the literal's two bytes C3 A9 show as two
    // characters.
    struct Case {
        QByteArray text;
        QString typed;
        QByteArray appended;
        QString shown;
    } cases[] = {
        {"caf\xc3\xa9\n", QString::fromUtf8("\xe6\x97\xa5\xc3\xa9"), "\xe6\x97\xa5\xc3\xa9",
         QString::fromUtf8("caf\xc3\xa9")},
        {"abc\n", QString::fromUtf8("\xc3\xa9"), "\xe9", QString::fromUtf8("caf\xc3\x83\xc2\xa9")},
    };
    for (const Case& c : cases) {
        // The length makes the names differ, enc6.txt and enc4.txt, as the first document stays
        // open until cleanup.
        m_pView = OpenText(QStringLiteral("enc%1.txt").arg(c.text.size()), c.text);
        QVERIFY(m_pView);
        m_pView->SetSelection(c.text.size(), c.text.size());
        CMessageBoxRecorder boxes(ZID_OK);
        WithDialog([&](CMacroDlg* p) {
            // InputBox opens its dialog while the macro runs, inside the click on Run, so its
            // watch has to be set first.
            WhenShown<QInputDialog>([&](QInputDialog* pInput) {
                auto* pEdit = pInput->findChild<QLineEdit*>();
                QVERIFY(pEdit);
                TypeChars(pEdit, c.typed);
                QTest::keyClick(pEdit, Qt::Key_Return);
            });
            Click(p, IDC_MACRO_RUN);
        });
        const CPlovDocCore& d = m_pView->GetDocument()->Core();
        QCOMPARE(QByteArray(d.Text(), d.Length()), c.text + c.appended);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, c.shown);
    }
}

// The editor's clock gives Timer its fraction: the smallest step seen is well under the
// hundredth of a second that a coarser clock would show.
void MacroDialogTest::timerHasMillisecondSteps() {
    // Clock waits five times for Timer to change and keeps the smallest step, leaving out a step
    // back at midnight. It appends whether that is under 0.005 s, then the type name of the value,
    // hence "True Double".
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Clock"));
        Click(p, IDC_MACRO_RUN);
    });
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\nTrue Double"));
}

// The script ends with the dialog: the global object's Class_Terminate runs then, under the same
// guard as a macro, so Escape stops one that never ends.
void MacroDialogTest::classTerminateThatLoopsStopsWithEscape() {
    bool bRunning = false;
    CMessageBoxRecorder boxes(ZID_OK);
    WithDialog([&](CMacroDlg* p) {
        ClickItem(p->List(), QStringLiteral("Sticky"));
        // Sticky itself ends right after appending "s". What still runs after 300 ms is the
        // Class_Terminate of the object held in g_stuck, so IsRunning must cover that as well.
        QTimer::singleShot(300, [&] {
            bRunning = CMacroRunner::Instance().IsRunning();
            m_pView->setFocus();
            QTest::keyClick(m_pView, Qt::Key_Escape);
        });
        Click(p, IDC_MACRO_RUN);
    });
    QVERIFY(bRunning);
    QVERIFY(!CMacroRunner::Instance().IsRunning());
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(TextOf(m_pView), QStringLiteral("abc\ns"));
}

int main(int argc, char** argv) {
    // Declared before the application, so the folders are removed after it is destroyed. The
    // profile goes to a temporary folder too, which keeps the tests away from the user's own
    // settings.
    QTemporaryDir home, appDir, dataDir;
    SetAppProfileDir(home.path());
    QFile file(appDir.filePath("macros.vbs"));
    file.open(QIODevice::WriteOnly);
    file.write(kMacros);
    file.close();
    g_appDir = appDir.path();
    g_dataDir = dataDir.path();
    // Both folders are set in the environment before the application object is made, so that they
    // are in place whenever it reads them.
    qputenv("ZANDREL_PROGRAM_DIR", g_appDir.toLocal8Bit());
    qputenv("ZANDREL_DATA_HOME", g_dataDir.toLocal8Bit());
    // The application is told of the program name alone; the test options in argv go to qExec.
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    MacroDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MacroDialogTest.moc"
