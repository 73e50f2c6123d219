// The output pane's button strip, the output lists and the tool output, driven by real
// mouse and key events.
#include "GuiTestUtil.h"
#include "ToolsGuiTests.h"

#include "tools/DirList.h"
#include "tools/OutBarCtrl.h"
#include "tools/OutputList.h"
#include "tools/ToolOutput.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>

void PaneTest::buttonsStandBesideTheSelectedPane() {
    COutBarCtrl bar;
    bar.resize(600, 120);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const int w = COutBarCtrl::kButtonWidth;
    struct {
        int nSelect;
        QList<int> xs;
    } cases[] = {
        {0, {0, 600 - 3 * w, 600 - 2 * w, 600 - w}},
        {2, {0, w, 2 * w, 600 - w}},
        {3, {0, w, 2 * w, 3 * w}},
    };
    for (const auto& c : cases) {
        // A click on the button of the pane to select, as a person would.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(c.nSelect).center());
        QCOMPARE(bar.SelectedPane(), c.nSelect);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bar.ButtonRect(i), QRect(c.xs[i], 0, w, 120));
        QWidget* pShown = bar.Pane(c.nSelect);
        QCOMPARE(pShown->geometry(), QRect(w * (c.nSelect + 1), 0, 600 - 4 * w, 120));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bar.Pane(i)->isVisible(), i == c.nSelect);
    }
    QSignalSpy spy(&bar, &COutBarCtrl::paneSelected);
    // The selected pane's own button and the space between the buttons do nothing.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(3).center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5 * w, 50));
    QCOMPARE(spy.count(), 0);
    bar.resize(400, 80);
    QCOMPARE(bar.Pane(3)->geometry(), QRect(4 * w, 0, 400 - 4 * w, 80));
    // Four icons that differ from one another.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            QVERIFY(COutBarCtrl::PaneIcon(i).toImage() != COutBarCtrl::PaneIcon(j).toImage());
    QCOMPARE(COutBarCtrl::PaneIcon(0).size(), QSize(16, 16));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(1).center());
    SaveShot(&bar, "outbar-tool-pane");
}

void PaneTest::outputListShowsHitsAndCopies() {
    COutputList list;
    list.resize(500, 200);
    list.AddMessage(QStringLiteral("Searching for \"a\tb\"..."));
    list.AddLine(QStringLiteral("/src/a.c"), 12, QByteArray("\tint a\tb;"));
    list.AddLine(QStringLiteral("/src/caf\u00e9.c"), 3, QByteArray("x = \"\xe9\";"));
    list.AddMessage(QStringLiteral("2 occurances found"));
    QCOMPARE(list.DisplayText(0), QStringLiteral("Searching for \"a    b\"..."));
    QCOMPARE(list.DisplayText(1), QStringLiteral("/src/a.c(12):    int a    b;"));
    // The path in the system's encoding, the line as code-page bytes.
    QCOMPARE(list.DisplayText(2), QStringLiteral("/src/caf\u00e9.c(3):x = \"\u00e9\";"));
    QCOMPARE(list.Line(1).strText, std::string("\tint a\tb;"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.visualRect(list.model()->index(1, 0)).height(), COutputList::kRowHeight);

    // Click the second line, Shift+click the third, copy with Ctrl+C.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCenter(&list, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, RowCenter(&list, 2));
    QApplication::clipboard()->clear();
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("/src/a.c(12):    int a    b;\n/src/caf\u00e9.c(3):x = \"\u00e9\";\n"));

    QSignalSpy spy(&list, &COutputList::hitActivated);
    DoubleClick(list.viewport(), RowCenter(&list, 0));
    QCOMPARE(spy.count(), 0); // a message line
    DoubleClick(list.viewport(), RowCenter(&list, 1));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toString(), QStringLiteral("/src/a.c"));
    QCOMPARE(spy[0][1].toInt(), 12);
    SaveShot(&list, "output-list");
}

// A million hits: the list shows its end at once and keeps every line.
void PaneTest::millionHitsScroll() {
    COutputList list;
    list.resize(600, 300);
    std::vector<COutputLine> batch;
    for (int i = 0; i < 1000000; ++i) {
        batch.push_back({i + 1, "/tree/mod/file" + std::to_string(i / 500) + ".c",
                         "\tvalue_" + std::to_string(i) + " = quokka_marker;"});
        if (batch.size() == 100000) {
            list.AddLines(batch);
            batch.clear();
        }
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.Count(), 1000000);
    QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(list.currentIndex().row(), 999999);
    QCOMPARE(list.DisplayText(999999),
             QStringLiteral("/tree/mod/file1999.c(1000000):    value_999999 = quokka_marker;"));
    QVERIFY(list.verticalScrollBar()->value() > 0);
    // Wide enough to scroll sideways over a 3000-pixel row.
    QCOMPARE(list.horizontalScrollBar()->maximum(),
             COutputList::kRowWidth - list.viewport()->width());
    SaveShot(&list, "million-hits-end");
}

void PaneTest::toolOutputAppendsAtTheEnd() {
    CToolOutput out;
    out.resize(300, 60);
    out.show();
    out.SetOutputText(QStringLiteral("Runing make...\r\n-----\r\n"));
    QCOMPARE(out.OutputText(), QStringLiteral("Runing make...\n-----\n"));
    // A character and a CR LF cut between two chunks of the tool's output.
    const QByteArray bytes = "caf\xc3\xa9 done\r\nnext\r\n";
    out.AppendOutputBytes(bytes.left(4));
    out.AppendOutputBytes(bytes.mid(4, 7));
    out.AppendOutputBytes(bytes.mid(11));
    QCOMPARE(out.OutputText(), QStringLiteral("Runing make...\n-----\ncaf\u00e9 done\nnext\n"));
    for (int i = 0; i < 50; ++i)
        out.AppendOutput(QStringLiteral("line %1\n").arg(i));
    QCOMPARE(out.verticalScrollBar()->value(), out.verticalScrollBar()->maximum());
    QVERIFY(out.verticalScrollBar()->maximum() > 0);
    out.ClearOutput();
    QCOMPARE(out.OutputText(), QString());
}
