/*
 * Sends key and mouse events to a CHexView and checks what they did to the document's bytes, the
 * caret and anchor, the scroll position and, in a few places, the painted pixels. Open builds a
 * document and a view that the fixture holds, and the click helpers turn a byte or character cell
 * into a window point. m_nPane is 0 among the characters, 1 before the upper digit of a byte and 2
 * while the lower digit is awaited. The last cases share a document between two views or put the
 * view into a frame, where it must go before its document.
 */
#include "hex/HexView.h"
#include "OwnedBuffer.h"
#include "framework/AppSettings.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "hex/HexClipboard.h"
#include "hex/HexDoc.h"
#include "hex/HexFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A copy, so it stays as it was when the document changes, and zero bytes are kept because the
// length is given.
QByteArray Bytes(const CHexDoc& doc) {
    return QByteArray(reinterpret_cast<const char*>(doc.Data()), doc.Size());
}

// The length travels beside the pointer, so zero bytes inside the data and an empty array both
// come through as they are.
void Load(CHexDoc& doc, const QByteArray& bytes) {
    doc.AssignData(MallocBytes(bytes.toStdString()), int32_t(bytes.size()));
}

QByteArray Counting(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i & 0xFF));
    return b;
}

} // namespace

class HexViewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<CHexDoc> m_pDoc;
    std::unique_ptr<CHexView> m_pView;

    // The view is shown, active and focused before OnInitialUpdate runs. The document is replaced
    // only after the old view is gone, since the view points to it.
    CHexView& Open(const QByteArray& bytes, CHexViewOptions opts = {}) {
        m_pView.reset();
        m_pDoc = std::make_unique<CHexDoc>();
        Load(*m_pDoc, bytes);
        m_pView = std::make_unique<CHexView>();
        m_pView->SetDocument(m_pDoc.get());
        m_pView->SetOptions(opts);
        m_pView->resize(720, 300);
        m_pView->show();
        m_pView->activateWindow();
        m_pView->setFocus();
        bool bFocused = QTest::qWaitForWindowActive(m_pView.get());
        if (!bFocused)
            qWarning("view window did not become active");
        m_pView->OnInitialUpdate();
        return *m_pView;
    }
    // The middle of a character cell: column col of window row.
    QPoint Cell(const CHexView& v, int col, int row) const {
        // Measured from the end of the gutter with no horizontal scroll. The half cell added in
        // both directions keeps the click off the cell borders, where rounding could choose the
        // neighbour.
        return QPoint(CHexLayout::GutterWidth + col * v.CharWidth() + v.CharWidth() / 2,
                      row * v.LineHeight() + v.LineHeight() / 2);
    }
    void ClickCell(CHexView& v, int col, int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(&v, Qt::LeftButton, mods, Cell(v, col, row));
    }
    void ClickByte(CHexView& v, int pos, int pane) {
        // PosToPoint gives the corner of the byte's cell, so half a character and half a line are
        // added to hit its middle. The byte has to be in sight.
        QPoint pt = v.PosToPoint(pos, pane) + QPoint(v.CharWidth() / 2, v.LineHeight() / 2);
        QTest::mouseClick(&v, Qt::LeftButton, {}, pt);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        SetAppProfileDir(m_home.path());
        WriteProfileInt("Settings", "AutoSaveMins", 0);
    }
    // Runs after each test and each data row, also after a failed one; the view goes before the
    // document it shows.
    void cleanup() {
        m_pView.reset();
        m_pDoc.reset();
    }

    void nibbleTypingInOverwriteMode() {
        // Traced over 00 11 22 33 with the caret on byte 2: a turns 22 into a2, B completes it to
        // ab and moves on, x is ignored, and 9 turns 33 into 93.
        CHexView& v = Open(QByteArray::fromHex("00112233"));
        ClickByte(v, 2, 1);
        QCOMPARE(v.m_nCaret, 2);
        QCOMPARE(v.m_nPane, 1);
        QTest::keyClicks(&v, "a");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("0011a233"));
        QCOMPARE(v.m_nCaret, 2); // the caret waits for the lower nibble
        QCOMPARE(v.m_nPane, 2);
        QTest::keyClicks(&v, "Bx9"); // x is not a hex digit
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("0011ab93"));
        QCOMPARE(v.m_nCaret, 3);
        QCOMPARE(v.m_nPane, 2);
        // The star at the end of the title marks a changed document.
        QCOMPARE(m_pDoc->GetTitle().endsWith('*'), true);
    }

    void nibbleTypingInInsertMode() {
        // Starting from 12 34, the digit 4 puts the new byte 42 before 12. Then 1 completes it to
        // 41 and f puts f2 before 12, which gives 41 f2 12 34.
        CHexView& v = Open(QByteArray::fromHex("1234"));
        QSignalSpy spy(&v, &CHexView::overwriteChanged);
        QTest::keyClick(&v, Qt::Key_Insert);
        QCOMPARE(spy.count(), 1);
        // The signal carries the new state: false means that typing no longer overwrites.
        QCOMPARE(spy.takeFirst().at(0).toBool(), false);
        QTest::keyClicks(&v, "4");
        // the upper nibble inserts a byte keeping the low nibble of the byte it pushes on
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("421234"));
        QTest::keyClicks(&v, "1f");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("41f21234"));
        QCOMPARE(v.m_nCaret, 1);
        QCOMPARE(v.m_nPane, 2);
    }

    void emptyDocumentTakesTypedBytes() {
        CHexView& v = Open(QByteArray());
        QImage img = v.grab().toImage();
        QCOMPARE(img.pixelColor(CHexLayout::GutterWidth + 40, 5), QColor(Qt::white));
        // With no data there is just one place for the caret, so a click well inside the window
        // still gives 0.
        ClickCell(v, 20, 3);
        QCOMPARE(v.m_nCaret, 0);
        QTest::keyClicks(&v, "7");
        // There is no byte here whose lower half could be kept, so the lower half starts as 0. The
        // document grows even though insert mode was not turned on.
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("70"));
        QTest::keyClicks(&v, "c");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("7c"));
        QCOMPARE(v.m_nCaret, 1);
    }

    void characterPaneTypingInBothModes() {
        // X and Y overwrite b and c. After Insert, Tab and Return become the data bytes 09 and 0D
        // before d instead of moving the focus or being ignored.
        CHexView& v = Open(QByteArray("abcdef"));
        ClickByte(v, 1, 0);
        QCOMPARE(v.m_nPane, 0);
        QTest::keyClicks(&v, "XY");
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aXYdef"));
        QTest::keyClick(&v, Qt::Key_Insert);
        QTest::keyClick(&v, Qt::Key_Tab);
        QTest::keyClick(&v, Qt::Key_Return);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aXY\t\rdef"));
        QCOMPARE(v.m_nCaret, 5);
        // Removes the byte before the caret, here the 0D just typed, and the caret steps back with
        // it.
        QTest::keyClick(&v, Qt::Key_Backspace);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aXY\tdef"));
        QCOMPARE(v.m_nCaret, 4);
        QTest::keyClick(&v, 'q', Qt::ControlModifier); // not data
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aXY\tdef"));
    }

    void clicksOnDigitsAndSpaces_data() {
        // The clicks go to row 1, so its byte 0 is offset 16 of the document.
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("pane");
        // offset column is 8 wide; byte k's digits start at 8 + 3k + k / 8
        QTest::newRow("first digit of byte 0") << 8 << 16 << 1;
        // Here the second digit already leads to the next byte, while the second digit of byte 1
        // still gives byte 1. The two are tested apart for that reason.
        QTest::newRow("second digit of a group's first byte") << 9 << 17 << 1;
        QTest::newRow("space after byte 0") << 10 << 17 << 1;
        QTest::newRow("first digit of byte 1") << 11 << 17 << 1;
        QTest::newRow("second digit of byte 1") << 12 << 17 << 1;
        QTest::newRow("space between bytes 1 and 2") << 13 << 18 << 1;
        // Byte 8 starts at 8 + 24 + 1 = 33, so column 32 is the extra gap before the second group;
        // a click there gives the byte after it, 16 + 8 = 24.
        QTest::newRow("group gap") << 32 << 24 << 1;
        QTest::newRow("offset column") << 2 << 16 << 1;
        // Sixteen bytes take 16 * 3 columns and 2 group gaps, which makes 50, so the characters
        // start at 8 + 50 and the fifth after the first is offset 21.
        QTest::newRow("character 5") << 8 + 50 + 5 << 21 << 0;
    }
    void clicksOnDigitsAndSpaces() {
        QFETCH(int, col);
        QFETCH(int, caret);
        QFETCH(int, pane);
        CHexView& v = Open(Counting(40));
        ClickCell(v, col, 1);
        QCOMPARE(v.m_nCaret, caret);
        QCOMPARE(v.m_nAnchor, caret);
        QCOMPARE(v.m_nPane, pane);
    }

    void clickInGutterAndBelowTheData() {
        CHexView& v = Open(Counting(40));
        // Five pixels from the left edge is in the gutter; the caret goes to the first byte of
        // that row.
        QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(5, v.LineHeight() + 2));
        QCOMPARE(v.m_nCaret, 16);
        ClickCell(v, 20, 7);
        // Row 7 lies below the three rows that 40 bytes fill, so the caret goes to the end of the
        // data.
        QCOMPARE(v.m_nCaret, 40);
    }

    void shiftClickAndDragSelect() {
        CHexView& v = Open(Counting(64));
        ClickByte(v, 3, 1);
        // A click without Shift moves both ends, so nothing is selected between 3 and 20.
        ClickByte(v, 20, 1);
        QCOMPARE(v.m_nCaret, 20);
        QCOMPARE(v.m_nAnchor, 20);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::ShiftModifier, v.PosToPoint(5, 1) + QPoint(1, 2));
        // The anchor stays at 20 and the caret goes to 5. SelStart and SelEnd give the ends in
        // ascending order, and the length is 20 - 5 = 15.
        QCOMPARE(v.SelStart(), 5);
        QCOMPARE(v.SelEnd(), 20);
        QCOMPARE(v.StatusText(), QString("Pos: 5h (5), Len= Fh (15)"));

        QPoint from = v.PosToPoint(2, 1) + QPoint(1, 2);
        QPoint to = v.PosToPoint(35, 1) + QPoint(1, 2);
        QTest::mousePress(&v, Qt::LeftButton, {}, from);
        // A move event names no button of its own; the held left button is given in the following
        // argument, and this is what makes the movement a drag.
        QMouseEvent move(QEvent::MouseMove, to, v.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&v, &move);
        // sendEvent delivers the event at once, so the caret can be checked while the button is
        // still down.
        QCOMPARE(v.m_nCaret, 35);
        QTest::mouseRelease(&v, Qt::LeftButton, {}, to);
        QCOMPARE(v.m_nAnchor, 2);
        QCOMPARE(v.m_nCaret, 35);
    }

    // The rows are based on 40 bytes: two full rows and the row 32 to 39. The caret can stand at
    // 40, after the last byte.
    void keyTable_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("anchor");
        const int S = int(Qt::ShiftModifier), C = int(Qt::ControlModifier);
        QTest::newRow("left") << 5 << int(Qt::Key_Left) << 0 << 4 << 4;
        QTest::newRow("left at 0") << 0 << int(Qt::Key_Left) << 0 << 0 << 0;
        QTest::newRow("shift left") << 5 << int(Qt::Key_Left) << S << 4 << 5;
        QTest::newRow("right at end") << 40 << int(Qt::Key_Right) << 0 << 40 << 40;
        // 5 - 16 would be negative, so the caret stops at 0 and does not stay in its column.
        QTest::newRow("up clamps") << 5 << int(Qt::Key_Up) << 0 << 0 << 0;
        QTest::newRow("down") << 5 << int(Qt::Key_Down) << 0 << 21 << 21;
        // 30 + 16 = 46 is past the end, so the caret stops at 40.
        QTest::newRow("down near end") << 30 << int(Qt::Key_Down) << 0 << 40 << 40;
        QTest::newRow("home") << 21 << int(Qt::Key_Home) << 0 << 16 << 16;
        // End goes to the last byte of a full row, 31, because 32 is already the start of the next
        // one. In the last row it goes past the last byte, to 40.
        QTest::newRow("end of full row") << 17 << int(Qt::Key_End) << 0 << 31 << 31;
        QTest::newRow("end of last row") << 33 << int(Qt::Key_End) << 0 << 40 << 40;
        QTest::newRow("ctrl home") << 33 << int(Qt::Key_Home) << C << 0 << 0;
        QTest::newRow("ctrl end") << 3 << int(Qt::Key_End) << C << 40 << 40;
        // Shift leaves the anchor where it was, at 3, while the caret goes to the end.
        QTest::newRow("shift ctrl end") << 3 << int(Qt::Key_End) << (S | C) << 40 << 3;
    }
    void keyTable() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(int, caret);
        QFETCH(int, anchor);
        CHexView& v = Open(Counting(40));
        v.m_nCaret = v.m_nAnchor = start;
        QTest::keyClick(&v, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(v.m_nCaret, caret);
        QCOMPARE(v.m_nAnchor, anchor);
    }

    // With a selection, Left goes to its start and Right to its end without a further step. The
    // second selection has its caret before the anchor, which shows that the direction does not
    // matter.
    void leftAndRightCollapseASelection() {
        CHexView& v = Open(Counting(40));
        v.SelectRange(4, 9);
        QTest::keyClick(&v, Qt::Key_Left);
        QCOMPARE(v.m_nCaret, 4);
        QCOMPARE(v.m_nAnchor, 4);
        v.SelectRange(9, 4);
        QTest::keyClick(&v, Qt::Key_Right);
        QCOMPARE(v.m_nCaret, 9);
        QCOMPARE(v.m_nAnchor, 9);
    }

    void pageDownReachesTheEnd() {
        // 100 full rows and one with 5 bytes, so paging has to end inside a short row.
        CHexView& v = Open(Counting(16 * 100 + 5));
        const int nVis = v.VisibleRows();
        ClickByte(v, 3, 1);
        QTest::keyClick(&v, Qt::Key_PageDown);
        QCOMPARE(v.m_nTopRow, nVis);
        QCOMPARE(v.m_nCaret, 3 + 16 * nVis); // same window row and column
        // The limit of 100 ends the loop even if paging stopped moving the caret; the check after
        // it then reports that.
        for (int i = 0; i < 100 && v.m_nCaret != m_pDoc->Size(); ++i)
            QTest::keyClick(&v, Qt::Key_PageDown);
        QCOMPARE(v.m_nCaret, m_pDoc->Size());
        QVERIFY(v.m_nTopRow <= m_pDoc->Size() / 16);
        for (int i = 0; i < 100 && v.m_nCaret != 0; ++i)
            QTest::keyClick(&v, Qt::Key_PageUp);
        QCOMPARE(v.m_nCaret, 0);
        QCOMPARE(v.m_nTopRow, 0);
    }

    void copyAndPasteKeepZeroBytes() {
        CHexView& v = Open(QByteArray("ab\0\0cd", 6));
        v.SelectRange(1, 5);
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        QVERIFY(pData);
        // The clipboard block has one zero byte after the four that were copied. The paste below
        // adds just four bytes, so this last one is not data.
        QCOMPARE(pData->data(HexClipboard::kMimeType), QByteArray("b\0\0c\0", 5));

        QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("ab\0\0cdb\0\0c", 10));
        QCOMPARE(v.m_nCaret, 10);

        // Two zeros set as a block must both come back, which shows that paste drops only the
        // added byte and not other zeros at the end.
        HexClipboard::SetBlock(QByteArray("\0\0", 2));
        v.m_nCaret = v.m_nAnchor = 0;
        QTest::keyClick(&v, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("\0\0ab\0\0cdb\0\0c", 12));
        QCOMPARE(v.m_nCaret, 2);
    }

    void pasteOfPlainTextAndOfAnEmptyBlock() {
        CHexView& v = Open(QByteArray("xyz"));
        // The two UTF-8 bytes make the single character U+00E9, which is pasted as the one byte
        // E9. Paste inserts at the caret although the view is in overwrite mode.
        QApplication::clipboard()->setText(QString::fromUtf8("A\xc3\xa9"));
        QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("A\xe9xyz"));
        HexClipboard::SetBlock(QByteArray());
        QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
        // the empty paste left no undo step: undo took back the text paste
        QCOMPARE(Bytes(*m_pDoc), QByteArray("xyz"));
    }

    void cutDeletesTheSelection() {
        CHexView& v = Open(QByteArray("012345"));
        v.SelectRange(1, 4);
        QTest::keyClick(&v, Qt::Key_X, Qt::ControlModifier);
        // 1 to 4 is the text 123, so 045 is left and the caret stands at the start of the gap.
        QCOMPARE(Bytes(*m_pDoc), QByteArray("045"));
        QCOMPARE(v.m_nCaret, 1);
        QCOMPARE(QApplication::clipboard()->mimeData()->data(HexClipboard::kMimeType),
                 QByteArray("123\0", 4));
        // With no selection, Delete takes the byte at the caret, here the 4.
        QTest::keyClick(&v, Qt::Key_Delete);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("05"));
    }

    void replacingASelectionUndoesAsOneStep() {
        CHexView& v = Open(QByteArray("0123456789"));
        QTest::keyClick(&v, Qt::Key_Right);
        QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
        // The selection is 123 at offsets 1 to 4, made with keys as a user would.
        QCOMPARE(v.SelEnd() - v.SelStart(), 3);
        // the upper nibble replaces the selection, keeping the low nibble of '1'
        QTest::keyClicks(&v, "5");
        // The character 1 is 31 in hex; with 5 as its upper digit it becomes 51, which is Q. The
        // next digit, 0, makes it 50, which is P.
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0Q456789"));
        QTest::keyClicks(&v, "0");
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0P456789"));
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier); // the lower nibble
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0Q456789"));
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier); // delete + insert together
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0123456789"));
        // Undoing back to the loaded content also takes the star off the title.
        QCOMPARE(m_pDoc->GetTitle().endsWith('*'), false);
        QTest::keyClick(&v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0Q456789"));
        QTest::keyClick(&v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("0P456789"));
    }

    void thousandTwentyFourTypedEdits() {
        // Insert mode puts the letters before the Z, so the size grows by one with each key, to
        // 1025.
        CHexView& v = Open(QByteArray("Z"));
        ClickByte(v, 0, 0);
        QCOMPARE(v.m_nPane, 0);
        QTest::keyClick(&v, Qt::Key_Insert);
        for (int i = 0; i < 1024; ++i)
            QTest::keyClick(&v, char('a' + i % 26));
        QCOMPARE(m_pDoc->Size(), 1025);
        int nUndone = 0;
        // The second condition ends the loop if undo never ran out.
        while (m_pDoc->CanUndo() && nUndone < 2000) {
            QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
            ++nUndone;
        }
        // 1024 keys were typed but only 1023 steps can be undone: the oldest one has fallen out of
        // the history, so the first a stays.
        QCOMPARE(nUndone, 1023);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aZ"));
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier); // disabled: nothing happens
        QCOMPARE(Bytes(*m_pDoc), QByteArray("aZ"));
        QTest::keyClick(&v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc), QByteArray("abZ"));
    }

    void statusTextFollowsTheCaret() {
        CHexView& v = Open(Counting(300));
        QSignalSpy spy(&v, &CHexView::statusTextChanged);
        ClickByte(v, 26, 1);
        QCOMPARE(v.StatusText(), QString("Pos: 1Ah (26)"));
        QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
        // From 26 one row down is 42, which is 2A in hex; the anchor stays at 26, so the length is
        // 16.
        QCOMPARE(v.StatusText(), QString("Pos: 2Ah (42), Len= 10h (16)"));
        // At least one signal for each of the two moves; more than that does no harm.
        QVERIFY(spy.count() >= 2);
        QTest::keyClick(&v, 'a', Qt::ControlModifier);
        QCOMPARE(v.StatusText(), QString("Pos: 12Ch (300), Len= 12Ch (300)"));
    }

    void rightClickMenu() {
        CHexView& v = Open(Counting(64));
        v.SelectRange(2, 10);
        QPoint inside = v.PosToPoint(5, 1) + QPoint(1, 2);
        QTest::mouseClick(&v, Qt::RightButton, {}, inside);
        // The click has returned while the menu is open, so its actions can be read without
        // arranging an answer beforehand.
        QVERIFY(v.ContextMenu());
        QStringList texts;
        for (QAction* a : v.ContextMenu()->actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(texts, (QStringList{"&Copy to Clipboard", "-", "&Insert...", "&Properties"}));
        // A right click inside the selection leaves it alone, so that Copy still has something to
        // work on.
        QCOMPARE(v.SelStart(), 2);
        QCOMPARE(v.SelEnd(), 10);
        v.ContextMenu()->hide();

        // Without permission to change the size Insert goes, and without a selection Copy goes
        // too. The click at 40 is outside the old selection and moves the caret there.
        m_pDoc->m_bCanResize = false;
        QTest::mouseClick(&v, Qt::RightButton, {}, v.PosToPoint(40, 1) + QPoint(1, 2));
        texts.clear();
        for (QAction* a : v.ContextMenu()->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList{"&Properties"});
        QCOMPARE(v.m_nCaret, 40);
        QCOMPARE(v.m_nAnchor, 40);
        v.ContextMenu()->hide();
    }

    void bookmarkCommandsThroughKeys() {
        CHexView& v = Open(Counting(16 * 200));
        v.m_nCaret = v.m_nAnchor = 40;
        QTest::keyClick(&v, Qt::Key_F2, Qt::ControlModifier);
        v.SetTopRow(150);
        // Set after the top row, so the caret is 152 - 150 = 2 rows below the top. The bookmark
        // stores this height as nRow.
        v.m_nCaret = v.m_nAnchor = 16 * 152 + 3;
        QTest::keyClick(&v, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(int(m_pDoc->Bookmarks().size()), 2);
        QCOMPARE(m_pDoc->Bookmarks()[1].nRow, 2);

        // The caret is on the last bookmark, so the next one is the first again, at 40 with row 0
        // on top.
        QTest::keyClick(&v, Qt::Key_F2);
        QCOMPARE(v.m_nCaret, 40);
        QCOMPARE(v.m_nTopRow, 0);
        QTest::keyClick(&v, Qt::Key_F2);
        QCOMPARE(v.m_nCaret, 16 * 152 + 3);
        QCOMPARE(v.m_nTopRow, 150); // back at the height it was set
        // A second toggle in the same row takes the bookmark away.
        QTest::keyClick(&v, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(int(m_pDoc->Bookmarks().size()), 1);
    }

    void resizeRefusedShowsItsMessage() {
        CMessageBoxRecorder rec(ZID_OK);
        CHexView& v = Open(QByteArray("abc"));
        // At the end of the data even overwriting would have to add a byte, so this flag makes the
        // view refuse the digit and show its message.
        m_pDoc->m_bCanResize = false;
        QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&v, "4");
        QCOMPARE(Bytes(*m_pDoc), QByteArray("abc"));
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(rec.Last().m_strText,
                 QString("File is not allowed to change it's size.\rTip: to change this "
                         "behaviour, go to View/Properties."));
        QCOMPARE(rec.Last().m_nIcon, ZMB_ICONERROR);
        QCOMPARE(v.m_nPane, 1); // the nibble state did not flip
        QTest::keyClick(&v, Qt::Key_Home);
        // The digits 4 and 1 turn the a, 61 in hex, into 41, which is A.
        QTest::keyClicks(&v, "41");
        QCOMPARE(Bytes(*m_pDoc), QByteArray("Abc")); // overwriting keeps the size
    }

    void groupWidthsOutOfRangeAreLaidOutAsEight() {
        CHexViewOptions opts;
        opts.m_nHexBytesPerCol = 0;
        CHexView& v = Open(Counting(32), opts);
        QCOMPARE(v.Layout().BytesPerCol(), 8);
        opts.m_nHexBytesPerCol = 40;
        v.SetOptions(opts);
        QCOMPARE(v.Layout().BytesPerCol(), 8);
        opts.m_nHexBytesPerCol = 4;
        v.SetOptions(opts);
        // With groups of four, byte 4 starts at 8 + 12 + 1 = 21, so column 20 is the gap before it
        // and a click there gives byte 4.
        ClickCell(v, 8 + 12, 0); // the group gap before byte 4
        QCOMPARE(v.m_nCaret, 4);
    }

    void unfocusedViewDrawsTheReferenceLine() {
        CHexView& v = Open(Counting(64));
        ClickByte(v, 5, 1);
        // A second view of the same document takes the focus, so that the first one paints its
        // unfocused state.
        CHexView other;
        other.SetDocument(m_pDoc.get());
        other.resize(300, 100);
        other.show();
        other.activateWindow();
        other.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The focus leaves through the event loop, so this is polled for before the picture is
        // taken.
        QTRY_VERIFY(!v.hasFocus());
        QCOMPARE(v.m_nLastPos, 5);
        QImage img = v.grab().toImage();
        QPoint pt = v.PosToPoint(5, 1);
        QCOMPARE(img.pixelColor(pt.x(), pt.y() + 2), QColor(Qt::red));
        // The next pixel must not be red: the line is one pixel wide at the left edge of the byte.
        QVERIFY(img.pixelColor(pt.x() + 1, pt.y() + 2) != QColor(Qt::red));
    }

    void twoViewsScrollHorizontallyTogether() {
        CHexView& v = Open(Counting(64));
        // Narrow enough that the row does not fit, so the horizontal bar has somewhere to go.
        v.resize(200, 200);
        CHexView other;
        other.SetDocument(m_pDoc.get());
        other.resize(200, 200);
        other.show();
        QScrollBar* pBar = v.findChildren<QScrollBar*>().value(1);
        QVERIFY(pBar && pBar->orientation() == Qt::Horizontal);
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // The offset is kept in the document and not in the view, which is why the other view's
        // bar follows.
        QCOMPARE(m_pDoc->m_nHScroll, 40);
        QScrollBar* pOtherBar = other.findChildren<QScrollBar*>().value(1);
        QCOMPARE(pOtherBar->value(), 40);
        pBar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(m_pDoc->m_nHScroll, v.HScrollLimit());
        // the caret going left of the window scrolls back
        QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
        // Byte 0 is in sight again if the offset is not beyond its left edge. The other bar has to
        // follow this scroll too, although it came from a key.
        QVERIFY(m_pDoc->m_nHScroll <= v.PosToPoint(0, 1).x());
        QVERIFY(m_pDoc->m_nHScroll < v.HScrollLimit());
        QCOMPARE(pOtherBar->value(), m_pDoc->m_nHScroll);
    }

    void verticalScrollBarMovesTheTopRow() {
        CHexView& v = Open(Counting(16 * 100));
        QScrollBar* pBar = v.findChildren<QScrollBar*>().value(0);
        QVERIFY(pBar && pBar->orientation() == Qt::Vertical);
        pBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(v.m_nTopRow, 1);
        pBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // A page is one row less than the window shows, so one old row stays in sight; the 1 is
        // from the single step before.
        QCOMPARE(v.m_nTopRow, 1 + v.VisibleRows() - 1);
        pBar->triggerAction(QAbstractSlider::SliderToMaximum);
        // 1600 bytes fill rows 0 to 99. Row 100 is where the caret stands after the last byte, so
        // the bar reaches that far.
        QCOMPARE(v.m_nTopRow, 100);
        pBar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(v.m_nTopRow, 0);
    }

    void screenshots() {
        CHexView& v =
            Open(QByteArray("Hello, binary world!\0\x01\x02\x7f\xff", 25) + Counting(100));
        v.SelectRange(5, 21);
        // The bookmark goes to the caret's row, 34 / 16 = 2, so the selection is given up for it
        // and made again afterwards.
        v.m_nCaret = v.m_nAnchor = 34;
        QTest::keyClick(&v, Qt::Key_F2, Qt::ControlModifier);
        v.SelectRange(5, 21);
        QImage on = v.grab().toImage();
        // The picture is for a person to look at; whether it could be saved is not checked.
        on.save("/tmp/hex-offset-on.png");
        CHexViewOptions opts;
        opts.m_bHexShowPos = false;
        v.SetOptions(opts);
        QImage off = v.grab().toImage();
        off.save("/tmp/hex-offset-off.png");
        // the selection colours: a selected cell is drawn on the selection background
        // (sampled in the space after a byte, where no glyph is drawn)
        QPoint sel = v.PosToPoint(8, 1) + QPoint(v.CharWidth() * 2 + 1, 1);
        // The points are computed after SetOptions, because hiding the offsets moves the columns.
        QCOMPARE(off.pixelColor(sel.x(), sel.y()), QColor(Qt::black));
        QPoint plain = v.PosToPoint(40, 1) + QPoint(v.CharWidth() * 2 + 1, 1);
        QCOMPARE(off.pixelColor(plain.x(), plain.y()), QColor(Qt::white));
        QPoint selChar = v.PosToPoint(21, 0) + QPoint(1, 1); // first byte after the selection
        // The selection runs from 5 up to but not including 21, so this byte has the plain
        // background.
        QCOMPARE(off.pixelColor(selChar.x(), selChar.y()), QColor(Qt::white));
        // the bookmark sits in the gutter of row 2, not of row 0
        QVERIFY(off.pixelColor(8, 2 * v.LineHeight() + v.LineHeight() / 2) !=
                QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(off.pixelColor(8, v.LineHeight() / 2), QColor(0xE0, 0xE0, 0xE0));
    }

    // The remembered top row is taken as it was, also when the caret is out of sight at the
    // window's size then or after the window shrinks (the maximized window that the next
    // one opened un-maximizes); the first move brings the caret into view as usual.
    void restoredTopRowStaysWhenTheWindowIsSmaller_data() {
        // linePos is the remembered top row and caretRow the row of the remembered caret.
        QTest::addColumn<int>("linePos");
        QTest::addColumn<int>("caretRow");
        QTest::addColumn<bool>("restoreMaximized");
        QTest::addColumn<int>("expectTop");
        QTest::newRow("restored maximized, then smaller") << 122 << 130 << true << 122;
        QTest::newRow("restored small, caret below") << 122 << 200 << false << 122;
        QTest::newRow("restored small, caret above") << 122 << 100 << false << 122;
        // 64 * 1024 bytes are 4096 rows, so a top row of 9000 is cut to 4096, the row of the end
        // position.
        QTest::newRow("top beyond the end") << 9000 << 150 << false << 4096;
        QTest::newRow("negative top") << -3 << 150 << true << 0;
    }
    void restoredTopRowStaysWhenTheWindowIsSmaller() {
        QFETCH(int, linePos);
        QFETCH(int, caretRow);
        QFETCH(bool, restoreMaximized);
        QFETCH(int, expectTop);
        QTemporaryDir dir;
        auto* pDoc = new CHexDoc;
        // Declared before the MDI area, so it runs after the area has gone with its frame and
        // view, and the view never outlives the document.
        auto deleteDoc = qScopeGuard([pDoc] { delete pDoc; });
        // The remembered entry is stored under a key taken from the document, so the path is set
        // before that key is asked for.
        pDoc->SetPathName(dir.filePath("f.bin"));
        Load(*pDoc, Counting(64 * 1024)); // 4096 rows of 16
        const int caret = caretRow * 16 + 3;
        // Written before OnInitialUpdate, which is the step that brings the remembered caret and
        // top row back.
        QVERIFY(RememberWindowEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()), "", caret,
                                    linePos));
        QMdiArea area;
        area.resize(720, 600);
        auto* pFrame = new CHexFrame;
        auto* pView = new CHexView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        area.addSubWindow(pFrame);
        const QRect small(10, 10, 400, 140);
        if (restoreMaximized)
            pFrame->showMaximized();
        else
            pFrame->setGeometry(small);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Lets the pending resizes reach the view, so that OnInitialUpdate works with its real
        // height.
        QApplication::processEvents();
        pView->OnInitialUpdate();
        QCOMPARE(pView->m_nTopRow, expectTop);
        const int restoredRows = pView->VisibleRows();
        if (restoreMaximized) {
            pFrame->showNormal();
            pFrame->setGeometry(small);
            QApplication::processEvents();
            QVERIFY(pView->VisibleRows() < restoredRows);
        }
        const int rows = pView->VisibleRows();
        // Checks the premise of the data row: the caret must lie outside the rows now shown, or an
        // unchanged top row would prove nothing.
        QVERIFY2(caretRow < expectTop || caretRow >= expectTop + rows, "caret in sight");
        QCOMPARE(pView->m_nTopRow, expectTop);
        QCOMPARE(pView->m_nCaret, caret);
        QCOMPARE(pView->m_nAnchor, caret);
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_Right);
        QCOMPARE(pView->m_nCaret, caret + 1);
        // One step with a key is enough to scroll the caret back into the window.
        QVERIFY(pView->m_nTopRow <= caretRow && caretRow < pView->m_nTopRow + rows);
    }

    void frameSplitsIntoTwoViewsAndKeepsItsMaximizeFlag() {
        // The show command is shared by frames: set to 1, it makes the new frame carry the
        // maximize flag, which InitialUpdateFrame then acts on.
        SetFrameShowCmd(1);
        QMdiArea area;
        area.resize(600, 400);
        area.show();
        auto* pDoc = new CHexDoc;
        pDoc->SetTitle("Untitled1");
        Load(*pDoc, Counting(100));
        auto* pFrame = new CHexFrame;
        auto* pView = new CHexView(pFrame);
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        area.addSubWindow(pFrame);
        QVERIFY(pFrame->IsMaximizeFlagSet());
        pFrame->InitialUpdateFrame();
        QVERIFY(pFrame->isMaximized());
        CHexView* pSecond = pFrame->SplitView();
        QVERIFY(pSecond && pSecond != pView);
        QCOMPARE(pDoc->HexViews().size(), 2);
        // A second call makes no third view but gives back the one already there.
        QVERIFY(pFrame->SplitView() == pSecond); // at most two panes
        pFrame->showNormal();
        QVERIFY(!pFrame->IsMaximizeFlagSet());
        // Restoring the frame clears the shared value as well as its own flag.
        QCOMPARE(FrameShowCmd(), 0);
        // The frame takes its views with it, and they must go before the document they show.
        delete pFrame;
        delete pDoc;
    }

    // Two views of one document: each keeps caret, selection and top row on their bytes,
    // and the bookmark keeps its byte, whoever makes the change.
    void twoViewsFollowEveryChange() {
        CHexView& a = Open(Counting(250)); // every byte value once
        CHexView b;
        b.SetDocument(m_pDoc.get());
        b.resize(720, 100);
        b.show();
        b.OnInitialUpdate();
        b.SelectRange(100, 120); // anchor on byte 100, caret on byte 120
        b.SetTopRow(8);
        m_pDoc->ToggleBookmark(150, 0);
        QCOMPARE(b.m_nTopRow, 8);
        // Looks at byte values and not at offsets: a view has followed if its caret, anchor and
        // bookmark still stand on the same values. topByte is the present offset of the byte that
        // was first in the top row, which must still be in that row. A failure leaves only this
        // lambda, and what names the step.
        auto check = [&](const char* what, int topByte) {
            QVERIFY2(m_pDoc->ByteAt(b.m_nAnchor) == 100, what);
            QVERIFY2(m_pDoc->ByteAt(b.m_nCaret) == 120, what);
            QVERIFY2(b.m_nTopRow * 16 <= topByte && topByte < b.m_nTopRow * 16 + 16, what);
            QVERIFY2(m_pDoc->Bookmarks().size() == 1, what);
            QVERIFY2(m_pDoc->ByteAt(m_pDoc->Bookmarks()[0].nOffset) == 150, what);
        };
        // Finds the present offset of a value. This works for 10, 110 and 128, since the text put
        // in below does not contain them.
        auto where = [&](int value) { return int(Bytes(*m_pDoc).indexOf(char(value))); };
        a.setFocus();
        QTest::keyClick(&a, Qt::Key_Insert); // insert mode
        a.m_nPane = 0;
        QTest::keyClicks(&a, QByteArray(20, 'q'));
        check("typing in A", where(128));
        // Byte 128 was the first of row 8. Twenty bytes in front move it to 148, which is in row
        // 9.
        QCOMPARE(b.m_nTopRow, 9);
        a.OnEditUndo(); // the twenty keys one at a time
        for (int i = 1; i < 20; ++i)
            a.OnEditUndo();
        QCOMPARE(Bytes(*m_pDoc), Counting(250));
        check("undo in A", 128);
        a.OnEditRedo();
        // One redo brings back a single letter, so byte 128 stands at 129 and row 8 is the top row
        // again.
        check("redo in A", where(128));
        // No view makes this edit: both follow, A as well.
        const int aCaret = a.m_nCaret;
        m_pDoc->InsertBytes(0, reinterpret_cast<const uint8_t*>("0123456789abcdef"), 16);
        check("an insert through the document", where(128));
        // Sixteen bytes at the front move everything down by exactly one row, and the caret of A
        // with it, although A did not make the edit.
        QCOMPARE(a.m_nCaret, aCaret + 16);
        m_pDoc->BeginUndoGroup();
        QVERIFY(m_pDoc->DeleteBytes(where(10), 40));
        // The offset is looked up after the deletion, which has moved byte 110. The two letters go
        // in between B's anchor and caret, so its selection has to grow around them.
        m_pDoc->InsertBytes(where(110), reinterpret_cast<const uint8_t*>("zz"), 2);
        m_pDoc->EndUndoGroup();
        check("a group through the document", where(128));
        // The group is a single step: one undo takes back the insertion and the deletion together.
        a.OnEditUndo();
        check("undo of the group", where(128));
        // Typing over B's selection in B: B's caret ends after the byte, A follows.
        b.setFocus();
        const int aByte = m_pDoc->ByteAt(a.m_nCaret);
        b.m_nPane = 0;
        QTest::keyClicks(&b, "Q");
        // The selected bytes 100 to 119 are replaced by the one letter, so B's caret stands
        // between it and byte 120.
        QCOMPARE(m_pDoc->ByteAt(b.m_nCaret - 1), uint8_t('Q'));
        QCOMPARE(m_pDoc->ByteAt(b.m_nCaret), uint8_t(120));
        QCOMPARE(m_pDoc->ByteAt(a.m_nCaret), uint8_t(aByte));
        // New bytes of the same length keep every place.
        const int top = b.m_nTopRow, caret = b.m_nCaret;
        // Bytes makes its copy before the document's data is replaced, so the document is not
        // loaded from its own buffer.
        Load(*m_pDoc, Bytes(*m_pDoc));
        QCOMPARE(b.m_nTopRow, top);
        QCOMPARE(b.m_nCaret, caret);
    }
};

QTEST_MAIN(HexViewTest)
#include "HexViewTest.moc"
