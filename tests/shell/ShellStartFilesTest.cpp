// Faults of the start, the single-instance channel and the files, each through the built
// programs: a box shown for a forwarded file, the exit status, paths handed over from another
// folder, files that are not regular, read-only and shared files, new documents' line ends and
// files changed behind the editor's back.
#include "EndToEnd.h"
#include "common/CrcEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <X11/XKBlib.h>
#include <sys/stat.h>
#include <unistd.h>

// Starts the built editor as separate processes, drives it by scripts of steps such as type, save,
// report and close, and checks the lines it prints, its exit status and the bytes left on disk.
// Where something has to happen while the editor runs, the test waits for the line "ready", acts
// from outside, and a later step such as waitdoc or waitexists holds the script until the act is
// done. Lines with "box:" tell which messages came up; the doc lines give title, text and syntax
// of the open documents, with the text percent-encoded.
class ShellStartFilesTest : public QObject {
    Q_OBJECT
private slots:
    void forwardedFileWhoseBoxStaysUpDoesNotCrash();
    void startWithAFileThatCannotOpenEndsWithStatusOne();
    void severalFilesAndANewNameAtTheFirstStart();
    void forwardedRelativePathsOpenAndRaiseTheWindow();
    void newDocumentIsSavedWithUnixLineEnds();
    void readOnlyFileIsNotWritten();
    void sharedFileIsWrittenInPlace();
    void interruptedSaveIsCompletedAtOpen();
    void fileChangedOnDiskAsksBeforeItIsOverwritten();
    void fileReloadedOnFocusAndDeletedFileKeptModified();
    void uninstallWithoutItsLogChangesNothing();
    void filesAreColouredByNameAndFirstLine();
    void capsPaneShowsTheX11Indicator();
};

namespace {

// An unreadable file gives a marker text instead of an empty array, so a missing file cannot pass
// for an empty one and the failed comparison shows why.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The box comes up while the channel's connection closes; the editor runs on. The crash
// came 4 times in 5: three files are forwarded in each run.
void ShellStartFilesTest::forwardedFileWhoseBoxStaysUpDoesNotCrash() {
    // Two ways to get a box for a forwarded file: lines that end with a lone \r, and a folder that
    // does not exist. %1 takes the loop index, so the three forwards of a run name different
    // files, mac0.txt to mac2.txt.
    const struct {
        QString name;
        QString box;
    } cases[] = {
        {"mac%1.txt", "box: Lines ending with only a carrige return"},
        {"no such folder/a b%1", "box: Cannot open file: "},
    };
    for (const auto& c : cases) {
        CPlace place;
        // Freed memory is overwritten, so that a use after the free shows as a crash.
        qputenv("MALLOC_PERTURB_", "165");
        // The wait of 7000 has to outlast the loop below, whose pauses alone add up to 3 * 1500 =
        // 4500 ms. With a shorter one the report could come before the last file.
        QProcess* pFirst = place.Driver("boxpause:1000;ready;wait:7000;report;close");
        // Unset right after the first start, so that the editors started in the loop do not
        // inherit the variable.
        qunsetenv("MALLOC_PERTURB_");
        QStringList lines;
        QVERIFY(WaitForLine(pFirst, "ready", lines));
        for (int i = 0; i < 3; ++i) {
            place.File(QString("mac%1.txt").arg(i), "one\rtwo\rthree\r");
            QProcess* pSecond = place.Editor({place.Dir() + "/" + c.name.arg(i)});
            QVERIFY(pSecond->waitForFinished(10000));
            // Status 0 is wanted in both cases: that the running editor cannot open the file is no
            // failure of the process that handed it over.
            QCOMPARE(pSecond->exitCode(), 0);
            // Longer than the 1000 given to boxpause, which leaves one box time to go before the
            // next file is forwarded.
            QTest::qWait(1500);
        }
        QVERIFY2(pFirst->waitForFinished(20000), qPrintable(c.name));
        // The lines read up to "ready" are in the list already; the rest is appended, so the
        // counts below cover the whole run.
        lines += Output(pFirst);
        // Comes before the exit code, which QProcess gives a meaning just for a process that ended
        // normally.
        QCOMPARE(pFirst->exitStatus(), QProcess::NormalExit);
        QCOMPARE(pFirst->exitCode(), 0);
        QVERIFY2(lines.filter(c.box).size() == 3, qPrintable(lines.join('\n')));
        // The files with lone \r open in spite of their box, so three documents are counted. The
        // paths in the missing folder give no document to look for.
        if (c.name.startsWith("mac"))
            QCOMPARE(DocLines(lines).filter(QRegularExpression("title=mac\\d.txt ")).size(), 3);
    }
}

void ShellStartFilesTest::startWithAFileThatCannotOpenEndsWithStatusOne() {
    CPlace place;
    const QString fifo = place.Dir() + "/pipe";
    // Opening a pipe for reading can block until a writer comes. An editor that opened it before
    // looking at its type would hang here.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(place.Dir() + "/folder");
    // The first path lies in a missing folder and gets the general message. The other three exist
    // but are no regular files: a pipe, a device that never reaches an end, and a folder.
    const struct {
        QString path;
        QString box;
    } cases[] = {
        {place.Dir() + "/no such folder/x.txt", "box: Cannot open file: "},
        {fifo, "box: Cannot open \"" + fifo + "\": it is not a regular file."},
        {"/dev/zero", "box: Cannot open \"/dev/zero\": it is not a regular file."},
        {place.Dir() + "/folder",
         "box: Cannot open \"" + place.Dir() + "/folder\": it is not a regular file."},
    };
    for (const auto& c : cases) {
        QProcess* pEditor = place.Driver("report;close", {c.path});
        const QStringList lines = Finish(pEditor);
        // The start has to run to its end and print this line as well; the box and the status
        // alone would not show that.
        QVERIFY2(lines.contains("start ended"), qPrintable(c.path + "\n" + lines.join('\n')));
        QVERIFY2(!lines.filter(c.box).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(pEditor->exitCode(), 1);
    }
}

// The names are relative to the folder the editor starts in, and one holds a space. new.c does not
// exist yet: it becomes an empty document that has its name already, so the save writes it without
// a box.
void ShellStartFilesTest::severalFilesAndANewNameAtTheFirstStart() {
    CPlace place;
    place.File("a.c", "int a;\n");
    place.File("b c.c", "int b;\n");
    const QStringList lines =
        Finish(place.Driver("waitdoc:new.c;type:x;save;report;close", {"a.c", "b c.c", "new.c"},
                            QString(), place.Dir()));
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 3);
    // In the report a space is %20 and a semicolon %3B, so "int a;" shows as int%20a%3B.
    QVERIFY2(docs.filter(QRegularExpression("^doc title=a.c .*text=int%20a%3B")).size() == 1,
             qPrintable(lines.join('\n')));
    QCOMPARE(docs.filter(QRegularExpression("^doc title=b c.c .*text=int%20b%3B")).size(), 1);
    // The new name was saved there at the first save.
    QCOMPARE(docs.filter(QRegularExpression("^doc title=new.c .*text=x$")).size(), 1);
    // One byte and no line end: the save adds nothing to what was typed.
    QCOMPARE(Bytes(place.Dir() + "/new.c"), QByteArray("x"));
    QVERIFY2(lines.filter("box:").isEmpty(), qPrintable(lines.join('\n')));
}

// The first editor runs in AppDir and the second process in Dir. The relative paths can be found
// just if they are resolved against the folder of the process that was given them.
void ShellStartFilesTest::forwardedRelativePathsOpenAndRaiseTheWindow() {
    CPlace place;
    QDir().mkpath(place.Dir() + "/sub");
    place.File("sub/a.c", "int a;\n");
    place.File("b.c", "int b;\n");
    // The window is minimized before "ready", so minimized=0 in the later report shows that the
    // forwarded files brought it back.
    QProcess* pFirst = place.Driver("minimize;ready;waitdoc:new one.c;report;close", {}, QString(),
                                    place.AppDir());
    QStringList lines;
    QVERIFY(WaitForLine(pFirst, "ready", lines));
    QProcess* pSecond = place.Editor({"sub/a.c", "b.c", "new one.c"}, place.Dir());
    QVERIFY(pSecond->waitForFinished(10000));
    QCOMPARE(pSecond->exitCode(), 0);
    lines += Finish(pFirst);
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 3);
    QCOMPARE(docs.filter(QRegularExpression("^doc title=a.c .*text=int%20a%3B")).size(), 1);
    QCOMPARE(docs.filter(QRegularExpression("^doc title=b.c .*text=int%20b%3B")).size(), 1);
    // No text is compared, as no file of this name was written; the document has to be there under
    // the forwarded name.
    QCOMPARE(docs.filter("doc title=new one.c ").size(), 1);
    QCOMPARE(lines.filter("main minimized=0 ").size(), 1);
    QVERIFY2(lines.filter("box:").isEmpty(), qPrintable(lines.join('\n')));
}

// A script needs plain \n: with \r\n the system would look for an interpreter whose name ends in
// \r.
void ShellStartFilesTest::newDocumentIsSavedWithUnixLineEnds() {
    CPlace place;
    const QString script = place.Dir() + "/run.sh";
    Finish(place.Driver("new;type:#!/bin/sh;enter;type:echo hi;enter;saveas:" + script + ";close"));
    QCOMPARE(Bytes(script), QByteArray("#!/bin/sh\necho hi\n"));
    // A file read from disk keeps its own line ends.
    const QString dos = place.File("dos.txt", "a\r\nb\r\n");
    // The x goes in at the start of the text, so the file may differ by that one byte: a\r\nb\r\n
    // becomes xa\r\nb\r\n.
    Finish(place.Driver("type:x;save;close", {dos}));
    QCOMPARE(Bytes(dos), QByteArray("xa\r\nb\r\n"));
}

// Runs the same steps on a text file and a binary one. A save that is refused must leave the
// bytes, the mode and the folder as they were, and keep the typed text in the window.
void ShellStartFilesTest::readOnlyFileIsNotWritten() {
    CPlace place;
    // The length is given because the literal holds a zero byte, at which the array would
    // otherwise end after two bytes.
    const QByteArray binary("\x01\x02\x00\x03", 4);
    for (const QString& name : {QString("ro.txt"), QString("ro.bin")}) {
        const QString path = place.File(name, name.endsWith(".bin") ? binary : "keep\n");
        const QByteArray before = Bytes(path);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QStringList lines =
            Finish(place.Driver("answer:yes;type:a;save;report;close", {path}));
        QVERIFY2(!lines.filter("box: Cannot open \" " + path + " \" for writing.").isEmpty(),
                 qPrintable(lines.join('\n')));
        QCOMPARE(Bytes(path), before);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask leaves the permission bits of st_mode. 0444 shows that the file was not made
        // writable to get the save through.
        QCOMPARE(st.st_mode & 0777, 0444u);
        // Looks for both forms of a backup name: the ending added, as in ro.txt.BAK, and the
        // ending replaced, as in ro.BAK.
        QVERIFY(!QFile::exists(path + ".BAK") && !QFile::exists(place.Dir() + "/ro.BAK"));
        if (name.endsWith(".txt")) {
            const QStringList docs = DocLines(lines);
            QCOMPARE(docs.size(), 1);
            // The star marks the document as modified, so the typed text still counts as unsaved.
            QVERIFY2(docs[0].startsWith("doc title=ro.txt* ") &&
                         docs[0].contains(" frame=ro.txt* [read-only] text="),
                     qPrintable(docs[0]));
        }
    }
}

// A save that wrote a new file and renamed it over the old one would make a new inode: the second
// name would keep the old text, and owner and mode could change. The comparisons before and after
// the save rule that out.
void ShellStartFilesTest::sharedFileIsWrittenInPlace() {
    CPlace place;
    const QString path = place.File("shared.txt", "old\n");
    const QString link = place.Dir() + "/other name.txt";
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    // Mode 0604 is one that a newly created file would hardly get by itself, so a replaced file
    // would show in st_mode.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const QString owned = place.File("owned.txt", "old\n");
    // Giving a file away needs a privilege. Without it owned.txt keeps its owner and is saved and
    // checked all the same, and the warning at the end tells that this part was not tried.
    const bool bOtherOwner = ::chown(QFile::encodeName(owned).constData(), 65534, 65534) == 0;
    for (const QString& file : {path, owned}) {
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        const QStringList lines = Finish(place.Driver("type:new ;save;close", {file}));
        QVERIFY2(lines.filter("box:").isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(Bytes(file), QByteArray("new old\n"));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
    }
    // Read through the second name, which shows the new text just if both names still lead to one
    // file.
    QCOMPARE(Bytes(link), QByteArray("new old\n"));
    // The journal's name begins with a dot, so without QDir::Hidden a journal left behind would
    // not be listed.
    QCOMPARE(QDir(place.Dir()).entryList({"*journal*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
    if (!bOtherOwner)
        qWarning("files of another owner not tried: chown is not allowed here");
}

namespace {

// Appends the low n bytes of v, lowest first: v = 9 and n = 8 give 09 and seven zero bytes. n must
// not exceed 8, since a shift by the full width of v is undefined.
void PutLe(QByteArray& b, quint64 v, int n) {
    for (int i = 0; i < n; ++i)
        b.append(char(v >> (8 * i)));
}

// What a save into path, killed once its journal was flushed, leaves beside the file: the new
// content, "zandrelJ", the file's device, inode and the length, and the CRC-32 of all that.
void PlaceJournal(const QString& path, const QByteArray& content, bool bWhole = true) {
    struct stat st {};
    // The file has to exist by now, as its device and inode go into the journal.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QByteArray j = content + "zandrelJ";
    PutLe(j, st.st_dev, 8);
    PutLe(j, st.st_ino, 8);
    PutLe(j, quint64(content.size()), 8);
    // The sum is computed before PutLe appends it, so it does not cover itself. For the 9 bytes
    // "new text\n" the journal has 9 + 8 + 24 + 4 = 45 bytes.
    PutLe(j, Crc32Of(j.constData(), size_t(j.size())), 4);
    // One byte less leaves the sum incomplete, as after a write that was cut off.
    if (!bWhole)
        j.chop(1);
    const QFileInfo info(path);
    // The journal lies in the file's own folder: a.txt has .a.txt.zandrel-journal.
    QFile f(info.absolutePath() + "/." + info.fileName() + ".zandrel-journal");
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(f.write(j), qint64(j.size()));
}

} // namespace

// A whole journal replaces the file's content when the file is opened, and a box says so. An
// incomplete one is dropped without a box and the file keeps its old content. The journal is gone
// afterwards in both cases.
void ShellStartFilesTest::interruptedSaveIsCompletedAtOpen() {
    CPlace place;
    const struct {
        QString name;
        QByteArray before, journal;
        bool bWhole;
        QString shown; // the report line of the opened document
    } cases[] = {
        {"a.txt", "old\n", "new text\n", true, "text=new%20text%0A"},
        {"b.bin", QByteArray("\x01\x02\x00\x03", 4), QByteArray("\x01\x00\x09\x08\x07", 5), true,
         "hex title=b.bin "},
        {"c.txt", "old\n", "half", false, "text=old%0A"},
    };
    for (const auto& c : cases) {
        const QString path = place.File(c.name, c.before);
        PlaceJournal(path, c.journal, c.bWhole);
        const QStringList lines = Finish(place.Driver("report;close", {path}));
        const QString box = "box: An interrupted save of \"" + path + "\" was completed.";
        QVERIFY2(lines.filter(box).size() == (c.bWhole ? 1 : 0), qPrintable(lines.join('\n')));
        QVERIFY2(!lines.filter(c.shown).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(Bytes(path), c.bWhole ? c.journal : c.before);
        QVERIFY(!QFile::exists(place.Dir() + "/." + c.name + ".zandrel-journal"));
    }
}

void ShellStartFilesTest::fileChangedOnDiskAsksBeforeItIsOverwritten() {
    // No: the save overwrites the other program's text with the window's. Yes: the file's new
    // text comes into the window, and nothing is saved.
    const struct {
        const char* m_pszAnswer;
        // What the test writes into the file while the editor waits, in place of another program.
        QByteArray m_theirs;
        // What the file must hold once the save step is over.
        QByteArray m_onDisk;
        const char* m_pszShown;
    } cases[] = {
        {"no", "theirs, longer\n", "xmine\n", "text=xmine%0A"},
        {"yes", "theirs\n", "theirs\n", "text=theirs%0A"},
    };
    for (const auto& c : cases) {
        CPlace place;
        const QString path = place.File("changed.txt", "mine\n");
        const QString marker = place.Dir() + "/go";
        // The x is typed before "ready", so the window holds "xmine" when the file changes. The
        // save follows once the marker file exists.
        QProcess* pEditor = place.Driver(QString("answer:%1;type:x;ready;waitexists:%2;save;"
                                                 "report;close")
                                             .arg(c.m_pszAnswer, marker),
                                         {path});
        QStringList lines;
        QVERIFY(WaitForLine(pEditor, "ready", lines));
        QTest::qWait(1100); // a time the file system tells apart
        place.File("changed.txt", c.m_theirs);
        // The marker comes after the new text; the other way round the save could run before the
        // file had changed.
        place.File("go", "");
        lines += Finish(pEditor);
        QCOMPARE(
            lines.filter("box: \"" + path + "\" was changed by another program. Reload it?").size(),
            1);
        QCOMPARE(Bytes(path), c.m_onDisk);
        QVERIFY2(DocLines(lines).value(0).contains(c.m_pszShown), qPrintable(lines.join('\n')));
    }
}

// Nothing is typed or saved here, so the boxes have to come from the return to the window. The
// first run reloads the changed file. The second finds the file deleted and keeps its text in the
// window, marked as modified.
void ShellStartFilesTest::fileReloadedOnFocusAndDeletedFileKeptModified() {
    CPlace place;
    const QString path = place.File("focus.txt", "mine\n");
    const QString marker = place.Dir() + "/go";
    QProcess* pEditor = place.Driver(
        "answer:yes;ready;waitexists:" + marker + ";refocus;wait:300;report;close", {path});
    QStringList lines;
    QVERIFY(WaitForLine(pEditor, "ready", lines));
    // More than a second, so that the new time differs from the old one even where the file system
    // counts in whole seconds.
    QTest::qWait(1100);
    place.File("focus.txt", "theirs\n");
    place.File("go", "");
    lines += Finish(pEditor);
    QCOMPARE(
        lines.filter("box: \"" + path + "\" was changed by another program. Reload it?").size(), 1);
    QVERIFY2(DocLines(lines).value(0).contains("text=theirs%0A"), qPrintable(lines.join('\n')));
    // The second run waits for the same marker. Left in place, it would let refocus run before the
    // file is deleted.
    QFile::remove(marker);

    pEditor = place.Driver("ready;waitexists:" + marker + ";refocus;wait:300;report;close", {path});
    lines.clear();
    QVERIFY(WaitForLine(pEditor, "ready", lines));
    QFile::remove(path);
    place.File("go", "");
    lines += Finish(pEditor);
    QCOMPARE(lines.filter("box: \"" + path + "\" was deleted by another program.").size(), 1);
    QVERIFY2(DocLines(lines).value(0).startsWith("doc title=focus.txt* "),
             qPrintable(lines.join('\n')));
}

// The question is answered with yes, but there is no install.log: the uninstall has to stop with a
// box.
void ShellStartFilesTest::uninstallWithoutItsLogChangesNothing() {
    CPlace place;
    // 32864: Help > Uninstall.
    const QStringList lines = Finish(place.Driver("answer:yes;cmd:32864;wait:200"));
    QVERIFY2(lines.contains("box: Are you sure, you want to UNINSTALL Zandrel?"),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("box: Cannot find install.log"), qPrintable(lines.join('\n')));
    QVERIFY2(lines.filter("Thank you").isEmpty(), qPrintable(lines.join('\n')));
    // The settings are still there, so the stop came before they were touched.
    QVERIFY(!place.Store().GetString("Settings", "AppDir", "").empty());
}

// Neither run nor script has an ending to go by. Makefile is known by its name, run by its first
// line when it is opened, and script, a new document, by its first line once it is saved.
void ShellStartFilesTest::filesAreColouredByNameAndFirstLine() {
    CPlace place;
    for (const char* file : {"Shell.syn", "Makefile.syn", "syntax-names"})
        QVERIFY(QFile::copy(BuiltDir() + "/" + file, place.AppDir() + "/" + file));
    const QString make = place.File("Makefile", "all:\n\techo $@\n");
    const QString run = place.File("run", "#!/bin/sh\necho hi\n");
    const QString script = place.Dir() + "/script";
    const QStringList lines = Finish(place.Driver(
        "new;type:#!/usr/bin/env bash;enter;saveas:" + script + ";report;close", {make, run}));
    const QStringList docs = DocLines(lines);
    QCOMPARE(docs.size(), 3);
    QCOMPARE(docs.filter(QRegularExpression("^doc title=Makefile .* syntax=Makefile ")).size(), 1);
    QCOMPARE(docs.filter(QRegularExpression("^doc title=run .* syntax=Shell ")).size(), 1);
    QCOMPARE(docs.filter(QRegularExpression("^doc title=script .* syntax=Shell ")).size(), 1);
}

namespace {

// Caps Lock of an X server's core keyboard, locked or released as the key would.
bool LockCaps(const QString& display, bool bOn) {
    Display* pDisplay = XOpenDisplay(display.toLatin1().constData());
    // No connection means no lock; the caller's QVERIFY then ends the test.
    if (!pDisplay)
        return false;
    // The first LockMask picks the modifier to change, the last argument gives its new state:
    // LockMask locks it, 0 releases it, and other modifiers stay as they are.
    const bool ok = XkbLockModifiers(pDisplay, XkbUseCoreKbd, LockMask, bOn ? LockMask : 0);
    // Xlib buffers requests. XSync sends them and waits until the server has handled them, so the
    // state is set before an editor starts.
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    return ok;
}

} // namespace

// Under a real X server (a virtual one here) the "CAP" pane shows XKB's indicator.
void ShellStartFilesTest::capsPaneShowsTheX11Indicator() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("no Xvfb to stand for the X server");
    QProcess server;
    // -noreset: the server keeps its keyboard state between clients.
    server.start(xvfb, {"-displayfd", "1", "-noreset", "-screen", "0", "800x600x24"});
    QVERIFY(server.waitForReadyRead(10000));
    // With -displayfd 1 the server chooses a free display and writes its number to its standard
    // output once it is ready. A line "99\n" becomes ":99".
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    CPlace place;
    // Qt must use its X11 platform here; the indicator belongs to the server started above.
    place.m_extraEnv.insert("QT_QPA_PLATFORM", "xcb");
    place.m_extraEnv.insert("DISPLAY", display);
    for (bool bOn : {true, false}) {
        // Set before the editor starts, so the pane has to read the present state and cannot rely
        // on seeing a key press.
        QVERIFY(LockCaps(display, bOn));
        const QStringList lines = Finish(place.Driver("wait:1300;report;close"));
        // A bool is put in as 1 or 0. The released state is tried after the locked one, so a pane
        // that always showed the same would fail.
        QVERIFY2(lines.filter(QString("main minimized=0 caps=%1 ").arg(bOn)).size() == 1,
                 qPrintable(lines.join('\n')));
    }
    server.terminate();
    // Gives the server time to end before its QProcess is destroyed, which would kill it.
    server.waitForFinished(5000);
}

// This process opens no window of its own and needs no GUI application; the windows belong to the
// processes it starts.
QTEST_GUILESS_MAIN(ShellStartFilesTest)
#include "ShellStartFilesTest.moc"
