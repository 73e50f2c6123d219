// The editor's keys as a fast typist uses them: each shortcut works at once after typing,
// whatever state the last idle update left; and the search keys, bookmarks, Go To and the
// toolbar find box in the main window.
#include "framework/Beep.h"
#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

CZandrelApp* App() {
    return CZandrelApp::Instance();
}
CMainFrame* Main() {
    return App()->MainFrame();
}
QByteArray TextOf(CPlovView* pView) {
    const CPlovDocCore& core = pView->GetDocument()->Core();
    return QByteArray(core.Text(), core.Length());
}
QString Message() {
    return Main()->StatusBar()->Pane(CStatusBarEx::paneMessage)->text();
}

} // namespace

class ShellFindTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // A text window with the focus, its actions updated now and the timer stopped: every
    // key below meets the state this update left.
    CPlovView* Open(const QByteArray& text) {
        QFile file(m_dir.filePath("t.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        CDocument* pDoc = App()->OpenDocumentFile(file.fileName());
        auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
        QApplication::setActiveWindow(Main());
        pView->setFocus();
        if (!QTest::qWaitFor([pView] { return pView->hasFocus(); }))
            qWarning() << "the view did not get the focus";
        Main()->CmdUI().Timer()->stop();
        Main()->CmdUI().UpdateAll();
        return pView;
    }
    QAction* Action(int nID) { return Main()->CmdUI().FindAction(nID); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(App()->InitInstance());
        QVERIFY(QTest::qWaitForWindowExposed(Main()));
    }
    void cleanup() {
        CMessageBoxRecorder boxes(ZID_NO);
        for (CDocTemplate* pTemplate : App()->GetDocTemplates())
            pTemplate->CloseAllDocuments();
        QTRY_VERIFY(Main()->MdiArea()->subWindowList().isEmpty());
    }

    void shortcutsRightAfterTyping() {
        CPlovView* v = Open("");
        QVERIFY(!Action(ID_EDIT_UNDO)->isEnabled()); // what the update left
        QTest::keyClicks(v, "hello world");
        QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(v), QByteArray("hello "));
        QTest::keyClick(v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TextOf(v), QByteArray("hello world"));
        // Copy right after making a selection, Cut, Paste.
        QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), "world");
        QTest::keyClick(v, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(TextOf(v), QByteArray("hello "));
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextOf(v), QByteArray("worldhello "));
        // Save, with the title's "*" still from the last update.
        QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!v->GetDocument()->IsModified());
        QFile file(m_dir.filePath("t.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("worldhello "));
        // F3 with a search text in the history, and Show Next right after the first mark.
        App()->m_searchHistory.Add("hello");
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_F3);
        QCOMPARE(v->SelStart(), 5);
        QVERIFY(!Action(ID_BOOKMARK_NEXT)->isEnabled());
        QTest::keyClick(v, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_F2);
        QCOMPARE(v->m_nCaret, 10); // the bookmark at the match end
        // The timer's greying is still there for the eye.
        Main()->CmdUI().UpdateAll();
        QVERIFY(Action(ID_BOOKMARK_NEXT)->isEnabled());
        Main()->CmdUI().StartTimer();
    }

    void searchKeys() {
        CPlovView* v = Open("alpha beta\nalpha gamma\nbeta alpha\n");
        CBeepCounter beeps;
        QTest::keyClick(v, Qt::Key_Right);
        QTest::keyClick(v, Qt::Key_F3, Qt::ControlModifier); // word at the caret, onwards
        QCOMPARE(v->SelStart(), 11);
        QCOMPARE(Main()->FindBox()->currentText(), "alpha"); // the box was filled again
        QTest::keyClick(v, Qt::Key_F3);
        QCOMPARE(v->SelStart(), 28);
        QTest::keyClick(v, Qt::Key_F3);
        QCOMPARE(v->SelStart(), 28);
        QCOMPARE(Message(), "No more occurances found");
        QCOMPARE(beeps.Count(), 1);
        QTest::keyClick(v, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(v->SelStart(), 11);
        QTest::keyClick(v, Qt::Key_Left); // into the word
        QTest::keyClick(v, Qt::Key_F3, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(v->SelStart(), 0);
        // Incremental search with its status text.
        QTest::keyClick(v, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(v, "gam");
        QCOMPARE(v->SelStart(), 17);
        QCOMPARE(v->SelEnd(), 20);
        QCOMPARE(Message(), "Incremental search: gam");
        QTest::keyClick(v, Qt::Key_Down);
        QVERIFY(!v->m_bIncSearch);
        QCOMPARE(Message(), "");
    }

    void findBoxEnter() {
        CPlovView* v = Open("one two three two\n");
        CBeepCounter beeps;
        QLineEdit* pEdit = Main()->FindBox()->lineEdit();
        QTest::keyClick(v, Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY(pEdit->hasFocus());
        pEdit->clear();
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(beeps.Count(), 1);
        QTest::keyClicks(pEdit, "TWO");
        QTest::keyClick(pEdit, Qt::Key_Escape); // swallowed
        QCOMPARE(pEdit->text(), "TWO");
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(v->SelStart(), 4); // downwards, ignoring case
        QCOMPARE(v->SelEnd(), 7);
        QTRY_VERIFY(v->hasFocus());
        QCOMPARE(App()->m_searchHistory.GetEntries().front(), "TWO");
        QTest::keyClick(v, Qt::Key_F3);
        QCOMPARE(v->SelStart(), 14);
    }

    void goToAndFindDialogsByKeys() {
        CPlovView* v = Open("a\nb\nc\n");
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d);
            QTest::keyClicks(d->findChild<QLineEdit*>("GotoEdit"), "3");
            QTest::keyClick(d->findChild<QLineEdit*>("GotoEdit"), Qt::Key_Return);
        });
        QTest::keyClick(v, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(v->m_nCaret, 4);
        // The offscreen platform gives the main window no activation back after a dialog.
        QApplication::setActiveWindow(Main());
        CMessageBoxRecorder boxes;
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d && d->windowTitle() == "Find:");
            auto* pCombo = d->findChild<QComboBox*>("1061");
            pCombo->lineEdit()->clear();
            QTest::keyClicks(pCombo->lineEdit(), "\\n");
            for (QPushButton* p : d->findChildren<QPushButton*>())
                if (p->text() == "&Count All")
                    QTest::mouseClick(p, Qt::LeftButton);
            if (d->isVisible())
                static_cast<QDialog*>(d)->reject();
        });
        QTest::keyClick(v, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, "3 occurance found.");
    }
};

int main(int argc, char** argv) {
    QTemporaryDir home;
    SetAppProfileDir(home.path());
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    ShellFindTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellFindTest.moc"
