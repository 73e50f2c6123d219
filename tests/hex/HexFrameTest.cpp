#include "hex/HexFrame.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include "SplitFixtures.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

// A binary window of 600 x 400 pixels over 64 KB, shown with its first row.
class HexFrameTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QPointer<CHexFrame> m_pFrame;
    QPointer<CHexDoc> m_pDoc;
    CHexView* m_pFirst = nullptr;

    QSplitter* Splitter() const { return m_pFrame->Splitter(); }
    CHexView* Row(int n) const { return m_pFrame->HexView(n); }

    void DragSplitBox(int y) { SplitTest::DragSplitBox(m_pFrame, m_pFirst, y); }
    void DragBar(int y) { SplitTest::DragBar(Splitter(), y); }
    // What the view shows now, as its paint events left it.
    QImage Shown(QWidget* pView) {
        QImage all = pView->screen()->grabWindow(m_pFrame->winId()).toImage();
        return all.copy(QRect(pView->mapTo(m_pFrame, QPoint(0, 0)), pView->size()));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        SetAppProfileDir(m_home.path());
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }
    void init() {
        m_pDoc = new CHexDoc;
        m_pDoc->SetTitle("Untitled1");
        int n = 64 * 1024;
        auto* p = static_cast<uint8_t*>(std::malloc(size_t(n)));
        for (int i = 0; i < n; ++i)
            p[i] = uint8_t(i * 7);
        m_pDoc->AssignData(p, n);
        m_pFrame = new CHexFrame;
        m_pFirst = new CHexView;
        SplitTest::ShowFirstRow(m_pFrame, m_pFirst, m_pDoc, QSize(600, 400));
    }
    void cleanup() {
        delete m_pFrame;
        delete m_pDoc;
    }

    void splitBoxStandsAboveTheScrollBar() {
        auto* pBar = m_pFirst->findChildren<QScrollBar*>().value(0);
        QVERIFY(pBar && pBar->orientation() == Qt::Vertical);
        SplitTest::VerifyBoxAboveBar(m_pFrame, m_pFirst, pBar);
    }

    void droppedBoxOpensTheSecondRowThere() {
        m_pFirst->SetTopRow(100);
        m_pFirst->SelectRange(1610, 1620);
        DragSplitBox(150);
        QCOMPARE(m_pFrame->Rows(), 2);
        QCOMPARE(Row(0)->height(), 150);
        CHexView* pSecond = Row(1);
        QCOMPARE(pSecond->GetDocument(), m_pDoc.data());
        QCOMPARE(m_pDoc->HexViews().size(), 2);
        // the new row continues the first one
        QCOMPARE(pSecond->m_nTopRow, 100);
        QCOMPARE(pSecond->SelStart(), 1610);
        QCOMPARE(pSecond->SelEnd(), 1620);
        QCOMPARE(pSecond->Options().m_nHexBytesPerCol, m_pFirst->Options().m_nHexBytesPerCol);
        // the box is gone while two rows are open
        QCOMPARE(m_pFirst->SplitBox(), nullptr);
        QVERIFY(!m_pFrame->SplitBox()->isVisible());
        QVERIFY(m_pFrame->SplitAt(100) == nullptr);
    }

    // Typing in the second row shows in the first, which keeps its own caret; a
    // click gives the focus, and the row without it marks its reference position.
    void rowsStayInStep() {
        DragSplitBox(180);
        CHexView* pSecond = Row(1);
        QPoint pt = pSecond->PosToPoint(0x23, 1) + QPoint(2, pSecond->LineHeight() / 2);
        QTest::mouseClick(pSecond, Qt::LeftButton, Qt::NoModifier, pt);
        QTRY_VERIFY(pSecond->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), pSecond);
        QCOMPARE(pSecond->m_nCaret, 0x23);
        QImage before = Shown(m_pFirst);
        QTest::keyClicks(pSecond, "c4");
        QCOMPARE(m_pDoc->Data()[0x23], uint8_t(0xC4));
        QApplication::processEvents();
        QImage after = Shown(m_pFirst);
        // only the typed byte's row of the first view changed on screen
        QPoint cell = m_pFirst->PosToPoint(0x23, 1);
        QRect row(0, cell.y(), m_pFirst->width() - 20, m_pFirst->LineHeight());
        QVERIFY(after.copy(row) != before.copy(row));
        QRect other(0, cell.y() + 2 * m_pFirst->LineHeight(), row.width(), row.height());
        QCOMPARE(after.copy(other), before.copy(other));
        QCOMPARE(m_pFirst->m_nCaret, 0);
        // the first row draws the red line at the caret it had when focus left
        QPoint mark = m_pFirst->PosToPoint(0, 1);
        QCOMPARE(after.pixelColor(mark.x(), mark.y() + 2), QColor(Qt::red));
        // the horizontal offset is the document's: both rows' bars follow either
        auto* pBar = pSecond->findChildren<QScrollBar*>().value(1);
        QVERIFY(pBar && pBar->orientation() == Qt::Horizontal);
        QPoint right(pBar->width() - 3, pBar->height() / 2);
        QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, right);
        QCOMPARE(m_pDoc->m_nHScroll, 10);
        QCOMPARE(m_pFirst->findChildren<QScrollBar*>().value(1)->value(), 10);
        // next and previous pane move the focus between the rows
        QVERIFY(m_pFrame->OnCmdMsg(ID_NEXT_PANE));
        QTRY_VERIFY(m_pFirst->hasFocus());
        QCOMPARE(m_pFrame->GetActiveView(), m_pFirst);
        QVERIFY(m_pFrame->OnCmdMsg(ID_PREV_PANE));
        QTRY_VERIFY(pSecond->hasFocus());
    }

    // The first row closes: the second keeps the document, the focus and the split box.
    void barDraggedToTheTopClosesTheFirstRow() {
        DragSplitBox(150);
        QPointer<CHexView> pGone = Row(0);
        CHexView* pKept = Row(1);
        pGone->setFocus();
        DragBar(2);
        QTRY_VERIFY(!pGone);
        QCOMPARE(m_pFrame->Rows(), 1);
        QCOMPARE(Row(0), pKept);
        QCOMPARE(m_pDoc->HexViews().size(), 1);
        QCOMPARE(m_pFrame->GetActiveView(), pKept);
        QVERIFY(pKept->hasFocus());
        QCOMPARE(pKept->SplitBox(), m_pFrame->SplitBox());
        auto* pBar = pKept->findChildren<QScrollBar*>().value(0);
        QCOMPARE(pBar->geometry().top(), m_pFrame->SplitBox()->geometry().bottom() + 1);
        QTest::keyClicks(pKept, "5a");
        QCOMPARE(m_pDoc->Data()[0], uint8_t(0x5A));
        m_pFirst = pKept;
    }

    // Both rows are views of this window: closing it asks to save and closes the document.
    void closingASplitWindowAsksToSave() {
        DragSplitBox(150);
        QTest::keyClicks(Row(1), "7");
        QVERIFY(m_pDoc->IsModified());
        CMessageBoxRecorder answers;
        answers.Queue(ZID_CANCEL);
        QVERIFY(!m_pFrame->close());
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Calls().first().m_strText.startsWith("Save changes to"));
        QVERIFY(m_pFrame->isVisible());
        answers.Queue(ZID_NO);
        QVERIFY(m_pFrame->close());
        QCOMPARE(answers.Count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_pDoc);
    }

    // The view of a window opened while its area is hidden takes the remembered caret and
    // top row once it is shown at its size; until then a close writes nothing over them.
    void viewTakesItsRememberedPlaceOnceShown() {
        QTemporaryDir dir;
        auto* pDoc = new CHexDoc;
        pDoc->SetPathName(dir.filePath("shown.bin"));
        pDoc->AssignData(static_cast<uint8_t*>(std::calloc(64 * 1024, 1)), 64 * 1024);
        const std::string key = ToProfile(pDoc->AutoSaveKeyName());
        // Row 100 stays 10 rows below the top in a view of more than 10 rows.
        QVERIFY(RememberWindowEntry(AppProfile(), key, "", 1610, 90));
        QMdiArea area;
        area.resize(700, 500);
        auto* pFrame = new CHexFrame;
        auto* pView = new CHexView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        area.addSubWindow(pFrame);
        pFrame->InitialUpdateFrame();
        QCOMPARE(pView->m_nCaret, 0);
        pFrame->RememberWindow();
        QCOMPARE(ReadAutoSaveEntry(AppProfile(), key).m_nCursorPos, 1610);
        QCOMPARE(ReadAutoSaveEntry(AppProfile(), key).m_nLinePos, 90);
        area.show();
        QTRY_COMPARE(pView->m_nCaret, 1610);
        QCOMPARE(pView->m_nTopRow, 90);
        QVERIFY(pView->VisibleRows() > 10);
        QTRY_VERIFY(pView->hasFocus());
        QTest::keyClick(pView, Qt::Key_Down);
        pFrame->RememberWindow();
        const CAutoSaveEntry entry = ReadAutoSaveEntry(AppProfile(), key);
        QCOMPARE(entry.m_nCursorPos, 1626);
        QCOMPARE(entry.m_nLinePos, 90);
        QVERIFY(!entry.m_strWndPos.empty());
        delete pFrame;
        delete pDoc;
    }

    // A window closed on its own leaves no entry of its document: the next start, even
    // after a crash, does not reopen it. A second window of the document keeps it.
    void closedWindowLeavesNoAutoSaveEntry() {
        QTemporaryDir dir;
        m_pDoc->SetPathName(dir.filePath("closed.bin"));
        const std::string name = ToProfile(m_pDoc->AutoSaveKeyName());
        SplitTest::WriteAutoSaveEntry(name);
        auto* pOther = new CHexFrame;
        SplitTest::ShowFirstRow(pOther, new CHexView, m_pDoc, QSize(300, 200));
        SplitTest::VerifyLastCloseDeletesEntry(pOther, m_pFrame, m_pDoc, name, m_pFirst, "7");
    }

    void screenshotOfTwoRows() {
        m_pFirst->SelectRange(40, 70);
        DragSplitBox(170);
        Row(1)->SetTopRow(20);
        QApplication::processEvents();
        QImage img = m_pFrame->grab().toImage();
        QVERIFY(img.save("/tmp/hex-split.png"));
    }
};

QTEST_MAIN(HexFrameTest)
#include "HexFrameTest.moc"
