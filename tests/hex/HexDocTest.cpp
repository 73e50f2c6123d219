/*
 * Drives CHexDoc through opening, saving, undo and autosave recovery on real files, with a
 * CMessageBoxRecorder answering and recording the message boxes. initTestCase points the profile
 * at a temporary home before any document exists, so that autosave entries are kept there. The
 * documents' files live in a second temporary folder that all tests share, which is why each test
 * uses file names of its own. The autosave interval is shared state too: it starts at 0, and a
 * test that raises it to 5 sets it back at its end.
 */
#include "hex/HexDoc.h"
#include "framework/AppSettings.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as "<missing>", so a comparison with an empty array passes
// only if the file exists and is empty.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class HexDocTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_dir;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Puts one 'X' in front of the data, so the leading X bytes in a saved file count the edits it
    // holds: "disk" becomes "Xdisk", then "XXdisk".
    static void Edit(CHexDoc& doc) {
        uint8_t b = 'X';
        QVERIFY(doc.InsertBytes(0, &b, 1));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid() && m_dir.isValid());
        SetAppProfileDir(m_home.path());
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }

    void saveOffersABackupMadeBeforeTheFileIsReplaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bak");
        // Qt runs the test once per row: here the extension is replaced, in the next row there is
        // none and .BAK is appended.
        QTest::newRow("extension") << "data.bin"
                                   << "data.BAK";
        QTest::newRow("no extension") << "name"
                                      << "name.BAK";
    }
    void saveOffersABackupMadeBeforeTheFileIsReplaced() {
        QFETCH(QString, name);
        QFETCH(QString, bak);
        WriteFile(Path(name), "disk");
        CHexDoc doc;
        QVERIFY(doc.OnOpenDocument(Path(name)));
        // OnFileSave takes no path, so the document has to carry one before the save.
        doc.SetPathName(Path(name));
        Edit(doc);
        QVERIFY(doc.GetTitle().endsWith('*'));
        CMessageBoxRecorder rec;
        // The answer is queued ahead of the save because the question comes up inside OnFileSave.
        rec.Queue(ZID_YES);
        QVERIFY(doc.OnFileSave());
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, "Create backup file " + bak + "?");
        QCOMPARE(rec.Last().m_nIcon, ZMB_ICONQUESTION);
        QCOMPARE(rec.Last().m_nButtons, ZMB_YESNO);
        // The backup holds the bytes from before the edit, so it was copied before the new content
        // reached the file.
        QCOMPARE(ReadFile(Path(bak)), QByteArray("disk"));
        QCOMPARE(ReadFile(Path(name)), QByteArray("Xdisk"));
        QVERIFY(!doc.GetTitle().endsWith('*'));

        // answered No: no new copy, saved all the same; unmodified: no question
        Edit(doc);
        rec.Queue(ZID_NO);
        QVERIFY(doc.OnFileSave());
        QCOMPARE(ReadFile(Path(bak)), QByteArray("disk"));
        QCOMPARE(ReadFile(Path(name)), QByteArray("XXdisk"));
        QVERIFY(doc.OnFileSave());
        // One question for each of the two modified saves; the third save added none.
        QCOMPARE(rec.Count(), 2);
    }

    void failedSaveReportsAndStaysModified() {
        CHexDoc doc;
        QVERIFY(doc.OnNewDocument());
        Edit(doc);
        CMessageBoxRecorder rec(ZID_OK);
        QVERIFY(!doc.OnSaveDocument(Path("no/such/folder/x.bin")));
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString("Cannot open the file specified"));
        // The edit still counts as unsaved after the failure, otherwise closing the window would
        // drop it without asking.
        QVERIFY(doc.IsModified());
    }

    // The star in the title follows the distance from the saved state. Undoing the saved insertion
    // gives "abc" while the disk holds "Xabc", so the star appears; redo returns to the saved
    // bytes and it goes away.
    void undoPastTheSavePointMarksModified() {
        WriteFile(Path("u.bin"), "abc");
        CHexDoc doc;
        QVERIFY(doc.OnOpenDocument(Path("u.bin")));
        doc.SetPathName(Path("u.bin"));
        Edit(doc);
        QVERIFY(doc.OnSaveDocument(Path("u.bin")));
        QCOMPARE(doc.GetTitle(), QString("u.bin"));
        doc.Undo();
        QCOMPARE(doc.GetTitle(), QString("u.bin*"));
        doc.Redo();
        QCOMPARE(doc.GetTitle(), QString("u.bin"));
        // delete at the end changes nothing and leaves the title alone
        QVERIFY(doc.DeleteBytes(doc.Size(), 1));
        QCOMPARE(doc.GetTitle(), QString("u.bin"));
    }

    void openOfAMissingFileFails() {
        CMessageBoxRecorder rec(ZID_OK);
        CHexDoc doc;
        QVERIFY(!doc.OnOpenDocument(Path("missing.bin")));
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText, QString("Cannot open the file specified"));
    }

    // A sparse file past 2 GB: refused with its own message, no byte read.
    void openOfAFileOver2GBIsRefused() {
        const QString path = Path("huge.bin");
        WriteFile(path, "x");
        // 2^31 + 10 is 2147483658, past the int32_t maximum of 2147483647. The shift is done in
        // qint64 because the result does not fit a 32-bit int.
        QVERIFY(QFile::resize(path, (qint64(1) << 31) + 10));
        CMessageBoxRecorder rec(ZID_OK);
        CHexDoc doc;
        QVERIFY(!doc.OnOpenDocument(path));
        QCOMPARE(rec.Count(), 1);
        QVERIFY2(rec.Last().m_strText.contains("too large"), qPrintable(rec.Last().m_strText));
        QCOMPARE(doc.Size(), 0);
    }

    // Follows the copy through its life: none at interval 0; at 5 it is created by OnNewDocument,
    // filled by WriteAutoSave and removed by DeleteContents together with its profile entry. An
    // untitled document's entry is keyed by its title, so SetTitle comes before OnNewDocument.
    void autosaveCopyLivesWithTheDocument() {
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
        {
            CHexDoc doc;
            doc.SetTitle("Untitled1");
            QVERIFY(doc.OnNewDocument());
            QVERIFY(doc.m_strAutoSavePath.isEmpty());
            QVERIFY(ReadAutoSaveEntry(AppProfile(), "Untitled1").m_strTmpPath.empty());
        }
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 5; });
        QString strCopy;
        {
            CHexDoc doc;
            doc.SetTitle("Untitled2");
            QVERIFY(doc.OnNewDocument());
            strCopy = doc.m_strAutoSavePath;
            QVERIFY(QFileInfo(strCopy).fileName().startsWith("$Zn"));
            struct stat st {};
            // The copy is on disk before any edit, and only its owner may read or write it. The
            // mask drops the file type bits from the mode.
            QCOMPARE(::stat(QFile::encodeName(strCopy).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0600);
            QCOMPARE(FromProfile(ReadAutoSaveEntry(AppProfile(), "Untitled2").m_strTmpPath),
                     strCopy);
            Edit(doc);
            doc.WriteAutoSave();
            QCOMPARE(ReadFile(strCopy), QByteArray("X"));
            doc.DeleteContents(); // what closing does first
            QVERIFY(!QFile::exists(strCopy));
            QVERIFY(ReadAutoSaveEntry(AppProfile(), "Untitled2").m_strTmpPath.empty());
        }
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }

    // Two documents on one file play the session that died and the next start. The second must
    // load the file's three bytes and not the empty copy the first one registered.
    void crashBeforeTheFirstTickRecoversTheFileBytes() {
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 5; });
        QString path = Path("early.bin");
        // The length is given because the data contains a zero byte, where a plain literal would
        // end.
        WriteFile(path, QByteArray("\x01\x00\x02", 3));
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                QFileDevice::FileModificationTime);
        CHexDoc first; // stays open: its copy is what a crash would leave behind
        QVERIFY(first.OnOpenDocument(path));
        first.SetPathName(path);
        // No copy of an unchanged document, not even at a tick.
        first.WriteAutoSave();
        QVERIFY(QFileInfo::exists(first.m_strAutoSavePath));
        QCOMPARE(ReadFile(first.m_strAutoSavePath), QByteArray());
        CHexDoc second;
        QVERIFY(second.OnOpenDocument(path));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(second.Data()), second.Size()),
                 QByteArray("\x01\x00\x02", 3));
        QVERIFY(!second.IsModified());
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }

    void newerAutosaveCopyIsRecoveredAndMarkedModified() {
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 5; });
        QString path = Path("rec.bin");
        WriteFile(path, "old");
        QString copy = m_dir.filePath("$Zncopy.tmp");
        WriteFile(copy, "recovered");
        QFile f(copy);
        // ReadWrite keeps the content; WriteOnly alone would truncate the copy.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Dated from the document's own time and not from the clock, so the copy is 10 seconds
        // newer however fast the two files were written.
        QVERIFY(f.setFileTime(QFileInfo(path).lastModified().addSecs(10),
                              QFileDevice::FileModificationTime));
        f.close();
        QString key = FromProfile(AutoSaveKeyName(ToProfile(path), ""));
        // This entry is how opening finds the copy, so it must be in the profile before
        // OnOpenDocument runs.
        QVERIFY(WriteAutoSaveTmpPath(AppProfile(), ToProfile(key), ToProfile(copy)));
        {
            CHexDoc doc;
            QVERIFY(doc.OnOpenDocument(path));
            doc.SetPathName(path);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(doc.Data()), doc.Size()),
                     QByteArray("recovered"));
            // The recovered bytes are not in rec.bin yet, so the document must ask to be saved.
            QVERIFY(doc.IsModified());
            QCOMPARE(doc.m_strAutoSavePath, copy); // the copy stays this document's
        }
        // The document was destroyed at the end of the scope and took its copy with it.
        QVERIFY(!QFile::exists(copy));
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }
};

QTEST_MAIN(HexDocTest)
#include "HexDocTest.moc"
