/*
 * Drives a frame that shows one or two rows of views over the same document, using simulated
 * drags, clicks and commands, and checks the rows, focus, split box and document that result.
 * Before each test init() shows a new frame with a single row, and cleanup() deletes whatever the
 * test left alive. The view and frame classes at the top supply the hooks used during a split: one
 * makes the second row, the other copies the scroll position into it. Tests that need two rows
 * therefore split first and fetch the second row afterwards.
 */
#include "framework/SplitFrame.h"

#include "SplitFixtures.h"
#include "TestDoc.h"

#include "framework/CmdUI.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTest>

namespace {

// A view with a vertical scroll bar under the split box and a top line that new rows copy.
class CRowView : public CView {
    Q_OBJECT
public:
    // Strong focus lets a mouse click focus the row, which the pane test depends on.
    CRowView() : m_pVScroll(new QScrollBar(Qt::Vertical, this)) { setFocusPolicy(Qt::StrongFocus); }
    QScrollBar* VScroll() const { return m_pVScroll; }
    int m_nTopLine = 0;
    int m_nInitialUpdates = 0;
    int m_nTopAtInitialUpdate = -1;

    void OnInitialUpdate() override {
        ++m_nInitialUpdates;
        // Freezes the top line at this moment, so a test can tell whether the position was copied
        // before or after the update.
        m_nTopAtInitialUpdate = m_nTopLine;
    }

protected:
    void resizeEvent(QResizeEvent*) override { LayoutScrollBars(); }
    void LayoutScrollBars() override {
        const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The result is the height the box takes up; the bar starts below it. Once the box is gone
        // this is 0 and the bar fills the full height. A view lower than the box gets a bar of
        // height 0, not a negative one.
        const int box = PlaceSplitBox(e);
        m_pVScroll->setGeometry(width() - e, box, e, std::max(0, height() - box));
    }

private:
    QScrollBar* m_pVScroll;
};

class CRowFrame : public CSplitFrame {
    Q_OBJECT
public:
    CRowView* Row(int n) const { return qobject_cast<CRowView*>(RowView(n)); }

protected:
    CView* CreateRow(CView* pFirst) override {
        auto* pView = new CRowView;
        pView->SetDocument(pFirst->GetDocument());
        return pView;
    }
    // The unchecked casts hold because the first row and those made by CreateRow() are all
    // CRowView objects.
    void ContinueRow(CView* pFirst, CView* pRow) override {
        static_cast<CRowView*>(pRow)->m_nTopLine = static_cast<CRowView*>(pFirst)->m_nTopLine;
    }
};

// False both when the target does not handle the command and when it handles it but leaves it
// disabled.
bool Enabled(CCmdTarget& target, int nID) {
    CCmdUI ui(nID);
    return target.OnUpdateCmdUI(ui) && ui.m_bEnabled;
}

} // namespace

// A frame of 500 x 400 pixels with one row, shown, its row focused.
class SplitFrameTest : public QObject {
    Q_OBJECT

    QPointer<CRowFrame> m_pFrame;
    // Closing the frame can destroy both objects, so guarded pointers turn null and the deletes in
    // cleanup() then do nothing.
    QPointer<CTestDoc> m_pDoc;
    // The row whose split box DragSplitBox() drags. It is a plain pointer, so a test that closes
    // this row must set it to the remaining one before splitting again.
    CRowView* m_pFirst = nullptr;

    QSplitter* Splitter() const { return m_pFrame->Splitter(); }
    CRowView* Row(int n) const { return m_pFrame->Row(n); }
    // A y of the data tables: below zero counts up from the bottom of the room for the
    // rows (the splitter without its bar), so that -n leaves the second row n pixels.
    int FromTable(int y) const {
        // For example, -8 gives the room's height less 8, which leaves 8 pixels for the second
        // row.
        return y < 0 ? Splitter()->height() - Splitter()->handleWidth() + y : y;
    }

    void DragSplitBox(int y) { SplitTest::DragSplitBox(m_pFrame, m_pFirst, y); }
    void DragBar(int y) { SplitTest::DragBar(Splitter(), y); }

private slots:
    void init() {
        m_pDoc = new CTestDoc;
        m_pDoc->SetTitle(QStringLiteral("Rows"));
        m_pFrame = new CRowFrame;
        m_pFirst = new CRowView;
        SplitTest::ShowFirstRow(m_pFrame, m_pFirst, m_pDoc, QSize(500, 400));
    }
    void cleanup() {
        delete m_pFrame;
        delete m_pDoc;
    }

    void splitBoxStandsAboveTheScrollBar() {
        SplitTest::VerifyBoxAboveBar(m_pFrame, m_pFirst, m_pFirst->VScroll());
        QVERIFY(!Enabled(*m_pFrame, ID_NEXT_PANE));
        QVERIFY(!Enabled(*m_pFrame, ID_PREV_PANE));
    }

    void droppedBoxOpensTheSecondRowThere_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("opens");
        QTest::newRow("middle") << 150 << true;
        QTest::newRow("just the least first row") << CSplitFrame::kMinRow << true;
        QTest::newRow("above the least first row") << CSplitFrame::kMinRow - 4 << false;
        QTest::newRow("just the least second row") << -CSplitFrame::kMinRow << true;
        QTest::newRow("below the least second row") << -(CSplitFrame::kMinRow - 1) << false;
    }
    void droppedBoxOpensTheSecondRowThere() {
        QFETCH(int, y);
        QFETCH(bool, opens);
        // Converted here and not in the data function, because Qt Test fills the table before
        // init() has made a splitter to measure.
        y = FromTable(y);
        // Any value other than the default 0 would do; it shows that the position really was
        // copied.
        m_pFirst->m_nTopLine = 37;
        DragSplitBox(y);
        if (!opens) {
            QCOMPARE(m_pFrame->Rows(), 1);
            QVERIFY(m_pFrame->SplitBox()->isVisible());
            QCOMPARE(m_pDoc->GetViews().size(), 1);
            return;
        }
        QCOMPARE(m_pFrame->Rows(), 2);
        QCOMPARE(Row(0)->height(), y);
        QCOMPARE(Row(0)->height() + Row(1)->height(),
                 Splitter()->height() - Splitter()->handleWidth());
        CRowView* pSecond = Row(1);
        QCOMPARE(pSecond->GetDocument(), m_pDoc.data());
        QCOMPARE(m_pDoc->GetViews().size(), 2);
        // The new row is updated first, then continues the first row's position.
        QCOMPARE(pSecond->m_nInitialUpdates, 1);
        QCOMPARE(pSecond->m_nTopAtInitialUpdate, 0);
        QCOMPARE(pSecond->m_nTopLine, 37);
        QCOMPARE(m_pFirst->m_nInitialUpdates, 1);
        // Two rows are the most: the box is gone and the scroll bar takes its place.
        QCOMPARE(m_pFirst->SplitBox(), nullptr);
        QVERIFY(!m_pFrame->SplitBox()->isVisible());
        QCOMPARE(m_pFirst->VScroll()->geometry().top(), 0);
        QCOMPARE(m_pFrame->SplitView(), pSecond);
        // With two rows open a further split is refused and the count stays at 2.
        QCOMPARE(m_pFrame->SplitAt(100), nullptr);
        QCOMPARE(m_pFrame->Rows(), 2);
        QVERIFY(Enabled(*m_pFrame, ID_NEXT_PANE));
        QVERIFY(Enabled(*m_pFrame, ID_PREV_PANE));
    }

    void doubleClickOnTheBoxSplitsInTheMiddle() {
        QTest::mouseDClick(m_pFrame->SplitBox(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QApplication::processEvents();
        QCOMPARE(m_pFrame->Rows(), 2);
        // An odd number of pixels cannot be halved, so the rows may differ by one.
        QVERIFY(std::abs(Row(0)->height() - Row(1)->height()) <= 1);
    }

    void tooLowAFrameDoesNotSplit() {
        // Frame height less splitter height is what surrounds the splitter, so the splitter ends
        // up with exactly two least rows and no room for the bar between them.
        m_pFrame->resize(500, m_pFrame->height() - Splitter()->height() + 2 * CSplitFrame::kMinRow);
        QApplication::processEvents();
        QCOMPARE(m_pFrame->SplitView(), nullptr);
        QCOMPARE(m_pFrame->Rows(), 1);
        // Adding the bar's width makes the room just sufficient, and both rows get the least
        // height.
        m_pFrame->resize(500, m_pFrame->height() + Splitter()->handleWidth());
        QApplication::processEvents();
        QVERIFY(m_pFrame->SplitView());
        QCOMPARE(Row(0)->height(), CSplitFrame::kMinRow);
    }

    // The row that gets the focus is the frame's active view; the pane commands move it.
    void focusAndPaneCommands() {
        DragSplitBox(180);
        CRowView* pSecond = Row(1);
        QCOMPARE(m_pFrame->GetActiveView(), m_pFirst);
        QTest::mouseClick(pSecond, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Focus may arrive only after events are processed, so the check is retried.
        QTRY_VERIFY(pSecond->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), pSecond);
        // From the second row, next wraps round to the first; the following previous wraps back
        // again.
        QVERIFY(m_pFrame->OnCmdMsg(ID_NEXT_PANE));
        QTRY_VERIFY(m_pFirst->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), m_pFirst);
        QVERIFY(m_pFrame->OnCmdMsg(ID_PREV_PANE));
        QTRY_VERIFY(pSecond->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), pSecond);
        QVERIFY(m_pFrame->OnCmdMsg(ID_PREV_PANE));
        QTRY_VERIFY(m_pFirst->hasFocus());
    }

    void barDraggedToAnEdgeClosesThatRow_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("closed"); // -1: both rows stay
        QTest::newRow("to the top") << 0 << 0;
        QTest::newRow("almost to the top") << 6 << 0;
        // The whole frame is 400 pixels high, so this y lies at or beyond the splitter's end.
        QTest::newRow("to the bottom") << 400 << 1;
        QTest::newRow("almost to the bottom") << -8 << 1;
        QTest::newRow("to another place") << 250 << -1;
    }
    void barDraggedToAnEdgeClosesThatRow() {
        QFETCH(int, y);
        QFETCH(int, closed);
        y = FromTable(y);
        DragSplitBox(150);
        QCOMPARE(m_pFrame->Rows(), 2);
        // Remembered before the drag, because row numbers shift when the first row closes.
        CRowView* rows[2] = {Row(0), Row(1)};
        // With the second row active, closing it forces the frame to activate the other one, while
        // closing the first must leave the focus alone.
        rows[1]->setFocus();
        QTRY_COMPARE(m_pFrame->GetActiveView(), rows[1]);
        if (closed < 0) {
            DragBar(y);
            QCOMPARE(m_pFrame->Rows(), 2);
            QCOMPARE(Row(0)->height(), y);
            return;
        }
        // Turns null when the row is destroyed, which is how the test below waits for the closing
        // to finish.
        QPointer<CRowView> pGone = rows[closed];
        CRowView* pKept = rows[1 - closed];
        DragBar(y);
        QTRY_VERIFY(!pGone);
        QCOMPARE(m_pFrame->Rows(), 1);
        QCOMPARE(Row(0), pKept);
        QCOMPARE(m_pDoc->GetViews(), QList<CView*>{pKept});
        QCOMPARE(m_pFrame->GetActiveView(), pKept);
        QVERIFY(pKept->hasFocus());
        // The kept row carries the split box, and it splits again.
        QVERIFY(m_pFrame->SplitBox());
        QCOMPARE(pKept->SplitBox(), m_pFrame->SplitBox());
        QVERIFY(m_pFrame->SplitBox()->isVisible());
        QCOMPARE(pKept->VScroll()->geometry().top(), m_pFrame->SplitBox()->height());
        m_pFirst = pKept;
        DragSplitBox(120);
        QCOMPARE(m_pFrame->Rows(), 2);
        QCOMPARE(Row(0)->height(), 120);
    }

    // Both rows are views of this frame: closing it closes the document, so it asks first.
    void closingASplitFrameAsksToSave() {
        DragSplitBox(150);
        m_pDoc->AddChanges(1);
        CMessageBoxRecorder answers;
        // The answer must be queued before close(), which asks its question while it runs.
        answers.Queue(ZID_CANCEL);
        QVERIFY(!m_pFrame->close());
        QCOMPARE(answers.Count(), 1);
        QCOMPARE(answers.Last().m_strText, QStringLiteral("Save changes to Rows?"));
        QVERIFY(m_pFrame->isVisible());
        QCOMPARE(m_pFrame->Rows(), 2);
        answers.Queue(ZID_NO);
        QVERIFY(m_pFrame->close());
        // One question per attempt, not one per row: two in total after the two closes.
        QCOMPARE(answers.Count(), 2);
        // Deferred deletions need an event loop to run, and none is running here, so they are
        // carried out by hand before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_pFrame);
        QVERIFY(!m_pDoc);
    }
};

QTEST_MAIN(SplitFrameTest)
#include "SplitFrameTest.moc"
