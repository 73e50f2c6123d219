// The built programs started as a person starts them, each test with a settings folder and a
// program folder of its own: the single instance, reopening the last run, recovery after a
// kill, and the start forms that end at once.
#include "EndToEnd.h"
#include "framework/ProfileSections.h"
#include "syntax/Syntax.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {

// 300 numbered lines with CR LF ends.
QByteArray LongText() {
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    return text;
}

// 64 KB that open as a binary document.
QByteArray BinaryBytes() {
    QByteArray bytes(64 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 251 ? i * 7 : 0);
    return bytes;
}

// The one document line of a report, else the whole report.
QString OnlyDoc(const QStringList& lines) {
    const QStringList docs = DocLines(lines);
    return docs.size() == 1 ? docs[0] : lines.join('\n');
}

// The script's lines up to "ready" (all of them when it never comes).
QStringList LinesUntilReady(QProcess* p) {
    QStringList lines;
    WaitFor([&] {
        p->waitForReadyRead(50);
        while (p->canReadLine())
            lines << QString::fromLocal8Bit(p->readLine()).trimmed();
        return lines.contains("ready");
    });
    return lines;
}

// Reads the script's lines until "ready", then kills the editor as a crash would.
QStringList KillWhenReady(QProcess* p) {
    const QStringList lines = LinesUntilReady(p);
    p->kill();
    p->waitForFinished(5000);
    return lines;
}

} // namespace

class ShellEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsItsPathOver();
    void secondStartWithoutArgumentsRunsOnItsOwn();
    void restartReopensDocumentsWithCaretAndTopLine();
    void restartReopensBinaryWindowWithCaretAndTopRow();
    void windowsReopenedBeforeTheLastKeepTheirTop();
    void windowsClosedOnTheirOwnStayClosedAfterAKill();
    void killedEditorsEditsComeBackUnderTheFilesName();
    void killBeforeTheFirstChangeOpensTheFileItself();
    void killedUntitledTextComesBackAsUntitled();
    void autosaveOffDeletesOnlyThisEditorsCopies();
    void startNamingAFileStillBringsBackUnsavedWork();
    void differenceFileStartsTheToolAndEnds();
    void embeddingStartsHidden();
    void viewAsBarShowsThePngHeader();
    void binaryFindGoToAndInsertByKeys();
    void viewAsBarErrorOpensTheDefinitionsAtTheToken();
    void completeWordWithTheShippedMembers();
    void completeWordOpensAFaultyMemberFileAtItsRow();
    void macroRunsOnTheSelection();
    void macroWithAClass();
    void runawayMacroStopsWithEscape();
    void startFormsThatEndAtOnce();
    void userToolRunsOnItsKey();
    void editCommandsRewriteAndSave();
    void utf8FileTypedIntoAndSaved();
    void syntaxFileOpensTheEditorWhichSavesToTheDataFolder();
    void searchKeysInTheProgram();
    void findUtf8TextInTheProgram();
    void findInFilesJumpAndDirectory();
};

void ShellEndToEndTest::secondStartHandsItsPathOver() {
    CPlace place;
    const QString path = place.File("handed over.txt", "over\r\n");
    QProcess* pFirst = place.Editor();
    QVERIFY(place.WaitUntilRunning());
    QProcess* pSecond = place.Editor({path});
    QVERIFY(pSecond->waitForFinished(10000));
    QCOMPARE(pSecond->exitStatus(), QProcess::NormalExit);
    QCOMPARE(pSecond->exitCode(), 0);
    // The first editor opened it: its document keeps the autosave entry of that path.
    const std::string key = "AutoSave\\" + path.toStdString();
    QVERIFY(WaitFor([&] { return !place.Store().GetString(key, "tmpPath", "").empty(); }));
    QCOMPARE(pFirst->state(), QProcess::Running);
    // The forwarding process wrote none of its own settings.
    QCOMPARE(place.Store().GetInt("Settings", "LastType", 99), 99);
}

void ShellEndToEndTest::secondStartWithoutArgumentsRunsOnItsOwn() {
    CPlace place;
    QProcess* pFirst = place.Editor();
    QVERIFY(place.WaitUntilRunning());
    QProcess* pSecond = place.Editor();
    QVERIFY(!pSecond->waitForFinished(2000));
    QCOMPARE(pSecond->state(), QProcess::Running);
    QCOMPARE(pFirst->state(), QProcess::Running);
    // A path given now still goes to the first editor, which kept the channel.
    const QString path = place.File("third.txt", "3\r\n");
    QProcess* pThird = place.Editor({path});
    QVERIFY(pThird->waitForFinished(10000));
    QCOMPARE(pThird->exitCode(), 0);
    QVERIFY(WaitFor([&] {
        return !place.Store().GetString("AutoSave\\" + path.toStdString(), "tmpPath", "").empty();
    }));
}

void ShellEndToEndTest::restartReopensDocumentsWithCaretAndTopLine() {
    CPlace place;
    // Reopened last (the last run's entries come back in name order), so it ends active and
    // maximized, at the size it had.
    const QString a = place.File("z-long.txt", LongText());
    const QString b = place.File("other.cpp", "int x;\r\n");
    QStringList first = Finish(place.Driver("down:150;right:3;report;close", {b}));
    QVERIFY2(!first.contains("not finished"), qPrintable(first.join('\n')));
    QStringList run = Finish(place.Driver("report;close"));
    QCOMPARE(DocLines(run).size(), 1);
    QCOMPARE(DocLines(run)[0], DocLines(first)[0]);

    // Two documents, the long one scrolled: both come back as they were.
    QStringList before = Finish(place.Driver("open:" + a + ";down:150;right:3;report;close"));
    QStringList docsBefore = DocLines(before);
    QCOMPARE(docsBefore.size(), 2);
    const QString longBefore = docsBefore.filter("title=z-long.txt ").value(0);
    QVERIFY2(!longBefore.contains(" caret=0 ") && !longBefore.contains(" top=0 "),
             qPrintable(longBefore));
    QStringList after = Finish(place.Driver("report;close"));
    QStringList docsAfter = DocLines(after);
    docsBefore.sort();
    docsAfter.sort();
    QCOMPARE(docsAfter, docsBefore);
    QVERIFY(after.filter("box:").isEmpty());
}

void ShellEndToEndTest::restartReopensBinaryWindowWithCaretAndTopRow() {
    CPlace place;
    // Reopened last (name order), so it ends active and maximized as it was.
    const QString bin = place.File("data.bin", BinaryBytes());
    const QString text = place.File("a-notes.txt", "one\r\ntwo\r\n");
    QStringList before =
        Finish(place.Driver("open:" + bin + ";down:150;right:3;report;close", {text}));
    QStringList hexBefore = HexLines(before);
    QCOMPARE(hexBefore.size(), 1);
    QCOMPARE(hexBefore[0], QString("hex title=data.bin caret=%1 top=%2")
                               .arg(150 * 16 + 3)
                               .arg(hexBefore[0].section("top=", 1).toInt()));
    QVERIFY2(!hexBefore[0].endsWith(" top=0"), qPrintable(hexBefore[0]));
    // Twice: the first restart must leave the window as it found it.
    for (int nRun = 0; nRun < 2; ++nRun) {
        QStringList after = Finish(place.Driver("report;close"));
        QCOMPARE(HexLines(after), hexBefore);
        QCOMPARE(DocLines(after).size(), 1);
        QVERIFY(after.filter("box:").isEmpty());
    }
}

// The scrolled windows come back first (name order): the next window's maximizing makes them
// smaller, and their top line and row stay where they were.
void ShellEndToEndTest::windowsReopenedBeforeTheLastKeepTheirTop() {
    CPlace place;
    const QString a = place.File("a-long.txt", LongText());
    const QString bin = place.File("b-data.bin", BinaryBytes());
    const QString last = place.File("z-last.txt", "last\r\n");
    QStringList before = Finish(place.Driver(
        "open:" + a + ";down:150;right:3;open:" + bin + ";down:150;right:3;report;close", {last}));
    const QString longBefore = DocLines(before).filter("title=a-long.txt ").value(0);
    QVERIFY2(!longBefore.isEmpty() && !longBefore.contains(" top=0 "), qPrintable(longBefore));
    QCOMPARE(HexLines(before).size(), 1);
    QVERIFY2(!HexLines(before)[0].endsWith(" top=0"), qPrintable(HexLines(before)[0]));
    QStringList after = Finish(place.Driver("report;close"));
    QStringList docsBefore = DocLines(before), docsAfter = DocLines(after);
    docsBefore.sort();
    docsAfter.sort();
    QCOMPARE(docsAfter, docsBefore);
    QCOMPARE(HexLines(after), HexLines(before));
}

// One text and one binary window closed during the session, then a crash: the next start
// reopens only the window left open.
void ShellEndToEndTest::windowsClosedOnTheirOwnStayClosedAfterAKill() {
    CPlace place;
    const QString kept = place.File("a-kept.txt", "kept\r\n");
    const QString text = place.File("b-closed.txt", "closed\r\n");
    const QString bin = place.File("z-closed.bin", BinaryBytes());
    // A normal run leaves window entries for all three.
    QStringList first =
        Finish(place.Driver("open:" + text + ";open:" + bin + ";report;close", {kept}));
    QCOMPARE(DocLines(first).size() + HexLines(first).size(), 3);
    QCOMPARE(place.Store().EnumKeys("AutoSave").size(), size_t(3));
    QProcess* pEditor =
        place.Driver("closewindow:z-closed.bin;closewindow:b-closed.txt;report;ready;hang");
    const QStringList lines = LinesUntilReady(pEditor);
    QVERIFY(lines.contains("ready"));
    QCOMPARE(HexLines(lines), QStringList());
    QCOMPARE(DocLines(lines).size(), 1);
    QVERIFY2(DocLines(lines)[0].startsWith("doc title=a-kept.txt "), qPrintable(lines.join('\n')));
    pEditor->kill();
    QVERIFY(pEditor->waitForFinished(5000));
    QCOMPARE(place.Store().EnumKeys("AutoSave"), std::vector<std::string>{kept.toStdString()});

    QStringList after = Finish(place.Driver("report;close"));
    QCOMPARE(HexLines(after), QStringList());
    QCOMPARE(DocLines(after).size(), 1);
    QVERIFY2(DocLines(after)[0].startsWith("doc title=a-kept.txt "), qPrintable(after.join('\n')));
}

void ShellEndToEndTest::killedEditorsEditsComeBackUnderTheFilesName() {
    CPlace place;
    const QString path = place.File("kept.txt", "original\r\n");
    QProcess* pEditor = place.Driver("type:EDITED ;waitautosave;ready;hang", {path});
    QVERIFY(KillWhenReady(pEditor).contains("ready"));
    QCOMPARE(pEditor->exitStatus(), QProcess::CrashExit);

    QStringList after = Finish(place.Driver("report;close"));
    const QString doc = OnlyDoc(after);
    QVERIFY2(doc.startsWith("doc title=kept.txt* ") && doc.contains("text=EDITED%20original%0A"),
             qPrintable(doc));
    // Closing asks to save; answered No, the file keeps its text.
    QCOMPARE(after.filter("box: Save changes to").size(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("original\r\n"));
}

// Opened and left through several autosave ticks without a change: no copy of the text is
// made, and the next start opens the file, unmodified.
void ShellEndToEndTest::killBeforeTheFirstChangeOpensTheFileItself() {
    CPlace place;
    const QString path = place.File("calm.txt", "untouched\r\n");
    QVERIFY(KillWhenReady(place.Driver("wait:800;ready;hang", {path})).contains("ready"));
    const QString copy = QString::fromStdString(
        place.Store().GetString("AutoSave\\" + path.toStdString(), "tmpPath", ""));
    QVERIFY2(copy.startsWith(place.Tmp() + "/$Zn"), qPrintable(copy));
    QCOMPARE(QFileInfo(copy).size(), 0);

    QStringList after = Finish(place.Driver("report;close"));
    const QString doc = OnlyDoc(after);
    QVERIFY2(doc.startsWith("doc title=calm.txt caret=") && doc.contains("text=untouched%0A"),
             qPrintable(doc));
    QVERIFY2(after.filter("box:").isEmpty(), qPrintable(after.join('\n')));
    // The copy that was never written went with the document.
    QCOMPARE(place.Copies(), QStringList());
}

// Two editors on two settings folders share the temporary folder. Switching autosave off in
// one (View, Settings..., "Enable", OK) deletes the copies of its open documents, whose
// changes stay in their windows, and leaves the other editor's copy alone.
void ShellEndToEndTest::autosaveOffDeletesOnlyThisEditorsCopies() {
    CPlace place;
    const QString otherHome = place.Home() + "-other";
    QDir().mkpath(otherHome);
    const QString bee = place.File("b.txt", "bee\r\n");
    const QString aye = place.File("a.txt", "aye\r\n");
    QProcess* pOther = place.Driver("type:other ;waitautosave;ready;hang", {bee}, otherHome);
    const QStringList otherLines = LinesUntilReady(pOther);
    QVERIFY2(otherLines.contains("ready") && otherLines.filter("autosave not written").isEmpty(),
             qPrintable(otherLines.join('\n')));
    const QString otherCopy =
        QString::fromStdString(CProfileStore(otherHome.toStdString())
                                   .GetString("AutoSave\\" + bee.toStdString(), "tmpPath", ""));
    QVERIFY2(otherCopy.startsWith(place.Tmp() + "/$Zn"), qPrintable(otherCopy));

    const QStringList lines =
        Finish(place.Driver("type:mine ;waitautosave;wait:300;autosave:off;report;close", {aye}));
    QVERIFY2(lines.filter("autosave not written").isEmpty() && lines.filter("no command").isEmpty(),
             qPrintable(lines.join('\n')));
    // The changes stayed in the window: it closes asking to save them.
    const QString doc = OnlyDoc(lines);
    QVERIFY2(doc.startsWith("doc title=a.txt* ") && doc.contains("text=mine%20aye%0A"),
             qPrintable(doc));
    QCOMPARE(place.Store().GetInt("Settings", "AutoSaveMins", -1), 0);
    QVERIFY(place.Store().GetString("AutoSave\\" + aye.toStdString(), "tmpPath", "").empty());
    // Only the other editor's copy is left, with its text.
    QCOMPARE(place.Copies(), QStringList{QFileInfo(otherCopy).fileName()});
    QFile copy(otherCopy);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll().startsWith("other bee"));
    QCOMPARE(CProfileStore(otherHome.toStdString()).GetInt("Settings", "AutoSaveMins", -1), -1);
}

// Ctrl+N, typing, an autosave, a kill: the next start shows the text as "Untitled1", not
// saved. A copy that no entry names (left by another crash) is deleted at that start.
void ShellEndToEndTest::killedUntitledTextComesBackAsUntitled() {
    CPlace place;
    const QStringList lines =
        KillWhenReady(place.Driver("new;type:draft of a note;waitautosave;ready;hang"));
    QVERIFY2(lines.contains("ready") && lines.filter("autosave not written").isEmpty(),
             qPrintable(lines.join('\n')));
    const QStringList copies = place.Copies();
    QCOMPARE(copies.size(), 1);
    // A copy's name carries a tag of its settings store after "$Zn".
    const QString ours = copies[0].left(copies[0].indexOf('-') + 1);
    QVERIFY2(ours.size() == 12, qPrintable(copies[0]));
    QFile stray(place.Tmp() + "/" + ours + "Stray1");
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("left by an older crash");
    QVERIFY(stray.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    stray.close();
    const QString other = place.File("$Zn-not-in-tmp", "x");
    QFile otherStore(place.Tmp() + "/$Zn00000000-of-another-store");
    QVERIFY(otherStore.open(QIODevice::WriteOnly));
    otherStore.write("another store's copy");
    QVERIFY(otherStore.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                   QFileDevice::FileModificationTime));
    otherStore.close();

    QStringList after = Finish(place.Driver("report;close"));
    const QString doc = OnlyDoc(after);
    QVERIFY2(doc.startsWith("doc title=Untitled1* ") && doc.contains("text=draft%20of%20a%20note"),
             qPrintable(doc));
    QCOMPARE(after.filter("box: Save changes to Untitled1").size(), 1);
    QVERIFY(!stray.exists());
    QVERIFY(QFile::exists(other));
    // Closed without saving, normally: nothing comes back, and the copy is gone.
    QCOMPARE(place.Copies(), QStringList{QFileInfo(otherStore).fileName()});
    otherStore.remove();
    QCOMPARE(DocLines(Finish(place.Driver("report;close"))), QStringList());
}

// After a kill, a start that names a file opens that file and, of the last run, only the
// documents with unsaved work; an unchanged one stays closed.
void ShellEndToEndTest::startNamingAFileStillBringsBackUnsavedWork() {
    CPlace place;
    const QString calm = place.File("a-calm.txt", "calm\r\n");
    const QString edited = place.File("b-edited.txt", "edited\r\n");
    const QString named = place.File("c-named.txt", "named\r\n");
    const QStringList lines = KillWhenReady(
        place.Driver("open:" + edited +
                         ";type:NEW ;waitautosave;new;type:draft;waitautosave;wait:600;ready;hang",
                     {calm}));
    QVERIFY2(lines.contains("ready") && lines.filter("autosave not written").isEmpty(),
             qPrintable(lines.join('\n')));

    QStringList docs = DocLines(Finish(place.Driver("report;close", {named})));
    docs.sort();
    QVERIFY2(docs.size() == 3, qPrintable(docs.join('\n')));
    QVERIFY2(docs[0].startsWith("doc title=Untitled1* ") && docs[0].contains("text=draft"),
             qPrintable(docs.join('\n')));
    QVERIFY2(docs[1].startsWith("doc title=b-edited.txt* ") &&
                 docs[1].contains("text=NEW%20edited%0A"),
             qPrintable(docs.join('\n')));
    QVERIFY2(docs[2].startsWith("doc title=c-named.txt "), qPrintable(docs.join('\n')));
}

void ShellEndToEndTest::differenceFileStartsTheToolAndEnds() {
    CPlace place;
    const QString path = place.File("patch one.zvd", QByteArray("zvd2\0\0\0\0", 8));
    QProcess* pEditor = place.Editor({path});
    QVERIFY(pEditor->waitForFinished(10000));
    QFile marker(place.AppDir() + "/zvd-started");
    QVERIFY(WaitFor([&] { return marker.exists() && marker.size() > 0; }));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), ("/o " + path + "\n").toLocal8Bit());
}

void ShellEndToEndTest::embeddingStartsHidden() {
    CPlace place;
    const QStringList lines = Finish(place.Driver("report;close", {"-Embedding"}));
    QVERIFY2(lines.contains("main visible=0"), qPrintable(lines.join('\n')));
    QVERIFY(DocLines(lines).isEmpty());
}

void ShellEndToEndTest::startFormsThatEndAtOnce() {
    CPlace place;
    const QString file = place.File("print me.txt", "p\r\n");
    for (const QStringList& args : QList<QStringList>{{"-Unregserver"}, {"/Unregister"}}) {
        QProcess* pEditor = place.Editor(args);
        QVERIFY2(pEditor->waitForFinished(10000), qPrintable(args.join(' ')));
        QCOMPARE(pEditor->exitStatus(), QProcess::NormalExit);
    }
    // "-p" prints on the default printer and ends; the test machine has none, which it says.
    const QStringList lines = Finish(place.Driver("report", {"-p", file}));
    QCOMPARE(lines, QStringList({QString("box: Cannot print \" %1 \".").arg(file), "start ended"}));
}

// The search keys of the built program, each pressed right after the one before, and an
// Undo right after typing over a match.
void ShellEndToEndTest::searchKeysInTheProgram() {
    CPlace place;
    const QString path = place.File("find.txt", "one two one two\r\n");
    const QStringList out = Finish(place.Driver(
        "key:Ctrl+F3;report;key:F3;report;key:Shift+F3;report;type:X;report;key:Ctrl+Z;report;"
        "close",
        {path}));
    const QStringList docs = DocLines(out);
    QCOMPARE(docs.size(), 5);
    QVERIFY2(docs[0].contains(" caret=11 anchor=8 "), qPrintable(docs[0]));
    QVERIFY2(docs[1].contains(" caret=11 anchor=8 "), qPrintable(docs[1])); // no more
    QVERIFY2(docs[2].contains(" caret=3 anchor=0 "), qPrintable(docs[2]));
    QVERIFY2(docs[3].contains("text=X%20two%20one%20two"), qPrintable(docs[3]));
    QVERIFY2(docs[4].contains("text=one%20two%20one%20two"), qPrintable(docs[4]));
    QVERIFY(out.filter("box:").isEmpty());
}

// A UTF-8 file opened in the program: words with an accent and CJK typed into the Find dialog
// are found as their UTF-8 bytes, F3 finds the next.
void ShellEndToEndTest::findUtf8TextInTheProgram() {
    CPlace place;
    const QString path = place.File("utf8.txt", "na\xc3\xafve caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac "
                                                "caf\xc3\xa9\nCAF\xc3\x89\n");
    const QString shot = QDir::tempPath() + "/zandrel-find-utf8.png";
    QFile::remove(shot);
    const QStringList out = Finish(place.Driver(
        // After each dialog the editor gets the focus back, as the desktop gives it.
        QString::fromUtf8("dialogshot:%1;dialog:\xe6\x97\xa5\xe6\x9c\xac;key:Ctrl+F;report;"
                          "refocus;key:Ctrl+Home;dialog:caf\xc3\xa9;key:Ctrl+F;report;refocus;"
                          "key:F3;report;key:F3;report;close")
            .arg(shot),
        {path}));
    QCOMPARE(out.filter("dialog Dialog169 Find:").size(), 2);
    const QStringList docs = DocLines(out);
    QCOMPARE(docs.size(), 4);
    QVERIFY2(docs[0].contains(" caret=19 anchor=13 "), qPrintable(docs[0]));
    QVERIFY2(docs[1].contains(" caret=12 anchor=7 "), qPrintable(docs[1]));
    QVERIFY2(docs[2].contains(" caret=25 anchor=20 "), qPrintable(docs[2]));
    // Ignoring case folds A-Z only: CAFÉ is not café, and there is no more.
    QVERIFY2(docs[3].contains(" caret=25 anchor=20 "), qPrintable(docs[3]));
    QVERIFY(out.filter("box:").isEmpty());
    QVERIFY(QFile::exists(shot));
}

// View, View As Bar over a PNG from Qt's writer: the basic values at the caret, then the
// shipped PNG header.
// A UTF-8 file as a person edits it: characters typed go in as their UTF-8 bytes, the caret
// steps over a whole character, and an invalid byte and the byte order mark are saved as read.
void ShellEndToEndTest::utf8FileTypedIntoAndSaved() {
    CPlace place;
    const QString path = place.File("notes.txt", "\xef\xbb\xbf"
                                                 "caf\xc3\xa9 \xff\n");
    const QString shot = QDir::tempPath() + "/zandrel-utf8-e2e.png";
    QStringList lines = Finish(place.Driver(
        QString::fromUtf8("open:") + path +
        QString::fromUtf8(";key:End;type: ü日;key:Left;type:x;report;key:Ctrl+S;grab:") + shot +
        ";close"));
    const QStringList docs = lines.filter("doc title=notes.txt");
    QVERIFY2(docs.size() == 1, qPrintable(lines.join('\n')));
    // BOM 3, "café " 6, FF 1, " ü" 3, x 1: the caret after x; 日 after it.
    QVERIFY2(docs[0].contains(" caret=14 anchor=14 "), qPrintable(docs[0]));
    // The byte column, and the characters BOM c a f é space FF space ü x before the caret.
    QVERIFY2(lines.contains("position=Ln 1     Col 15   Char 11   "), qPrintable(lines.join('\n')));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("\xef\xbb\xbf"
                                         "caf\xc3\xa9 \xff \xc3\xbcx\xe6\x97\xa5\n"));
    QVERIFY(lines.filter("box:").isEmpty());
}

// Indent, the Format selection items and Sort as a person gives them, then saved to disk.
void ShellEndToEndTest::editCommandsRewriteAndSave() {
    CPlace place;
    const QString path = place.File("edit.txt", "        x\nabc\n");
    const QString sorted = place.File("sort.txt", "c|a|b");
    const QString shot = QDir::tempPath() + "/zandrel-edit-commands.png";
    QStringList lines = Finish(place.Driver(
        "open:" + path + ";key:Ctrl+A;command:32823;key:Tab;command:32825;key:Ctrl+S;open:" +
        sorted + ";key:Ctrl+A;dialog:|;command:32838;key:Ctrl+S;grab:" + shot + ";report;close"));
    QFile edited(path), sortedFile(sorted);
    QVERIFY(edited.open(QIODevice::ReadOnly) && sortedFile.open(QIODevice::ReadOnly));
    // Tabify, then a tab before both lines, then upper case; saved with the file's LF ends.
    QCOMPARE(edited.readAll(), QByteArray("\t\t\tX\n\tABC\n"));
    QVERIFY2(lines.contains("dialog 187 Sort selection..."), qPrintable(lines.join('\n')));
    QCOMPARE(sortedFile.readAll(), QByteArray("a|\nb|\nc|\n"));
    QVERIFY(lines.filter("box:").isEmpty());
    QVERIFY(lines.filter("no command").isEmpty());
    QVERIFY(QFile::exists(shot));
}

// A shipped syntax file opened in the program reaches the syntax editor; OK after a rename
// writes the definition into the user data folder, never into the program folder.
void ShellEndToEndTest::syntaxFileOpensTheEditorWhichSavesToTheDataFolder() {
    CPlace place;
    const QString shipped = place.AppDir() + "/C++.syn";
    QFile before(shipped);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    QStringList lines = Finish(place.Driver("dialog:Mine;open:" + shipped + ";report;close"));
    QVERIFY2(lines.contains("dialog 135 C++"), qPrintable(lines.join('\n')));
    QVERIFY(lines.filter("box:").isEmpty());
    CSyntax saved;
    QVERIFY(saved.Load(place.Data().toStdString(), "Mine"));
    CSyntax original;
    QVERIFY(original.Load(place.AppDir().toStdString(), "C++"));
    QCOMPARE(SynView(saved.m_szExtensions), SynView(original.m_szExtensions));
    QCOMPARE(saved.m_blocks.size(), original.m_blocks.size());
    QFile after(shipped);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void ShellEndToEndTest::viewAsBarShowsThePngHeader() {
    CPlace place;
    place.Ship("structs.cp");
    QImage image(300, 21, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString png = place.File("picture.png", QByteArray());
    QVERIFY(image.save(png, "PNG"));
    const QString shot = QDir::tempPath() + "/zandrel-viewas-png.png";
    QStringList lines = Finish(place.Driver(
        "open:" + png + ";command:32775;reportbar;viewastype:PngHeader;reportbar;grab:" + shot +
        ";command:32775;reportbar;close"));
    QStringList bars = lines.filter(QRegularExpression("^bar "));
    QVERIFY2(bars.size() == 12, qPrintable(lines.join('\n')));
    QCOMPARE(bars[0], QString("bar visible=1 type=General"));
    QVERIFY2(bars[1].contains(",PngHeader,") && bars[1].startsWith("bar types=General,"),
             qPrintable(bars[1]));
    QVERIFY2(bars[2].startsWith("bar rows=char=?;uint1=137;uint2=20617;"), qPrintable(bars[2]));
    QCOMPARE(bars[4], QString("bar visible=1 type=PngHeader"));
    for (const char* row : {"signature[0]=137;", "ihdrType[0]=I;", "width[2]=1;", "width[3]=44;",
                            "height[3]=21;", "bitDepth=8;", "colorType=6;"})
        QVERIFY2(bars[6].contains(row), row);
    QVERIFY2(bars[7].startsWith("bar description=Type%3A%20struct%0A%20PNG%20signature"),
             qPrintable(bars[7]));
    // The same command hides it again.
    QCOMPARE(bars[8], QString("bar visible=0 type=PngHeader"));
    QVERIFY(QFile::exists(shot));
    QVERIFY(lines.filter("box:").isEmpty());
}

// Ctrl+F with a typed pattern, F3 to the end and past it, Shift+F3, the toolbar find box, Go To
// by Ctrl+G, Insert from the menu and one Ctrl+Z, in the built program.
void ShellEndToEndTest::binaryFindGoToAndInsertByKeys() {
    CPlace place;
    QByteArray bytes(64, '\0');
    bytes.replace(4, 2, "AB");
    bytes.replace(40, 2, "AB");
    const QString bin = place.File("find.bin", bytes);
    const QString shot = QDir::tempPath() + "/zandrel-hex-find-e2e.png";
    QStringList lines = Finish(place.Driver(
        "open:" + bin +
        ";answer:AB;key:Ctrl+F;hexreport;key:F3;hexreport;key:F3;hexreport;key:Shift+F3;hexreport"
        ";findbox:u2(0x4241);hexreport;grab:" +
        shot +
        ";answer:20;key:Ctrl+G;hexreport;answer:3\\tu;command:32809;hexreport;key:Ctrl+Z;hexreport"
        ";close"));
    const QStringList hex = lines.filter(QRegularExpression("^hexdata "));
    const QStringList status = lines.filter(QRegularExpression("^status="));
    QVERIFY2(hex.size() == 8, qPrintable(lines.join('\n')));
    const QString head = QString::fromLatin1(bytes.left(24).toHex());
    QCOMPARE(hex[0], "hexdata title=find.bin anchor=6 caret=4 size=64 head=" + head);
    QCOMPARE(hex[1], "hexdata title=find.bin anchor=42 caret=40 size=64 head=" + head);
    QCOMPARE(hex[2], "hexdata title=find.bin anchor=40 caret=40 size=64 head=" + head);
    QCOMPARE(status[2], QString("status=No more occurances found"));
    QCOMPARE(hex[3], "hexdata title=find.bin anchor=6 caret=4 size=64 head=" + head);
    // The box's text is searched down from the caret: the match it stands on.
    QCOMPARE(hex[4], "hexdata title=find.bin anchor=6 caret=4 size=64 head=" + head);
    QCOMPARE(hex[5], "hexdata title=find.bin anchor=20 caret=20 size=64 head=" + head);
    // Three chars "u" at 20, then one Undo takes them back.
    QByteArray inserted = bytes;
    inserted.insert(20, "uuu");
    QCOMPARE(hex[6], "hexdata title=find.bin* anchor=23 caret=23 size=67 head=" +
                         QString::fromLatin1(inserted.left(24).toHex()));
    QCOMPARE(hex[7], "hexdata title=find.bin anchor=20 caret=20 size=64 head=" + head);
    QVERIFY2(lines.filter("box:").isEmpty(), qPrintable(lines.join('\n')));
    QVERIFY(QFile::exists(shot));
}

void ShellEndToEndTest::viewAsBarErrorOpensTheDefinitionsAtTheToken() {
    CPlace place;
    QFile shipped(place.AppDir() + "/structs.cp");
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.write("struct A {\r\n  u4 x\r\n};\r\n");
    shipped.close();
    const QString bin = place.File("data.bin", BinaryBytes());
    QStringList lines =
        Finish(place.Driver("open:" + bin + ";command:32775;reportbar;report;close"));
    QVERIFY2(lines.contains("box: Line: 3, Pos: 18: Error: ';' expected"),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("bar visible=0 type=General"));
    // The user's own copy, opened as text with the caret on the closing brace.
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 1);
    QVERIFY2(docs[0].startsWith("doc title=structs.cp caret=18 "), qPrintable(docs[0]));
    QFile copy(place.Data() + "/structs.cp");
    QVERIFY(copy.open(QIODevice::ReadWrite | QIODevice::Truncate));
    copy.write("struct A {\n  u4 x;\n};\n");
    copy.close();
    // Fixed, the next showing loads it.
    lines = Finish(place.Driver("command:32775;reportbar;close"));
    QVERIFY2(lines.contains("bar visible=1 type=General"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("bar types=General,A"));
}

// Find in Files from the Edit menu into the output pane, the double-click that opens the hit's
// file at its line, and View > Directory listing that file's folder.
void ShellEndToEndTest::findInFilesJumpAndDirectory() {
    CPlace place;
    const QString src = QFileInfo(place.File("marker", "")).absolutePath() + "/src";
    QDir().mkpath(src + "/deeper");
    auto write = [&src](const QString& name, const QByteArray& bytes) {
        QFile f(src + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write("a.c", "one\r\ntwo\r\nint needle;\r\n");
    write("b.txt", "no hit\n");
    write("deeper/c.c", "needle too\n");
    const QStringList lines =
        Finish(place.Driver("fif:needle@" + src + ";jump:1;report;dir;close"));
    QCOMPARE(lines.filter(QRegularExpression("^out: ")),
             QStringList({"out: Searching for \"needle\"...", "out: " + src + "/a.c(3):int needle;",
                          "out: 1 occurances found"}));
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 1);
    QVERIFY2(docs[0].startsWith("doc title=a.c caret=8 "), qPrintable(docs[0]));
    QCOMPARE(lines.filter(QRegularExpression("^dir: ")), QStringList({"dir: a.c", "dir: b.txt"}));
    QVERIFY(lines.filter("box:").isEmpty());
}

// Ctrl+Space in a C++ file: the shipped member file lists std::string's members after a
// string's name and a dot, Down and Enter pick one; a prefix of one earlier word is completed
// at once. Then a copy in the user data folder is read in place of the shipped file.
void ShellEndToEndTest::completeWordWithTheShippedMembers() {
    CPlace place;
    place.Ship("C++.mbr");
    const QString source = place.File("main.cpp", "int counter = 0;\n");
    const QString shot = QDir::tempPath() + "/zandrel-complete-e2e.png";
    QStringList lines = Finish(place.Driver(
        "open:" + source +
        ";key:Ctrl+End;type:for (std::string s : names) s.;key:Ctrl+Space;"
        "reportpopup;focuskey:Down;focuskey:Down;reportpopup;grabpopup:" +
        shot + ";focuskey:Return;reportpopup;type:() + cou;key:Ctrl+Space;report;close"));
    QStringList popups = lines.filter(QRegularExpression("^popup "));
    QVERIFY2(popups.size() == 3, qPrintable(lines.join('\n')));
    QVERIFY2(popups[0].startsWith("popup current=0 tip=string& append(const string& str): adds "
                                  "str at the end items=append,assign,at,back,begin,c_str,"),
             qPrintable(popups[0]));
    QVERIFY2(popups[1].startsWith("popup current=2 tip=reference at(size_type pos)"),
             qPrintable(popups[1]));
    QCOMPARE(popups[2], QString("popup none"));
    QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 1);
    const QByteArray text = "int counter = 0;\nfor (std::string s : names) s.at() + counter";
    QVERIFY2(docs[0].contains("text=" + text.left(40).toPercentEncoding()), qPrintable(docs[0]));
    QVERIFY2(docs[0].contains(QString("caret=%1 ").arg(text.size())), qPrintable(docs[0]));
    QVERIFY(QFile::exists(shot));
    // only the question of saving the edited file at the end
    QCOMPARE(lines.filter("box:").size(), 1);
    QVERIFY(lines.filter("box:")[0].startsWith("box: Save changes to "));

    QDir().mkpath(place.Data());
    QFile own(place.Data() + "/C++.mbr");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("/\\.$/ JustBefore mine\n!mine\nmine_one\nmine_two\n");
    own.close();
    lines = Finish(place.Driver("open:" + source +
                                ";key:Ctrl+End;type:x.;key:Ctrl+Space;"
                                "reportpopup;close"));
    QVERIFY2(lines.contains("popup current=0 tip= items=mine_one,mine_two"),
             qPrintable(lines.join('\n')));
}

// A faulty row of the user's member file: the message, and the file opened at that row.
void ShellEndToEndTest::completeWordOpensAFaultyMemberFileAtItsRow() {
    CPlace place;
    const QString source = place.File("main.cpp", "int counter = 0;\n");
    QDir().mkpath(place.Data());
    QFile own(place.Data() + "/C++.mbr");
    QVERIFY(own.open(QIODevice::WriteOnly));
    const QByteArray before = "# mine\n\n/x/ JustBefore x\n";
    own.write(before + "/unclosed JustBefore y\n");
    own.close();
    const QStringList lines = Finish(place.Driver(
        "open:" + source + ";key:Ctrl+End;type:cou;key:Ctrl+Space;reportpopup;report;close"));
    QVERIFY2(lines.contains("box: The closing '/' of /regExp/ is missing"),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("popup none"));
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 2);
    QVERIFY2(docs.filter(QString("doc title=C++.mbr caret=%1 anchor=%1 top=3 ").arg(before.size()))
                     .size() == 1,
             qPrintable(docs.join('\n')));
    // the source is unchanged but for the typed prefix, which stays selected
    QVERIFY2(docs.filter("doc title=main.cpp* caret=20 anchor=17 ").size() == 1,
             qPrintable(docs.join('\n')));
}

void ShellEndToEndTest::macroRunsOnTheSelection() {
    CPlace place;
    place.Ship("macros.vbs");
    const QString path = place.File("fruit.txt", "pear\napple\nfig\n");
    const QStringList lines = Finish(
        place.Driver("open:" + path + ";key:Ctrl+A;macro:SortLines;key:Ctrl+M;report;close"));
    const QStringList docs = DocLines(lines);
    QVERIFY2(docs.size() == 1, qPrintable(lines.join('\n')));
    QVERIFY2(docs[0].endsWith("text=apple%0Afig%0Apear%0A"), qPrintable(docs[0]));
    QVERIFY(lines.filter(QRegularExpression("^box: (?!Save changes)")).isEmpty());
}

// A macro with a class of its own: the default property, a method, and Class_Terminate when the
// procedure's local lets go of the instance.
void ShellEndToEndTest::macroWithAClass() {
    CPlace place;
    place.UserMacros(
        "Class Tally\n\tPrivate m_n\n\tPublic Sub Add(s)\n\t\tm_n = m_n + Len(s)\n\tEnd Sub\n"
        "\tPublic Default Property Get Count()\n\t\tCount = m_n\n\tEnd Property\n"
        "\tPrivate Sub Class_Terminate()\n\t\tAppend \"|end\"\n\tEnd Sub\nEnd Class\n"
        "Sub Measure()\n\tDim t\n\tSet t = New Tally\n\tt.Add \"abc\"\n\tt.Add \"de\"\n"
        "\tAppend \" \" & t & \" \" & TypeName(t) & \" \" & CSng(1 / 3)\nEnd Sub\n");
    const QString path = place.File("a.txt", "a");
    const QStringList lines =
        Finish(place.Driver("open:" + path + ";macro:Measure;key:Ctrl+M;report;close"));
    const QStringList docs = DocLines(lines);
    QVERIFY2(docs.size() == 1, qPrintable(lines.join('\n')));
    QVERIFY2(docs[0].endsWith("text=a%205%20Tally%200.3333333%7Cend"), qPrintable(docs[0]));
    QVERIFY2(lines.filter(QRegularExpression("^box: (?!Save changes)")).isEmpty(),
             qPrintable(lines.join('\n')));
}

void ShellEndToEndTest::runawayMacroStopsWithEscape() {
    CPlace place;
    place.UserMacros("Sub Spin()\n\tAppend \"x\"\n\tDo : Loop\nEnd Sub\n");
    const QString path = place.File("a.txt", "a");
    const QStringList lines =
        Finish(place.Driver("open:" + path + ";macro:Spin;escapesoon:500;key:Ctrl+M;report;close"));
    const QStringList docs = DocLines(lines);
    QVERIFY2(docs.size() == 1, qPrintable(lines.join('\n')));
    QVERIFY2(docs[0].endsWith("text=ax"), qPrintable(docs[0]));
    QVERIFY2(lines.filter(QRegularExpression("^box: (?!Save changes)")).isEmpty(),
             qPrintable(lines.join('\n')));
}

QTEST_GUILESS_MAIN(ShellEndToEndTest)
// A captured user tool from the "Tools" section, started by Ctrl+1 in the built editor: its
// file path arrives as one argument, whatever the name holds.
void ShellEndToEndTest::userToolRunsOnItsKey() {
    CPlace place;
    const QString file = place.File("it's; a b.c", "int x;\n");
    const QString out = QFileInfo(file).absolutePath() + "/tool-out";
    CToolRecord tool;
    tool.m_strMenu = "show";
    tool.m_strCommand = "printf";
    tool.m_strArgs = "'[%s]' $FP > '" + out.toStdString() + "'";
    tool.m_nMode = 1;
    CProfileStore store = place.Store();
    QVERIFY(SaveToolRecords(store, {tool}));
    Finish(place.Driver("key:Ctrl+1;wait:1500;close", {file}));
    QFile result(out);
    QVERIFY2(result.open(QIODevice::ReadOnly), qPrintable(out));
    QCOMPARE(QString::fromLocal8Bit(result.readAll()), "[" + file + "]");
}

#include "ShellEndToEndTest.moc"
