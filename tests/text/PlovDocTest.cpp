/*
 * Runs CPlovDoc through opening, saving, undo, menu commands and auto-save against real files, and
 * compares text, title, message boxes and stored entries with fixed expectations. The tests share
 * one temporary folder and the application-wide settings, profile and syntax list, so each test
 * uses its own file names and init() turns auto-save off before each one. Where a test creates a
 * CMessageBoxRecorder, it does so before the open or save whose boxes it checks. Several auto-save
 * checks depend on the document's destructor, so inner blocks end a document's life before the
 * file system and profile are looked at.
 */
#include "text/PlovDoc.h"
#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing the
// result with QByteArray() does not prove that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: a failed open marks the test as failed, but the calling
// test goes on with its next statement. The file is closed, and so flushed, when f goes out of
// scope, which lets callers read it at once.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The explicit length keeps NUL bytes inside the text, and the constructor copies, so the result
// does not change with later edits of the document.
QByteArray TextOf(const CPlovDoc& d) {
    return QByteArray(d.Core().Text(), d.Core().Length());
}

// True when every group and other bit is clear and the owner can both read and write. The owner's
// execute bit is not looked at. A new QFileInfo is made on each call, so a file that was removed
// and written again is judged by its present permissions.
bool OwnerOnly(const QString& path) {
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    const auto p = QFileInfo(path).permissions();
    return (p & others) == 0 && (p & QFile::ReadOwner) && (p & QFile::WriteOwner);
}

// False has two meanings here: the document did not handle the command, or it handled it and left
// it disabled. A check of !Enabled() therefore accepts both.
bool Enabled(CPlovDoc& d, int nID) {
    CCmdUI ui(nID);
    return d.OnUpdateCmdUI(ui) && ui.m_bEnabled;
}

// The setting belongs to the application, not to a document, so it stays in force for later
// documents until it is changed again. Set it before OnNewDocument or OnOpenDocument, as the tests
// here do.
void SetAutoSaveMins(int n) {
    AppSettings().Change([n](CSettings& s) { s.m_nAutoSaveMins = n; });
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row.
class PlovDocTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before all the tests. It adds a syntax for .cpp and .h names to the application's
    // list and keeps the returned index, which saveAsSwitchesTheSyntax compares with the
    // document's syntax after saving as a.cpp.
    void initTestCase() {
        CSyntax cpp;
        cpp.m_szName = MakeSynString("Cpp");
        cpp.m_szExtensions = MakeSynString(".cpp.h.");
        CSynBlock com;
        com.szStart = MakeSynString("/*");
        com.SetStrings({}, {"*/"}, {});
        cpp.m_blocks = {com};
        m_nCpp = CSyntaxList::App().Add(cpp);
    }
    // Runs before each test and again before each data row. Resetting the interval here also
    // covers a test that stopped at a failed check before reaching its own reset.
    void init() {
        QVERIFY(m_dir.isValid());
        SetAutoSaveMins(0);
    }

    void missingFileReportsAndFails() {
        CMessageBoxRecorder boxes;
        CPlovDoc d;
        const QString path = m_dir.filePath(QStringLiteral("absent.txt"));
        QVERIFY(!d.OnOpenDocument(path));
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText,
                 QStringLiteral("Cannot open \" %1 \" for read.").arg(path));
        QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error"));
        QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONERROR);
        // A failed open leaves a document with no text, not one holding part of a file.
        QCOMPARE(d.Core().Length(), 0);
    }

    void lineEndsSurviveOpenAndSave_data() {
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("unix");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<int>("boxes");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << true
                            << QByteArray("a\nb\n") << 0;
        // One CR is enough to clear the Unix flag, and saving goes by that flag: the text holds a
        // bare LF in memory and gets its CR LF back on disk.
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\nb") << false
                               << QByteArray("a\r\nb") << 0;
        // Two lone CRs still give one box, since the warning is per file and not per line end. The
        // flag is false, so the save writes CR LF and the file grows from 5 bytes to 7.
        QTest::newRow("lone CR") << QByteArray("a\rb\rc") << QByteArray("a\nb\nc") << false
                                 << QByteArray("a\r\nb\r\nc") << 1;
        // Text ends at the 0x1A byte. Of the 10 bytes on disk 4 are loaded, and saving writes just
        // those 4 back. No box announces it.
        QTest::newRow("0x1A") << QByteArray("kept\x1A gone") << QByteArray("kept") << true
                              << QByteArray("kept") << 0;
    }
    void lineEndsSurviveOpenAndSave() {
        QFETCH(QByteArray, disk);
        QFETCH(QByteArray, text);
        QFETCH(bool, unix);
        QFETCH(QByteArray, saved);
        QFETCH(int, boxes);
        CMessageBoxRecorder rec;
        const QString path = m_dir.filePath(QStringLiteral("ends.txt"));
        WriteAll(path, disk);
        CPlovDoc d;
        QVERIFY(d.OnOpenDocument(path));
        QCOMPARE(TextOf(d), text);
        QCOMPARE(d.Store().m_bUnix, unix);
        QCOMPARE(rec.Count(), boxes);
        // Last() is read only in rows that expect a box; in the others nothing has been recorded.
        if (boxes) {
            QCOMPARE(rec.Last().m_strText,
                     QStringLiteral("Lines ending with only a carrige return has beendetected. "
                                    "These will be replaced to include a line feed."));
            QCOMPARE(rec.Last().m_strCaption, QStringLiteral("Warning:"));
            QCOMPARE(rec.Last().m_nIcon, ZMB_ICONINFORMATION);
        }
        QVERIFY(d.OnSaveDocument(path));
        QCOMPARE(ReadAll(path), saved);
    }

    // A save that fails must not mark the document as saved: the change count and the star in the
    // title stay, so the user is still told about unsaved work.
    void failedSaveKeepsFileAndCounter() {
        CMessageBoxRecorder rec;
        CPlovDoc d;
        d.SetTitle(QStringLiteral("Untitled1"));
        QVERIFY(d.OnNewDocument());
        d.InsertText(0, "abc", 3);
        const QString path = m_dir.filePath(QStringLiteral("folder.txt"));
        // A folder with the target's name makes the save fail whatever the user's rights are, and
        // the last check shows that the folder was not replaced.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.txt")));
        QVERIFY(!d.OnSaveDocument(path));
        QCOMPARE(rec.Last().m_strText,
                 QStringLiteral("Cannot open \" %1 \" for writing.").arg(path));
        QCOMPARE(rec.Last().m_strCaption, QStringLiteral("Error"));
        QCOMPARE(d.Core().m_nChanges, 1);
        QVERIFY(d.GetTitle().endsWith(QLatin1Char('*')));
        QVERIFY(QFileInfo(path).isDir());
    }

    // The star follows the distance from the last saved state, not whether an edit ever took
    // place, so undo and redo can both set it and clear it.
    void titleFollowsTheCounterThroughUndoAndSave() {
        CMessageBoxRecorder rec;
        CPlovDoc d;
        d.SetTitle(QStringLiteral("Untitled2"));
        QVERIFY(d.OnNewDocument());
        QVERIFY(!Enabled(d, ID_EDIT_UNDO));
        // Each call passes a single char with length 1, so the text needs no terminating NUL. The
        // three inserts follow on from each other and count as one undo step: the single Undo
        // below already brings back the title without a star.
        for (char c : {'a', 'b', 'c'})
            d.InsertText(d.Core().Length(), &c, 1);
        QCOMPARE(d.GetTitle(), QStringLiteral("Untitled2*"));
        QVERIFY(Enabled(d, ID_EDIT_UNDO));
        QVERIFY(!Enabled(d, ID_EDIT_REDO));
        CTextSelection sel;
        d.Core().Undo(sel);
        QCOMPARE(d.GetTitle(), QStringLiteral("Untitled2"));
        QVERIFY(Enabled(d, ID_EDIT_REDO));
        d.Core().Redo(sel);
        const QString path = m_dir.filePath(QStringLiteral("counted.txt"));
        QVERIFY(d.DoSave(path));
        QCOMPARE(d.GetTitle(), QStringLiteral("counted.txt"));
        // The save made the state with "abc" the clean one. Undo now moves away from it and sets
        // the star, and Redo returns to it and clears the star.
        d.Core().Undo(sel);
        QCOMPARE(d.GetTitle(), QStringLiteral("counted.txt*"));
        d.Core().Redo(sel);
        QCOMPARE(d.GetTitle(), QStringLiteral("counted.txt"));
    }

    // The same text is laid out under two syntaxes. As a.txt it has syntax 0 and a single block;
    // saving as a.cpp picks the syntax by the new name and divides the text again.
    void saveAsSwitchesTheSyntax() {
        CMessageBoxRecorder rec;
        const QString path = m_dir.filePath(QStringLiteral("a.txt"));
        WriteAll(path, "/* x */ y");
        CPlovDoc d;
        QVERIFY(d.OnOpenDocument(path));
        d.SetPathName(path);
        QCOMPARE(d.Store().m_nSyntax, 0);
        QCOMPARE(d.Store().m_blocks.Count(), 1);
        int layouts = 0;
        // Connected after the open, so the count covers the save alone. Exactly one signal is
        // expected for the change of syntax.
        connect(&d, &CPlovDoc::layoutChanged, this, [&] { ++layouts; });
        QVERIFY(d.DoSave(m_dir.filePath(QStringLiteral("a.cpp"))));
        QCOMPARE(d.Store().m_nSyntax, m_nCpp);
        QCOMPARE(layouts, 1);
        QCOMPARE(d.Store().m_blocks.Count(), 3); // plain 0, comment, plain
    }

    void commandsOfTheDocument() {
        CPlovDoc d;
        QVERIFY(d.OnCmdMsg(ID_VIEW_BIGGERFONT));
        // This is the new document's height after one step, so a change to either the starting
        // height or the step shows up here.
        QCOMPARE(d.Core().m_nFontHeight, -15);
        d.Core().m_bookmarks = {{0, 0}};
        // Starts at 0 so that the -1 expected below can only have come from the signal.
        int lastRedraw = 0;
        connect(&d, &CPlovDoc::linesChanged, this, [&](int, int last) { lastRedraw = last; });
        QVERIFY(d.OnCmdMsg(ID_BOOKMARK_REMOVEALL));
        QVERIFY(d.Core().m_bookmarks.empty());
        QCOMPARE(lastRedraw, -1);
    }

    // With an interval of 0 a new document gets neither a copy nor a profile entry. With 5 it gets
    // both at once, the entry being stored under the title because there is no path yet.
    void autoSaveCopyIsPrivateAndRegistered() {
        SetAutoSaveMins(0);
        {
            CPlovDoc d;
            d.SetTitle(QStringLiteral("Untitled3"));
            QVERIFY(d.OnNewDocument());
            QVERIFY(d.m_strAutoSavePath.isEmpty());
            QVERIFY(ReadAutoSaveEntry(AppProfile(), "Untitled3").m_strTmpPath.empty());
        }
        SetAutoSaveMins(5);
        QString copy;
        {
            CPlovDoc d;
            d.SetTitle(QStringLiteral("Untitled4"));
            QVERIFY(d.OnNewDocument());
            copy = d.m_strAutoSavePath;
            QVERIFY(QFileInfo(copy).fileName().startsWith(QStringLiteral("$Zn")));
            QVERIFY(OwnerOnly(copy));
            QCOMPARE(FromProfile(ReadAutoSaveEntry(AppProfile(), "Untitled4").m_strTmpPath), copy);
            d.InsertText(0, "one\ntwo", 7);
            // Called directly, so the test does not wait for the timer. The copy is written with
            // CR LF although the text in memory holds a bare LF.
            d.WriteAutoSave();
            QCOMPARE(ReadAll(copy), QByteArray("one\r\ntwo"));
            QFile::remove(copy); // written again, still for the user alone
            d.WriteAutoSave();
            QVERIFY(OwnerOnly(copy));
        }
        // The document's destructor has removed both the copy and its entry, so a normal close
        // leaves nothing to recover at the next start.
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(ReadAutoSaveEntry(AppProfile(), "Untitled4").m_strTmpPath.empty());
    }

    // The second copy differs from the file in its line ends alone. After folding, both are "line"
    // and an LF, so the document must open as unmodified.
    void recoveryTakesTheNewerCopy_data() {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<bool>("modified");
        QTest::newRow("differs") << QByteArray("unsaved\r\nwork") << true;
        QTest::newRow("same") << QByteArray("line\r\n") << false;
    }
    void recoveryTakesTheNewerCopy() {
        QFETCH(QByteArray, copy);
        QFETCH(bool, modified);
        SetAutoSaveMins(1);
        CMessageBoxRecorder rec;
        const QString path = m_dir.filePath(QStringLiteral("recover.txt"));
        WriteAll(path, "line\n");
        const QString tmp = m_dir.filePath(QStringLiteral("$Zncopy"));
        WriteAll(tmp, copy);
        QFile(tmp).setFileTime(QFileInfo(path).lastModified().addSecs(10),
                               QFileDevice::FileModificationTime);
        // The entry is found by the file's absolute path, so the key has to be built from the same
        // form. Together with the copy on disk it imitates what an interrupted run leaves behind.
        const std::string key = AutoSaveKeyName(ToProfile(QFileInfo(path).absoluteFilePath()), "");
        WriteAutoSaveTmpPath(AppProfile(), key, ToProfile(tmp));
        {
            CPlovDoc d;
            QVERIFY(d.OnOpenDocument(path));
            d.SetPathName(path);
            QCOMPARE(TextOf(d), QByteArray(copy).replace("\r\n", "\n"));
            // The text may come from the copy, but the document still stands for the original
            // file, so a save goes there.
            QCOMPARE(d.GetPathName(), QFileInfo(path).absoluteFilePath());
            QCOMPARE(d.IsModified(), modified);
            QCOMPARE(d.GetTitle().endsWith(QLatin1Char('*')), modified);
            QVERIFY(d.Store().m_bUnix); // the file's own line ends
            // The document takes the found copy over as its own auto-save file. That is why the
            // copy is gone once the block has ended.
            QCOMPARE(d.m_strAutoSavePath, tmp);
        }
        QVERIFY(!QFileInfo::exists(tmp));
        SetAutoSaveMins(0);
    }

    // An empty auto-save copy means that the document equals its file. It must not be recovered as
    // an empty text, which would hide the file's contents.
    void crashBeforeTheFirstTickRecoversTheFileText() {
        SetAutoSaveMins(1);
        CMessageBoxRecorder rec;
        const QString path = m_dir.filePath(QStringLiteral("early.txt"));
        WriteAll(path, "kept\ntext\n");
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                QFileDevice::FileModificationTime);
        CPlovDoc first; // stays open: its copy is what a crash would leave behind
        QVERIFY(first.OnOpenDocument(path));
        first.SetPathName(path);
        const QString copy = first.m_strAutoSavePath;
        // What the next start would open, with first's entry put back afterwards.
        auto reopened = [&](const QByteArray& expected, bool bModified) {
            {
                // The inner block destroys this document before first writes its entry again; in
                // the other order, second's clean-up could undo the rewrite.
                CPlovDoc second;
                QVERIFY(second.OnOpenDocument(path));
                QCOMPARE(TextOf(second), expected);
                QCOMPARE(second.IsModified(), bModified);
                // A document deletes the copy it holds when it is destroyed. Clearing the path
                // keeps first's file on disk for the steps that follow.
                if (second.m_strAutoSavePath == copy)
                    second.m_strAutoSavePath.clear(); // first's copy stays
            }
            first.RewriteAutoSaveEntry();
        };
        // Opened and ticked, never changed: the copy stays empty, the file is what opens.
        first.WriteAutoSave();
        QCOMPARE(ReadAll(copy), QByteArray());
        // The empty copy is no older than the file, so age alone cannot decide which of the two to
        // open.
        QVERIFY(QFileInfo(copy).lastModified() >= QFileInfo(path).lastModified());
        reopened("kept\ntext\n", false);
        // Changed: the next tick writes the copy, and it is recovered.
        first.InsertText(0, "new ", 4);
        // An edit by itself does not touch the copy; WriteAutoSave does.
        QCOMPARE(ReadAll(copy), QByteArray());
        first.WriteAutoSave();
        QCOMPARE(ReadAll(copy), QByteArray("new kept\r\ntext\r\n"));
        reopened("new kept\ntext\n", true);
        // Back to the file's text: the tick empties the copy again.
        CTextSelection sel{0, 0};
        QVERIFY(first.Core().Undo(sel));
        QVERIFY(!first.IsModified());
        first.WriteAutoSave();
        QCOMPARE(ReadAll(copy), QByteArray());
        reopened("kept\ntext\n", false);
        SetAutoSaveMins(0);
    }

    void nulBytesAreNeverDroppedSilently() {
        const QString path = m_dir.filePath(QStringLiteral("nul.txt"));
        WriteAll(path, QByteArray("a\0b", 3));
        {
            // The recorder answers the question with No, and the open then fails. The block ends
            // this recorder before the next one, which answers Yes, is made.
            CMessageBoxRecorder rec(ZID_NO);
            CPlovDoc d;
            QVERIFY(!d.OnOpenDocument(path));
            QCOMPARE(rec.Count(), 1);
            QCOMPARE(rec.Last().m_nButtons, ZMB_YESNO);
        }
        CMessageBoxRecorder rec(ZID_YES);
        CPlovDoc d;
        QVERIFY(d.OnOpenDocument(path));
        // After Yes each NUL becomes a space, so the length stays 3. The file keeps its NUL until
        // the document is saved.
        QCOMPARE(TextOf(d), QByteArray("a b"));
        QCOMPARE(ReadAll(path), QByteArray("a\0b", 3));
    }

    // A title alone is not enough for a window entry; a path is. The file w.txt is never created,
    // so the path need not exist on disk. Auto-save is off here, which shows that the window entry
    // does not depend on it.
    void windowEntryOnlyForFiles() {
        QWidget frame;
        frame.setGeometry(10, 20, 300, 200);
        CPlovDoc untitled;
        untitled.SetTitle(QStringLiteral("Untitled9"));
        untitled.RememberWindow(&frame, 5, 2);
        QVERIFY(ReadAutoSaveEntry(AppProfile(), "Untitled9").m_strWndPos.empty());
        CPlovDoc named;
        const QString path = m_dir.filePath(QStringLiteral("w.txt"));
        named.SetPathName(path);
        named.RememberWindow(&frame, 5, 2);
        const CAutoSaveEntry e = ReadAutoSaveEntry(AppProfile(), ToProfile(path));
        QVERIFY(!e.m_strWndPos.empty());
        QCOMPARE(e.m_nCursorPos, 5);
        QCOMPARE(e.m_nLinePos, 2);
    }

private:
    // Removed with its contents when the test object is destroyed. Files stay between tests, so a
    // new test needs a name that no other test uses.
    QTemporaryDir m_dir;
    int m_nCpp = 0;
};

// The generated main creates the application object, which must exist before
// windowEntryOnlyForFiles makes its QWidget.
QTEST_MAIN(PlovDocTest)
#include "PlovDocTest.moc"
