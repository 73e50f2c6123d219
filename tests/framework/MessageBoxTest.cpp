#include "GuiTests.h"

#include "framework/MessageBox.h"

#include <QGuiApplication>
#include <QTest>

void MessageBoxTest::recorderRecordsAndAnswersFromItsQueue() {
    CMessageBoxRecorder rec(ZID_IGNORE);
    rec.Queue(ZID_NO);
    rec.Queue(ZID_RETRY);
    QCOMPARE(ZMessageBox("Save it?", "Warning:", ZMB_YESNOCANCEL | ZMB_ICONWARNING), ZID_NO);
    QCOMPARE(ZMessageBox("Again?", "Error", ZMB_RETRYCANCEL | ZMB_ICONERROR), ZID_RETRY);
    QCOMPARE(ZMessageBox("Done", "Info", ZMB_ABORTRETRYIGNORE), ZID_IGNORE);
    QCOMPARE(rec.Count(), 3);
    QCOMPARE(rec.Calls()[0].m_strText, QStringLiteral("Save it?"));
    QCOMPARE(rec.Calls()[0].m_strCaption, QStringLiteral("Warning:"));
    QCOMPARE(rec.Calls()[0].m_nIcon, ZMB_ICONWARNING);
    QCOMPARE(rec.Calls()[0].m_nButtons, ZMB_YESNOCANCEL);
    QCOMPARE(rec.Calls()[1].m_nIcon, ZMB_ICONERROR);
    QCOMPARE(rec.Last().m_nIcon, 0u);
    QCOMPARE(rec.Last().m_nButtons, ZMB_ABORTRETRYIGNORE);
}

void MessageBoxTest::defaultAnswerFollowsTheStyle_data() {
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << ZMB_OK << ZID_OK;
    QTest::newRow("okcancel") << (ZMB_OKCANCEL | ZMB_ICONQUESTION) << ZID_OK;
    QTest::newRow("okcancel def2") << (ZMB_OKCANCEL | ZMB_DEFBUTTON2) << ZID_CANCEL;
    QTest::newRow("yesno") << ZMB_YESNO << ZID_YES;
    QTest::newRow("yesno def2") << (ZMB_YESNO | ZMB_DEFBUTTON2) << ZID_NO;
    QTest::newRow("yesnocancel def3") << (ZMB_YESNOCANCEL | ZMB_DEFBUTTON3) << ZID_CANCEL;
    QTest::newRow("abort") << ZMB_ABORTRETRYIGNORE << ZID_ABORT;
    QTest::newRow("retry def2") << (ZMB_RETRYCANCEL | ZMB_DEFBUTTON2) << ZID_CANCEL;
    QTest::newRow("yesno def3 out of range") << (ZMB_YESNO | ZMB_DEFBUTTON3) << ZID_YES;
}

void MessageBoxTest::defaultAnswerFollowsTheStyle() {
    QFETCH(unsigned, style);
    QFETCH(int, answer);
    CMessageBoxRecorder rec;
    QCOMPARE(ZMessageBox("t", "c", style), answer);
    // Without any answerer, headless, the default is taken instead of blocking.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

void MessageBoxTest::recordersNestAndRestore() {
    CMessageBoxRecorder outer(ZID_NO);
    {
        CMessageBoxRecorder inner(ZID_YES);
        QCOMPARE(ZMessageBox("inner", "c", ZMB_YESNO), ZID_YES);
        QCOMPARE(inner.Count(), 1);
    }
    QCOMPARE(ZMessageBox("outer", "c", ZMB_YESNO), ZID_NO);
    QCOMPARE(outer.Count(), 1);
    QCOMPARE(outer.Last().m_strText, QStringLiteral("outer"));
}

void MessageBoxTest::beepAndWaitCursor() {
    CBeepCounter beeps;
    ZBeep();
    ZBeep();
    QCOMPARE(beeps.Count(), 2);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    {
        CWaitCursor wait;
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { CWaitCursor nested; }
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    }
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}
