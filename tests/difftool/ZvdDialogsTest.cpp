/*
 * Drives the difference tool's dialogs with key strokes, clicks and direct calls, and checks the
 * message texts, the focus, the dialog results and the files left on disk. initTestCase writes
 * old.bin and new.bin into one temporary folder that the later tests share, and MakeDiff turns
 * them into d.zvd for the tests that need a difference file. A modal dialog or a long job blocks
 * the test's own code, so a callback queued beforehand does the clicking from inside it. Message
 * boxes, file dialogs and help requests go to recorders or answerers, and the test compares what
 * they caught afterwards.
 */
#include "ZvdTestData.h"
#include "common/CrcEngine.h"
#include "difftool/ZvdApp.h"
#include "difftool/ZvdMessages.h"
#include "difftool/ZvdNewDlg.h"
#include "difftool/ZvdOpenDlg.h"
#include "difftool/ZvdProgressWnd.h"
#include "difftool/ZvdQtHost.h"
#include "difftool/ZvdUi.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using Bytes = std::vector<uint8_t>;

// QVERIFY returns from this helper alone: when the file cannot be opened the test is marked as
// failed, but the caller runs on.
void WriteFile(const QString& path, const Bytes& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
}

// A file that cannot be opened reads as empty, so in the comparisons with m_new a missing result
// counts as a wrong one.
Bytes ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// The keys go in at the cursor and clear nothing, so the field has to be empty if it is to hold
// exactly this text.
void Type(QLineEdit* pEdit, const QString& text) {
    pEdit->setFocus();
    QTest::keyClicks(pEdit, text);
}

// A widget has the focus only in the active window, so the hasFocus checks need the activation as
// well as the show.
void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// Runs fn as soon as the event loop of a modal dialog or a work loop turns.
void Soon(std::function<void()> fn) {
    // Queue this before the call that blocks: the zero timer then fires in the loop of that dialog
    // or job. The callers capture locals by reference, so that loop has to turn before the test
    // returns.
    QTimer::singleShot(0, qApp, std::move(fn));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object, with initTestCase
// first. Files stay in m_dir from one slot to the next, so each test gives its output a name of
// its own; otherwise a check that no file was left could trip over an earlier test's result.
class ZvdDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The bytes of old.bin and new.bin as written by initTestCase. Later tests compare rebuilt
    // files with m_new, so a test that needs other contents changes a copy.
    Bytes m_old, m_new;
    QString P(const QString& name) const { return m_dir.filePath(name); }

    // Generates P("d.zvd") from P("old.bin") and P("new.bin") through the dialog.
    void MakeDiff() {
        // This recorder takes the success message and ends with the function. Tests that count
        // messages therefore call MakeDiff before they create their own recorder.
        CMessageBoxRecorder rec;
        CZvdNewDlg dlg;
        dlg.OldEdit()->setText(P("old.bin"));
        dlg.NewEdit()->setText(P("new.bin"));
        dlg.OutEdit()->setText(P("d"));
        // Called directly, so the dialog need not be shown or active. The output name "d" has no
        // extension, and the job makes d.zvd of it.
        dlg.OnGenerate();
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kReady));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_old = ZvdTestData::Structured(200000, 1);
        m_new = ZvdTestData::Edited(m_old, 60, 2);
        WriteFile(P("old.bin"), m_old);
        WriteFile(P("new.bin"), m_new);
    }

    void generateThroughTypedPaths() {
        CMessageBoxRecorder rec;
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        Type(dlg.OldEdit(), P("old.bin"));
        Type(dlg.NewEdit(), P("new.bin"));
        Type(dlg.OutEdit(), P("typed"));
        dlg.grab().save(QStringLiteral("/tmp/zvd-new-dialog.png"));
        QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kReady));
        QCOMPARE(rec.Last().m_nIcon, ZMB_ICONINFORMATION);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const Bytes file = ReadFile(P("typed.zvd"));
        // 88 bytes is what the format costs beside the literal bytes: a 76-byte header, two 4-byte
        // counts and a 4-byte CRC.
        QVERIFY(file.size() > 88);
        // A file that carried NEW whole would be larger than NEW. Staying under a quarter of it
        // shows that the unchanged runs are taken from OLD.
        QVERIFY(file.size() < m_new.size() / 4);
        QCOMPARE(file[0], uint8_t('z'));
        // The extension is added to the typed name, and nothing is left under the bare name.
        QVERIFY(!QFile::exists(P("typed")));
    }

    // OLD and the output are filled and NEW is not. Return then has to move the focus to the NEW
    // field without a message, keep the dialog open and start no job.
    void generateWithEmptyFieldFocusesIt() {
        CMessageBoxRecorder rec;
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        Type(dlg.OldEdit(), P("old.bin"));
        Type(dlg.OutEdit(), P("empty-new"));
        QTest::keyClick(dlg.OutEdit(), Qt::Key_Return); // the default button
        QCOMPARE(rec.Count(), 0);
        QVERIFY(dlg.NewEdit()->hasFocus());
        QVERIFY(dlg.isVisible());
        QVERIFY(!QFile::exists(P("empty-new.zvd")));
    }

    void cancelDuringLongCrcPass() {
        // Large enough that the first pass services messages many times.
        WriteFile(P("big-old.bin"), ZvdTestData::Random(48 << 20, 3));
        CMessageBoxRecorder rec;
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        dlg.OldEdit()->setText(P("big-old.bin"));
        dlg.NewEdit()->setText(P("new.bin"));
        dlg.OutEdit()->setText(P("cancelled"));
        bool bClicked = false;
        // A zero timer fires once per turn of the work loop's servicing; the click comes
        // about 4 MB into the first CRC pass of 48 MB.
        int nTurns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] {
            // A CRC pass services messages once per 4096 bytes, so turn 1000 comes at 1000 * 4096
            // = 4,096,000 bytes, while the whole 48 MB pass has 12,288 turns. The click thus falls
            // well inside the pass.
            if (++nTurns < 1000)
                return;
            // Stopped before the click, so that later turns of the loop do not click again.
            ticker.stop();
            auto* pWnd = dlg.findChild<CZvdProgressWnd*>();
            QVERIFY(pWnd && pWnd->isVisible());
            QCOMPARE(pWnd->windowTitle(), QStringLiteral("Zandrel"));
            // A percentage and a tick by hand fill the bar for the picture, without waiting for
            // the window's timer.
            pWnd->Publish(37);
            pWnd->OnTimer();
            pWnd->grab().save(QStringLiteral("/tmp/zvd-progress.png"));
            QTest::mouseClick(pWnd->CancelButton(), Qt::LeftButton);
            bClicked = true;
        });
        ticker.start();
        QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
        // A QVERIFY that fails inside the callback leaves just the callback. The flag, set last,
        // tells the test that the click was really made.
        QVERIFY(bClicked);
        QVERIFY(ZvdCancelFlag());
        // Cancelling in a CRC pass is silent. Cancelling a rebuild, in contrast, reports
        // kUserAbort.
        QCOMPARE(rec.Count(), 0);
        QVERIFY(!QFile::exists(P("cancelled.zvd")));
        QVERIFY(dlg.isVisible());
        // Rejected is also the result of a dialog that has not been closed, so it is the visible
        // check above that shows the dialog stayed open.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QFile::remove(P("big-old.bin"));
    }

    void progressWindowCyclesDotsAndShowsPercent() {
        CZvdProgressWnd wnd(nullptr, 300);
        QCOMPARE(wnd.Label()->objectName(), QStringLiteral("1001"));
        QCOMPARE(wnd.Bar()->maximum(), 100);
        wnd.Publish(64);
        QStringList seen;
        // The text has six states, from no dots to five, and the first tick shows the one without
        // dots. Eight ticks run through all six and two more, which shows the wrap back to the
        // start.
        for (int i = 0; i < 8; ++i) {
            wnd.OnTimer();
            seen << wnd.Label()->text();
        }
        QCOMPARE(seen,
                 QStringList({"Processing", "Processing.", "Processing..", "Processing...",
                              "Processing....", "Processing.....", "Processing", "Processing."}));
        QCOMPARE(wnd.Bar()->value(), 64);
        // The real timer ticks on its own.
        wnd.show();
        const QString before = wnd.Label()->text();
        // With a tick every 300 ms the text should differ after the first one; 2000 ms leaves room
        // for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(wnd.Label()->text() != before, 2000);
    }

    void upgradeThroughTypedPaths() {
        MakeDiff();
        CMessageBoxRecorder rec;
        CZvdOpenDlg dlg(P("d.zvd"));
        // Init reads the difference file and fills the labels, so it has to succeed before the
        // dialog is shown or its labels are checked.
        QVERIFY(dlg.Init());
        QCOMPARE(dlg.DiffLabel()->text(), QStringLiteral("d.zvd"));
        // The name comes from the header of d.zvd, where generating stored it without its folder.
        QCOMPARE(dlg.BaseNameLabel()->text(), QStringLiteral("old.bin"));
        ShowActive(&dlg);
        Type(dlg.BaseEdit(), P("old.bin"));
        Type(dlg.OutEdit(), P("rebuilt.bin"));
        dlg.grab().save(QStringLiteral("/tmp/zvd-open-dialog.png"));
        QTest::mouseClick(dlg.UpgradeButton(), Qt::LeftButton);
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kUpdated));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(ReadFile(P("rebuilt.bin")) == m_new);
    }

    // The success box is information, and the progress window is gone when it shows.
    void successComesAfterTheProgressWindowCloses() {
        QStringList seen;
        // The answerer runs inside the message box call, so it sees which windows are visible at
        // that moment; a look at the windows after the click would come too late. The previous
        // answerer is kept and put back below.
        ZMessageAnswerer previous =
            SetMessageAnswerer([&](const QString& text, const QString&, unsigned style) {
                bool bProgress = false;
                // The progress window may still exist as a hidden object, so its visibility is
                // tested and not just its presence.
                for (QWidget* pWnd : QApplication::allWidgets())
                    bProgress =
                        bProgress || (qobject_cast<CZvdProgressWnd*>(pWnd) && pWnd->isVisible());
                // Text, icon and window state go into one string, so a single comparison covers
                // them and their order. A correct entry ends in "icon=info progress=0".
                seen << QStringLiteral("%1 icon=%2 progress=%3")
                            .arg(text)
                            .arg((style & ZMB_ICONMASK) == ZMB_ICONINFORMATION ? "info" : "other")
                            .arg(bProgress);
                return ZID_OK;
            });
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        dlg.OldEdit()->setText(P("old.bin"));
        dlg.NewEdit()->setText(P("new.bin"));
        dlg.OutEdit()->setText(P("shown"));
        QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
        CZvdOpenDlg open(P("shown.zvd"));
        QVERIFY(open.Init());
        ShowActive(&open);
        open.BaseEdit()->setText(P("old.bin"));
        open.OutEdit()->setText(P("shown.bin"));
        QTest::mouseClick(open.UpgradeButton(), Qt::LeftButton);
        SetMessageAnswerer(previous);
        QCOMPARE(seen, QStringList({QString(ZvdMsg::kReady) + " icon=info progress=0",
                                    QString(ZvdMsg::kUpdated) + " icon=info progress=0"}));
    }

    void upgradeRefusalsKeepDialogOpen() {
        MakeDiff();
        Bytes other = m_old;
        // One flipped bit keeps the length the same, so only the CRC tells this file from the
        // right base.
        other[5] ^= 1;
        WriteFile(P("other.bin"), other);
        CMessageBoxRecorder rec;
        CZvdOpenDlg dlg(P("d.zvd"));
        QVERIFY(dlg.Init());
        ShowActive(&dlg);
        // An empty output field takes the focus, and nothing is said.
        Type(dlg.BaseEdit(), P("other.bin"));
        QTest::mouseClick(dlg.UpgradeButton(), Qt::LeftButton);
        QCOMPARE(rec.Count(), 0);
        QVERIFY(dlg.OutEdit()->hasFocus());
        Type(dlg.OutEdit(), P("never.bin"));
        QTest::mouseClick(dlg.UpgradeButton(), Qt::LeftButton);
        QCOMPARE(rec.Count(), 1);
        // The refusal names the base path as typed, and the focus goes back to the base field so
        // that it can be corrected.
        QCOMPARE(rec.Last().m_strText,
                 ZvdToQt(ZvdMsg::Format(ZvdMsg::kWrongBase, ZvdFromQt(P("other.bin")))));
        QVERIFY(dlg.BaseEdit()->hasFocus());
        QVERIFY(dlg.isVisible());
        QVERIFY(!QFile::exists(P("never.bin")));
    }

    void openingBadFilesSaysWhyAndCloses() {
        MakeDiff();
        Bytes file = ReadFile(P("d.zvd"));
        // The name field starts at byte 12 and "old.bin" takes seven bytes, so the terminator is
        // byte 19. Byte 20 changes no visible name, and the file's CRC has to catch it.
        file[20] ^= 0x40; // inside the OLD name field, after its terminator
        WriteFile(P("corrupt.zvd"), file);
        // One byte less than the smallest valid file, which has 76 header bytes and a 4-byte CRC.
        WriteFile(P("short.zvd"), Bytes(79, 'z'));
        const struct {
            QString path;
            const char* text;
        } cases[] = {{P("corrupt.zvd"), ZvdMsg::kCorrupt},
                     {P("short.zvd"), ZvdMsg::kNotValid},
                     {P("missing.zvd"), ZvdMsg::kCannotRead}};
        for (const auto& c : cases) {
            CMessageBoxRecorder rec;
            CZvdOpenDlg dlg(c.path);
            // Init reports the reason itself and returns false, so the dialog is never shown for
            // such a file.
            QVERIFY(!dlg.Init());
            QCOMPARE(rec.Count(), 1);
            QCOMPARE(rec.Last().m_strText, ZvdToQt(ZvdMsg::Format(c.text, ZvdFromQt(c.path))));
        }
    }

    void cancelDuringRebuildSaysUserAbort() {
        MakeDiff();
        CMessageBoxRecorder rec;
        CZvdOpenDlg dlg(P("d.zvd"));
        QVERIFY(dlg.Init());
        ShowActive(&dlg);
        dlg.BaseEdit()->setText(P("old.bin"));
        dlg.OutEdit()->setText(P("aborted.bin"));
        // Queued before the click on Upgrade, which does not return until the rebuild is over; the
        // callback runs when the rebuild services messages and finds its progress window as a
        // child of the dialog.
        Soon([&] {
            auto* pWnd = dlg.findChild<CZvdProgressWnd*>();
            QVERIFY(pWnd);
            QTest::mouseClick(pWnd->CancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.UpgradeButton(), Qt::LeftButton);
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kUserAbort));
        QVERIFY(!QFile::exists(P("aborted.bin")));
    }

    void browseButtonsFillFields() {
        QStringList asked;
        // Save and open requests get different answers, so the field checks show which kind of
        // dialog filled a field. The starting paths are logged in click order.
        SetFileDialogAnswerer([&](EFileDialog kind, const QString&, const QString& path) {
            asked << QString(kind == EFileDialog::Save ? "save:" : "open:") + path;
            return kind == EFileDialog::Save ? P("chosen") : P("picked.bin");
        });
        CZvdNewDlg dlg;
        QTest::mouseClick(dlg.findChild<QPushButton*>("1002"), Qt::LeftButton);
        QTest::mouseClick(dlg.findChild<QPushButton*>("1004"), Qt::LeftButton);
        QTest::mouseClick(dlg.findChild<QPushButton*>("1003"), Qt::LeftButton);
        QCOMPARE(dlg.OldEdit()->text(), P("picked.bin"));
        QCOMPARE(dlg.NewEdit()->text(), P("picked.bin"));
        // The name of a difference file gets its extension as soon as it is chosen; the rebuilt
        // file's name, checked below, stays "chosen".
        QCOMPARE(dlg.OutEdit()->text(), P("chosen.zvd"));
        // MakeDiff sets its fields directly and asks for no file, so it adds nothing to the log.
        MakeDiff();
        CZvdOpenDlg open(P("d.zvd"));
        QVERIFY(open.Init());
        QTest::mouseClick(open.findChild<QPushButton*>("1002"), Qt::LeftButton);
        QTest::mouseClick(open.findChild<QPushButton*>("1004"), Qt::LeftButton);
        QCOMPARE(open.BaseEdit()->text(), P("picked.bin"));
        QCOMPARE(open.OutEdit()->text(), P("chosen"));
        // The answerer refers to the local list, so it is removed before the test returns.
        SetFileDialogAnswerer({});
        // Each starts at its field's path, a bare name or an empty field beside the other files.
        QCOMPARE(asked, QStringList({"open:", "open:" + m_dir.path(), "save:" + P("Untitled"),
                                     "open:" + P("old.bin"), "save:" + m_dir.path()}));
    }

    void f1OpensHelpAtKeyword() {
        QList<QUrl> opened;
        // Returning true tells the caller that the page was opened; the URL is just kept for the
        // checks. The opener is removed again before the list goes out of scope.
        SetHelpOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        QTest::keyClick(dlg.OldEdit(), Qt::Key_F1);
        MakeDiff();
        CZvdOpenDlg open(P("d.zvd"));
        QVERIFY(open.Init());
        ShowActive(&open);
        QTest::keyClick(open.BaseEdit(), Qt::Key_F1);
        SetHelpOpener({});
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].fragment(), QStringLiteral("HIDD_DIFF_NEW"));
        QCOMPARE(opened[1].fragment(), QStringLiteral("HIDD_DIFF_OPEN"));
        QVERIFY(opened[0].toLocalFile().endsWith("/Zandrel.html"));
    }

    void aboutBoxFromWindowMenu() {
        CZvdNewDlg dlg;
        ShowActive(&dlg);
        QAction* pAbout = dlg.findChild<QAction*>("AboutAction");
        QVERIFY(pAbout);
        QCOMPARE(pAbout->text(), QStringLiteral("&About zvd..."));
        QVERIFY(dlg.actions().first()->isSeparator());
        QString title, text;
        // trigger() blocks while the box is open, so the callback that reads and closes the box
        // has to be queued first.
        Soon([&] {
            QWidget* pBox = QApplication::activeModalWidget();
            QVERIFY(pBox && pBox->objectName() == "AboutZvd");
            title = pBox->windowTitle();
            // The texts of all labels are joined, so an additional label with text would fail the
            // comparison too.
            for (QLabel* l : pBox->findChildren<QLabel*>())
                text += l->text();
            pBox->grab().save(QStringLiteral("/tmp/zvd-about.png"));
            QTest::mouseClick(pBox->findChild<QPushButton*>(), Qt::LeftButton);
        });
        pAbout->trigger();
        QCOMPARE(title, QStringLiteral("About zvd"));
        QCOMPARE(text, QStringLiteral("zvd Version 1.0"));
    }

    // The command line as the editor passes it, through the program's own entry.
    void runAsStartedByEditor() {
        MakeDiff();
        CMessageBoxRecorder rec;
        Soon([&] {
            auto* pDlg = qobject_cast<CZvdOpenDlg*>(QApplication::activeModalWidget());
            QVERIFY(pDlg);
            Type(pDlg->BaseEdit(), P("old.bin"));
            Type(pDlg->OutEdit(), P("e2e.bin"));
            QTest::mouseClick(pDlg->UpgradeButton(), Qt::LeftButton);
        });
        // ZvdRun does not return until the dialog closes; the callback above fills it in and
        // presses Upgrade, which closes it on success.
        ZvdRun({"/o", P("d.zvd")});
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kUpdated));
        QVERIFY(ReadFile(P("e2e.bin")) == m_new);

        Soon([&] {
            auto* pDlg = qobject_cast<CZvdNewDlg*>(QApplication::activeModalWidget());
            QVERIFY(pDlg);
            QTest::mouseClick(pDlg->findChild<QPushButton*>("2"), Qt::LeftButton);
        });
        ZvdRun({"/c"});
        // Still the one message of the upgrade: closing the new-file dialog without generating
        // adds none.
        QCOMPARE(rec.Count(), 1);
        // The switches are matched exactly: lower case, with a slash, and "/o" with one path.
        // Anything else gets the same message and opens no dialog.
        for (const QStringList& args :
             {QStringList{}, QStringList{"/C"}, QStringList{"/o", "a", "b"}, QStringList{"-c"}}) {
            rec.Clear();
            ZvdRun(args);
            QCOMPARE(rec.Count(), 1);
            QCOMPARE(rec.Last().m_strText, QString(ZvdMsg::kNotCalled));
        }
    }

    // The built program: command lines that end on their own, headless.
    void programRefusesBadCommandLine() {
        // The test needs this variable to name the folder of the built program. Without it the
        // path becomes "/zvd" and the next check fails.
        const QString zvd = qEnvironmentVariable("ZANDREL_PROGRAM_DIR") + "/zvd";
        QVERIFY(QFile::exists(zvd));
        const struct {
            QStringList args;
            QString text;
        } cases[] = {
            {{"/C"}, ZvdMsg::kNotCalled},
            {{"/o", "x", "y"}, ZvdMsg::kNotCalled},
            {{"/o", P("missing.zvd")},
             ZvdToQt(ZvdMsg::Format(ZvdMsg::kCannotRead, ZvdFromQt(P("missing.zvd"))))},
        };
        for (const auto& c : cases) {
            QProcess proc;
            proc.start(zvd, c.args);
            QVERIFY(proc.waitForFinished(20000));
            // A refusal is no error to the shell: the exit code is 0, and the message on standard
            // error is what tells the cases apart.
            QCOMPARE(proc.exitCode(), 0);
            QVERIFY2(
                QString::fromLocal8Bit(proc.readAllStandardError()).contains("[zvd] " + c.text),
                qPrintable(c.text));
        }
    }
};

// Supplies main() with a QApplication. The .moc file below it is needed because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(ZvdDialogsTest)
#include "ZvdDialogsTest.moc"
