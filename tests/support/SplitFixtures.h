// The split frame tests' fixture, checks and real mouse drags on the box and the bar.
#pragma once

#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "framework/SplitFrame.h"
#include "framework/View.h"

#include <QApplication>
#include <QPointer>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace SplitTest {

// Shows pFrame at size with pFirst over pDoc as its first row, the row focused.
inline void ShowFirstRow(CSplitFrame* pFrame, CView* pFirst, CDocument* pDoc, QSize size) {
    pFirst->SetDocument(pDoc);
    pFrame->SetView(pFirst);
    pFrame->resize(size);
    pFrame->show();
    pFirst->OnInitialUpdate();
    pFirst->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(pFrame));
}

// The frame's split box is the first row's, right above its vertical scroll bar.
inline void VerifyBoxAboveBar(CSplitFrame* pFrame, CView* pFirst, QWidget* pVScroll) {
    CSplitBox* pBox = pFrame->SplitBox();
    QVERIFY(pBox && pBox->isVisible());
    QCOMPARE(pFirst->SplitBox(), pBox);
    QCOMPARE(pBox->parentWidget(), pFirst);
    QCOMPARE(pBox->geometry().left(), pVScroll->geometry().left());
    QCOMPARE(pBox->geometry().width(), pVScroll->geometry().width());
    QCOMPARE(pBox->geometry().bottom() + 1, pVScroll->geometry().top());
    QCOMPARE(pBox->cursor().shape(), Qt::SplitVCursor);
}

// Presses the split box, drags it to y of the first row and releases it there; the
// tracking bar crosses the whole row at the mouse while dragging.
inline void DragSplitBox(CSplitFrame* pFrame, QWidget* pFirst, int y) {
    CSplitBox* pBox = pFrame->SplitBox();
    QVERIFY(pBox && pBox->isVisible());
    const QPoint press(pBox->width() / 2, pBox->height() / 2);
    QTest::mousePress(pBox, Qt::LeftButton, Qt::NoModifier, press);
    QVERIFY(pBox->Tracker() && pBox->Tracker()->isVisible());
    const QPoint to = pBox->mapFrom(pFirst, QPoint(0, y)) + QPoint(press.x(), 0);
    QTest::mouseMove(pBox, to);
    const QRect bar = pBox->Tracker()->geometry();
    QVERIFY(bar.top() <= y && y <= bar.bottom() && bar.width() == pFirst->width());
    QTest::mouseRelease(pBox, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(!pBox->Tracker());
    QApplication::processEvents();
}

// Drags the bar between the rows so that its top stands at y of the splitter; a row
// closed by it is deleted on return.
inline void DragBar(QSplitter* pSplitter, int y) {
    QSplitterHandle* pBar = pSplitter->handle(1);
    QVERIFY(pBar);
    const QPoint mid(pBar->width() / 2, pBar->height() / 2);
    QTest::mousePress(pBar, Qt::LeftButton, Qt::NoModifier, mid);
    const QPoint to = pBar->mapFrom(pSplitter, QPoint(mid.x(), y + mid.y()));
    QTest::mouseMove(pBar, to);
    QTest::mouseRelease(pBar, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Writes a window entry (caret 40) and a temporary path under the document's AutoSave key.
inline void WriteAutoSaveEntry(const std::string& name) {
    QVERIFY(RememberWindowEntry(AppProfile(), name, "0,1,-1,-1,-1,-1,0,0,300,200", 40, 2));
    QVERIFY(WriteAutoSaveTmpPath(AppProfile(), name, "/tmp/$Zn-other"));
}

// pOther, a second window of pDoc, closes and keeps the entry; pFrame, its document changed
// by typing keys into pTyped, keeps it while the save question is cancelled and deletes the
// whole key when the answer is No.
inline void VerifyLastCloseDeletesEntry(CSplitFrame* pOther, CSplitFrame* pFrame, CDocument* pDoc,
                                        const std::string& name, QWidget* pTyped,
                                        const char* keys) {
    const QPointer<CDocument> pKept = pDoc;
    const std::string key = AutoSaveKey(name);
    QVERIFY(pOther->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pKept);
    QCOMPARE(AppProfile().GetInt(key, "CursorPos", 0), 40);
    QTest::keyClicks(pTyped, keys);
    CMessageBoxRecorder answers;
    answers.Queue(ZID_CANCEL);
    QVERIFY(!pFrame->close());
    QVERIFY(AppProfile().KeyExists(key));
    answers.Queue(ZID_NO);
    QVERIFY(pFrame->close());
    QVERIFY(!AppProfile().KeyExists(key));
    const std::vector<std::string> names = AppProfile().EnumKeys("AutoSave");
    QVERIFY(std::find(names.begin(), names.end(), name) == names.end());
}

} // namespace SplitTest
