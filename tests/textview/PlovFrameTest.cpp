/*
 * Drives a split text window with simulated mouse drags, keys and commands, and checks that its
 * two rows show one document while each has its own caret, scroll position and focus. init()
 * builds the document, the frame and the first view before each test, and cleanup() deletes what
 * the test has left alive. A drag of the split box adds the second row, and a drag of the splitter
 * bar to either end closes a row. Closing the window can destroy both the frame and the document,
 * so both are held in guarded pointers.
 */
#include "textview/PlovFrame.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include "CSample.h"
#include "DocFixtures.h"
#include "SplitFixtures.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

// A text window of 500 x 400 pixels over a document of 200 lines, shown with its first row.
class PlovFrameTest : public QObject {
    Q_OBJECT

    QPointer<CPlovFrame> m_pFrame;
    QPointer<CPlovDoc> m_pDoc;
    // A plain pointer that does not turn null when its view is deleted. A test that closes the
    // first row must set it to the remaining view before First() is used again.
    CPlovView* m_pFirst = nullptr;

    CPlovView* First() const { return m_pFirst; }
    QSplitter* Splitter() const { return m_pFrame->Splitter(); }
    int RowHeight(int nRow) const { return m_pFrame->TextView(nRow)->height(); }

    void DragSplitBox(int y) { SplitTest::DragSplitBox(m_pFrame, First(), y); }
    void DragBar(int y) { SplitTest::DragBar(Splitter(), y); }

    // Writes the caret fields directly. Anchor and caret get the same position, so nothing is
    // selected, and m_nCaretX is recomputed to agree with it.
    void Caret(CPlovView* pView, int pos) {
        pView->m_nAnchor = pView->m_nCaret = pos;
        pView->m_nCaretX = pView->PosToX(pos);
        pView->UpdateCaret(true);
    }

private slots:
    void init() {
        // A function static, so the syntax is added to the application's list once and the init()
        // of later tests reuses its index.
        static const int syntax = CSyntaxList::App().Add(SampleCSyntax());
        m_pDoc = new CPlovDoc;
        SetDocText(*m_pDoc, QByteArray::fromStdString(SampleCText(8000)) + Lines(200), syntax);
        m_pFrame = new CPlovFrame;
        m_pFirst = new CPlovView;
        SplitTest::ShowFirstRow(m_pFrame, m_pFirst, m_pDoc, QSize(500, 400));
    }
    void cleanup() {
        // The frame goes before the document its views show. Both pointers are null after a test
        // that closed the window, and deleting null does nothing.
        delete m_pFrame;
        delete m_pDoc;
    }

    void splitBoxStandsAboveTheScrollBar() {
        auto* pVScroll = First()->findChild<QScrollBar*>();
        QVERIFY(pVScroll && pVScroll->orientation() == Qt::Vertical);
        SplitTest::VerifyBoxAboveBar(m_pFrame, First(), pVScroll);
    }

    // The row opens where the box is dropped and continues the first row.
    void droppedBoxOpensARowContinuingTheFirst() {
        First()->SetTopLine(30);
        const int caret = m_pDoc->Core().LineStart(34) + 3;
        Caret(First(), caret);
        const int top = First()->m_nTopLine;
        DragSplitBox(150);
        QApplication::processEvents();
        QCOMPARE(m_pFrame->Rows(), 2);
        QCOMPARE(RowHeight(0), 150);
        CPlovView* pSecond = m_pFrame->TextView(1);
        QCOMPARE(pSecond->GetDocument(), m_pDoc.data());
        QCOMPARE(pSecond->m_nTopLine, top);
        QCOMPARE(pSecond->m_nCaret, caret);
        QCOMPARE(pSecond->m_nAnchor, caret);
        // Two rows are the most: the box is gone and the scroll bar takes its place again.
        QVERIFY(!m_pFrame->SplitBox()->isVisible());
        QCOMPARE(First()->SplitBox(), nullptr);
        QCOMPARE(First()->findChild<QScrollBar*>()->geometry().top(), 0);
        QCOMPARE(m_pFrame->SplitView(), pSecond);
        QCOMPARE(m_pDoc->GetViews().size(), 2);
    }

    void newRowContinuesTheFirstNotTheRememberedPosition() {
        QTemporaryDir dir;
        m_pDoc->SetPathName(dir.filePath(QStringLiteral("f.c")));
        // Stores an entry for this document whose numbers, 900 and 105, do not match the first
        // view. A new row that took its position from the entry would fail the comparisons below.
        QVERIFY(
            RememberWindowEntry(AppProfile(), ToProfile(m_pDoc->AutoSaveKeyName()), "", 900, 105));
        const int saved = AppSettings().Get().m_nRestoreLastWnds;
        AppSettings().Change([](CSettings& s) { s.m_nRestoreLastWnds = 1; });
        // QVERIFY and QCOMPARE return from the function when they fail. The guard puts the setting
        // back on that path too, so later tests do not inherit it.
        auto restore = qScopeGuard([saved] {
            AppSettings().Change([saved](CSettings& s) { s.m_nRestoreLastWnds = saved; });
        });
        First()->SetTopLine(20);
        Caret(First(), m_pDoc->Core().LineStart(25));
        // Scrolls the first view sideways, so that the zero offsets checked at the end are a
        // result of the split and not just the starting state.
        First()->ScrollColumns(4);
        DragSplitBox(150);
        CPlovView* pSecond = m_pFrame->TextView(1);
        QVERIFY(pSecond);
        QCOMPARE(pSecond->m_nTopLine, 20);
        QCOMPARE(pSecond->m_nCaret, First()->m_nCaret);
        QCOMPARE(pSecond->m_nCaretX, First()->m_nCaretX);
        pSecond->setFocus();
        QTRY_VERIFY(pSecond->hasFocus());
        QCOMPARE(pSecond->CaretRect().top(), 5 * pSecond->LineHeight());
        // A new window of a document starts at the left edge in all its views.
        QCOMPARE(First()->m_nScrollX, 0);
        QCOMPARE(pSecond->m_nScrollX, 0);
    }

    void rowsOfASplitStayInStep() {
        DragSplitBox(200);
        CPlovView* pSecond = m_pFrame->TextView(1);
        QVERIFY(pSecond);
        Caret(First(), 0);
        pSecond->setFocus();
        // Ctrl+Home puts the second row's caret at 0, so the typed characters go in at the very
        // start of the document.
        QTest::keyClick(pSecond, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(pSecond, "xy");
        QCOMPARE(DocText(*m_pDoc).left(2), QByteArray("xy"));
        // The first row's caret was at 0, where two characters were inserted, so it moves to 2
        // along with the text after it.
        QCOMPARE(First()->m_nCaret, 2); // the other row's caret keeps its text
        QCOMPARE(m_pFrame->GetActiveView(), pSecond);
        // The next-pane command takes the focus to the other row and back.
        QVERIFY(m_pFrame->OnCmdMsg(ID_NEXT_PANE));
        QVERIFY(First()->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), First());
        // From the first row the previous pane is the second one: the order wraps around.
        QVERIFY(m_pFrame->OnCmdMsg(ID_PREV_PANE));
        QVERIFY(pSecond->hasFocus());
    }

    // The first row closes: the second keeps the document, the focus and the split box.
    void barDraggedToTheTopClosesTheFirstRow() {
        DragSplitBox(150);
        QCOMPARE(m_pFrame->Rows(), 2);
        // A guarded pointer, to see when the closed view is really deleted.
        QPointer<CPlovView> pGone = First();
        CPlovView* pKept = m_pFrame->TextView(1);
        pGone->setFocus();
        DragBar(0);
        QCOMPARE(m_pFrame->Rows(), 1);
        QCOMPARE(m_pFrame->TextView(0), pKept);
        QCOMPARE(m_pDoc->GetViews(), QList<CView*>{pKept});
        QCOMPARE(m_pFrame->GetActiveView(), pKept);
        QVERIFY(pKept->hasFocus());
        QCOMPARE(pKept->SplitBox(), m_pFrame->SplitBox());
        QCOMPARE(pKept->findChild<QScrollBar*>()->geometry().top(),
                 m_pFrame->SplitBox()->geometry().bottom() + 1);
        // Runs the pending deferred deletions now, so that the next check does not depend on the
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pGone);
        QTest::keyClicks(pKept, "q");
        QCOMPARE(DocText(*m_pDoc).left(1), QByteArray("q"));
        m_pFirst = pKept;
    }

    // The row that had the focus was hidden during the drag and the focus went nowhere:
    // the remaining row takes it.
    void barDraggedShutGivesTheFocusToTheRemainingRow() {
        DragSplitBox(150);
        CPlovView* pKept = First();
        m_pFrame->TextView(1)->setFocus();
        QTRY_VERIFY(m_pFrame->TextView(1)->hasFocus());
        // No row has the focus from here on, so the remaining row cannot just have it handed over
        // when the other closes.
        m_pFrame->TextView(1)->clearFocus();
        // The window is 400 pixels high, so a bar at 400 leaves the second row no room.
        DragBar(400);
        QApplication::processEvents();
        QCOMPARE(m_pFrame->Rows(), 1);
        QTRY_VERIFY(pKept->hasFocus());
        // The key goes to whichever widget has the focus, which also proves that this widget edits
        // the document.
        QTest::keyClicks(QApplication::focusWidget(), "k");
        QCOMPARE(DocText(*m_pDoc).left(1), QByteArray("k"));
    }

    void closingASplitWindowAsksToSave() {
        DragSplitBox(150);
        QTest::keyClicks(First(), "z");
        QVERIFY(m_pDoc->IsModified());
        CMessageBoxRecorder answers;
        // The answer has to be queued before close() asks. Cancel keeps the window open and No
        // closes it without saving; the count grows by one each time, so two rows still give a
        // single question.
        answers.Queue(ZID_CANCEL);
        QVERIFY(!m_pFrame->close());
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Calls().first().m_strText.startsWith(QStringLiteral("Save changes to")));
        QVERIFY(m_pFrame->isVisible());
        answers.Queue(ZID_NO);
        QVERIFY(m_pFrame->close());
        QCOMPARE(answers.Count(), 2);
        // Runs the pending deletions, after which both guarded pointers must be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_pFrame);
        QVERIFY(!m_pDoc);
    }

    // A window closed on its own leaves no entry of its document: the next start, even after
    // a crash, does not reopen it. A second window of the document keeps it.
    void closedWindowLeavesNoAutoSaveEntry() {
        QTemporaryDir dir;
        m_pDoc->SetPathName(dir.filePath(QStringLiteral("closed.c")));
        const std::string name = ToProfile(m_pDoc->AutoSaveKeyName());
        SplitTest::WriteAutoSaveEntry(name);
        const int saved = AppSettings().Get().m_nRestoreLastWnds;
        AppSettings().Change([](CSettings& s) { s.m_nRestoreLastWnds = 1; });
        auto restore = qScopeGuard([saved] {
            AppSettings().Change([saved](CSettings& s) { s.m_nRestoreLastWnds = saved; });
        });
        // A second frame over the same document, so that closing one window still leaves the
        // document open in the other.
        auto* pOther = new CPlovFrame;
        SplitTest::ShowFirstRow(pOther, new CPlovView, m_pDoc, QSize(300, 200));
        Caret(pOther->TextView(0), 5);
        SplitTest::VerifyLastCloseDeletesEntry(pOther, m_pFrame, m_pDoc, name, First(), "z");
    }

    void screenshotOfTwoRows() {
        m_pFrame->resize(640, 480);
        QApplication::processEvents();
        // One row while the box is dragged: the tracking bar across the text.
        CSplitBox* pBox = m_pFrame->SplitBox();
        QTest::mousePress(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        // mouseMove() expects coordinates of the box, so the point 180 pixels down the first view
        // is mapped into them.
        QTest::mouseMove(pBox, pBox->mapFrom(First(), QPoint(First()->width() - 8, 180)));
        const QImage tracking = m_pFrame->grab().toImage();
        QVERIFY(tracking.save(QStringLiteral("/tmp/tvsplit_tracking.png")));
        // The cut-out begins 40 pixels left of the box and is 60 high. It is saved at four times
        // its size, so a box 16 wide would give a picture of 224 x 240.
        const QRect corner(First()->mapTo(m_pFrame, pBox->geometry().topLeft()) - QPoint(40, 0),
                           QSize(40 + pBox->width(), 60));
        QVERIFY(tracking.copy(corner)
                    .scaled(corner.size() * 4)
                    .save(QStringLiteral("/tmp/tvsplit_box.png")));
        QTest::mouseRelease(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(m_pFrame->Rows(), 1); // released on the box itself
        DragSplitBox(180);
        CPlovView* pSecond = m_pFrame->TextView(1);
        QVERIFY(pSecond);
        pSecond->SetTopLine(40);
        pSecond->SetSelection(m_pDoc->Core().LineStart(42), m_pDoc->Core().LineStart(44) + 5);
        QApplication::processEvents();
        const QImage shot = m_pFrame->grab().toImage();
        QVERIFY(shot.save(QStringLiteral("/tmp/tvsplit_two_rows.png")));
        // The rows show different lines of the one document.
        QVERIFY(First()->m_nTopLine != pSecond->m_nTopLine);
    }
};

QTEST_MAIN(PlovFrameTest)
#include "PlovFrameTest.moc"
