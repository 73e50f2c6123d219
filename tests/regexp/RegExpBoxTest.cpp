// The engine's reports reach the message box with their text, caption and icon.
#include "regexp/RegExpBox.h"
#include "framework/MessageBox.h"
#include "regexp/RegExp.h"

#include <QApplication>
#include <QTest>

// Drives the pattern engine into a compile error and a match error and checks what the message box
// recorder caught. A bad pattern shows its box at once, through the reporter handed to Compile. A
// match error stays stored in the CRegExp until ShowMatchError asks for it, and the next search
// that succeeds clears it.
class RegExpBoxTest : public QObject {
    Q_OBJECT

private slots:
    void compileErrorShowsOneErrorBox() {
        CMessageBoxRecorder recorder;
        CRegExp re;
        QVERIFY(!re.Compile("a\\*\xe9", RegExpMessageReporter()));
        QCOMPARE(recorder.Count(), 1);
        QCOMPARE(recorder.Last().m_strText,
                 QString::fromUtf8("\"\\*\xc3\xa9\" : Cannot understand."));
        QCOMPARE(recorder.Last().m_strCaption, QStringLiteral("RegExp error:"));
        QCOMPARE(recorder.Last().m_nIcon, ZMB_ICONERROR);
        QCOMPARE(recorder.Last().m_nButtons, ZMB_OK);
        QVERIFY(re.Compile("ok", RegExpMessageReporter()));
        QCOMPARE(recorder.Count(), 1);
    }

    void matchErrorIsShownOnlyWhenAsked() {
        CMessageBoxRecorder recorder;
        CRegExp re;
        QVERIFY(re.Compile("a|(b)", RegExpMessageReporter()));
        int nLen = 0;
        // The a fails on x and the or has a group on its right, so the search ends with -1 and
        // shows nothing yet.
        QCOMPARE(re.Search("xyz", 0, nLen, REG_OPT_FORWARD), -1);
        QCOMPARE(recorder.Count(), 0);
        QVERIFY(ShowMatchError(re));
        QCOMPARE(recorder.Last().m_strText, QStringLiteral("\"|(b)\" : Cannot understand."));
        QCOMPARE(recorder.Last().m_strCaption, QStringLiteral("RegExp error:"));
        QCOMPARE(re.Search("ab", 0, nLen, REG_OPT_FORWARD), 0);
        QVERIFY(!ShowMatchError(re));
        QCOMPARE(recorder.Count(), 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegExpBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RegExpBoxTest.moc"
