// The built programs started as a person starts them, each test with a settings folder and a
// program folder of its own: the single instance, reopening the last run, recovery after a
// kill, and the start forms that end at once.
#include "EndToEnd.h"

#include <QFile>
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
    void differenceFileStartsTheToolAndEnds();
    void embeddingStartsHidden();
    void startFormsThatEndAtOnce();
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
    QStringList lines;
    QVERIFY(WaitFor([&] {
        pEditor->waitForReadyRead(50);
        while (pEditor->canReadLine())
            lines << QString::fromLocal8Bit(pEditor->readLine()).trimmed();
        return lines.contains("ready");
    }));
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
    QVERIFY(WaitFor([&] {
        pEditor->waitForReadyRead(50);
        return pEditor->canReadLine() && pEditor->readLine().startsWith("ready");
    }));
    pEditor->kill();
    QVERIFY(pEditor->waitForFinished(5000));
    QCOMPARE(pEditor->exitStatus(), QProcess::CrashExit);

    QStringList after = Finish(place.Driver("report;close"));
    QStringList docs = DocLines(after);
    QCOMPARE(docs.size(), 1);
    QVERIFY2(docs[0].startsWith("doc title=kept.txt* "), qPrintable(docs[0]));
    QVERIFY2(docs[0].contains("text=EDITED%20original%0A"), qPrintable(docs[0]));
    // Closing asks to save; answered No, the file keeps its text.
    QCOMPARE(after.filter("box: Save changes to").size(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("original\r\n"));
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
    // Printing is not built: the start ends without opening the file.
    const QStringList lines = Finish(place.Driver("report", {"-p", file}));
    QCOMPARE(lines, QStringList({"start ended"}));
}

QTEST_GUILESS_MAIN(ShellEndToEndTest)
#include "ShellEndToEndTest.moc"
