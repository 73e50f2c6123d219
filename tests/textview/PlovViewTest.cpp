/*
 * Sends a text view key, mouse, wheel, drag and focus events and checks what they leave behind:
 * caret and selection offsets, scroll position, status text, the document's bytes and painted
 * pixels. The usual path is Open, then Caret to place the caret directly, then an event at a point
 * that At computes. Static hooks of the view stand in for the drag loop, the popup menu, file
 * opening and the primary selection. Settings, overwrite mode and hooks outlive a test, so init
 * and cleanup look after the first two and a test that installs a hook takes it out again.
 */
#include "textview/PlovView.h"

#include "framework/AppSettings.h"
#include "framework/Beep.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovFrame.h"
#include "textview/RowPainter.h"

#include "CSample.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Index in the application's syntax list of the C definition of the benchmarks.
int CSyntaxIndex(bool bAutoIndent = false) {
    // The definition is added to the application's list once for each value of the flag and its
    // index kept for the rest of the run. Adding it on each call would make the list grow with
    // every test; -1 means not added yet.
    static int plain = -1, indent = -1;
    int& slot = bAutoIndent ? indent : plain;
    if (slot < 0) {
        CSyntax s = SampleCSyntax();
        s.m_bAutoIndent = bAutoIndent;
        slot = CSyntaxList::App().Add(s);
    }
    return slot;
}

// Collects the regions a widget was asked to paint.
struct PaintRecorder : QObject {
    // The union of the regions of the paint events seen since the filter was installed.
    QRegion painted;
    // Returns false so that the widget still gets its event and paints as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Delivers a drag as the events a drop target sees, at a point of the target.
struct DragRoute {
    CPlovView* pTarget = nullptr; // none: dropped in another program
    QPoint at;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    // The answer of the other program when there is no target. MoveAction tells the dragging view
    // that its text was taken, so the view deletes it.
    Qt::DropAction outside = Qt::MoveAction;
    // Copied out before the data is freed, so a test can look at it after the drag.
    QByteArray lastText;

    // Takes ownership of pData, which is freed on each way out. The events go in the order of a
    // real drag: enter, move, drop. A refusal of enter or move ends the drag with IgnoreAction,
    // and the returned action is what the source view sees as the outcome.
    Qt::DropAction Run(QMimeData* pData, Qt::DropActions actions) {
        std::unique_ptr<QMimeData> data(pData);
        lastText = pData->text().toLatin1();
        if (!pTarget)
            return outside;
        QDragEnterEvent enter(at, actions, pData, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(pTarget, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, actions, pData, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(pTarget, &move);
        if (!move.isAccepted()) {
            // The target accepted the enter, so it is told that the drag has gone before the route
            // gives up.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(pTarget, &leave);
            return Qt::IgnoreAction;
        }
        QDropEvent drop(QPointF(at), actions, pData, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(pTarget, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

} // namespace

class PlovViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CPlovDoc> m_pDoc;
    // Declared after m_pDoc, so it is destroyed before the document it shows.
    std::unique_ptr<CPlovView> m_pView;
    CSettings m_saved;

    // The height is given in text rows, which makes VisibleRows known to the tests: 20 unless they
    // ask for another number. The width is 640.
    CPlovView& Open(const QByteArray& text, int syntax = 0, int rows = 20) {
        return OpenDocView(m_pDoc, m_pView, text, syntax, rows, 640);
    }
    int Cell() const { return m_pView->Metrics().CellWidth(); }
    int Lh() const { return m_pView->LineHeight(); }
    // Client point of the left edge of column col on window row r (middle of the row).
    QPoint At(int col, int row) const {
        // Row counts from the top of the window, not of the document, while the scroll offset is
        // taken off so that col stays a column of the text. The extra pixel puts the point inside
        // the cell and not on its edge. The margin of line numbers is not allowed for; a test that
        // shows it adds its width.
        return QPoint(kTextLeft + col * Cell() + 1 - m_pView->m_nScrollX, row * Lh() + Lh() / 2);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(m_pView.get(), Qt::Key(key), mods);
    }
    // Sets the fields directly, without the rules of keys or clicks. Both arguments are text
    // offsets, and equal ones mean no selection. m_nCaretX has to follow the caret, because moving
    // up and down starts from that remembered x.
    void Caret(int anchor, int caret) {
        m_pView->m_nAnchor = anchor;
        m_pView->m_nCaret = caret;
        m_pView->m_nCaretX = m_pView->PosToX(caret);
        m_pView->UpdateCaret(true);
    }
    // Lets pending paint events run, then returns the rows painted since the last call and starts
    // again from 0. Called once with its result dropped, it clears the count before a measurement.
    int Painted() {
        QApplication::processEvents();
        int n = m_pView->m_nPaintedRows;
        m_pView->m_nPaintedRows = 0;
        return n;
    }

private slots:
    void init() { m_saved = AppSettings().Get(); }
    // The view goes first because it refers to the document. The settings are put back as a whole,
    // so a test may change some and return early from a failed check without affecting the next
    // one.
    void cleanup() {
        m_pView.reset();
        m_pDoc.reset();
        AppSettings().Change([this](CSettings& s) { s = m_saved; });
        CPlovView::s_bOverwrite = false;
    }

    void typingReportsLineAndColumn() {
        CPlovView& v = Open("");
        QTest::keyClicks(&v, "ab\tc");
        QCOMPARE(DocText(*m_pDoc), QByteArray("ab\tc"));
        QCOMPARE(v.m_nCaret, 4);
        // The caret stands at offset 4, shown as column 5: the column counts characters from 1,
        // and the tab counts as one.
        QCOMPARE(v.StatusText(), QString("Ln 1     Col 5    "));
        Key(Qt::Key_Return);
        QTest::keyClicks(&v, "x");
        QCOMPARE(v.StatusText(), QString("Ln 2     Col 2    "));
        // The text is now "ab\tc\nx", six bytes with the line end. The three keys carry the caret
        // from 6 to 0 while the anchor stays at 6, hence the length of 6.
        Key(Qt::Key_End, Qt::ShiftModifier);
        Key(Qt::Key_Up, Qt::ShiftModifier);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(v.SelStart(), 0);
        QCOMPARE(v.SelEnd(), 6);
        QCOMPARE(v.StatusText(), QString("Len 6             "));
        // Typing replaces the selection.
        QTest::keyClicks(&v, "z");
        QCOMPARE(DocText(*m_pDoc), QByteArray("z"));
    }

    // The rules of the keys are tested on the editing model; here each key of the table once
    // through a real key event, to show that the widget hands it to the right rule.
    void keysReachTheEditingModel_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QByteArray>("expectText");
        QTest::addColumn<int>("expectAnchor");
        QTest::addColumn<int>("expectCaret");
        const int s = Qt::ShiftModifier, c = Qt::ControlModifier;
        // Offsets for the rows below: a is at 2, the space at 4, c at 5, the line end at 7, x at
        // 8, the brackets at 10 and 12, and the end of the text at 13.
        const QByteArray t = "  ab cd\nxy(z)";
        // Home goes to the first character that is not blank, offset 2, and not to offset 0.
        QTest::newRow("Home") << t << 5 << int(Qt::Key_Home) << 0 << t << 2 << 2;
        QTest::newRow("Shift+End") << t << 2 << int(Qt::Key_End) << s << t << 2 << 7;
        QTest::newRow("Ctrl+End") << t << 2 << int(Qt::Key_End) << c << t << 13 << 13;
        QTest::newRow("Ctrl+Home") << t << 9 << int(Qt::Key_Home) << c << t << 0 << 0;
        QTest::newRow("Left") << t << 3 << int(Qt::Key_Left) << 0 << t << 2 << 2;
        // The caret stops at the end of "ab", offset 4, before the space.
        QTest::newRow("Ctrl+Right") << t << 2 << int(Qt::Key_Right) << c << t << 4 << 4;
        QTest::newRow("Shift+Ctrl+Left") << t << 4 << int(Qt::Key_Left) << (s | c) << t << 4 << 2;
        // Column 1 is kept: the second line starts at 8, so the caret lands at 9.
        QTest::newRow("Down") << t << 1 << int(Qt::Key_Down) << 0 << t << 9 << 9;
        QTest::newRow("Shift+Up") << t << 9 << int(Qt::Key_Up) << s << t << 9 << 1;
        // The text has two lines and the window 20 rows, so a page goes past the end and the caret
        // takes the end of the text, not column 1 of the last line.
        QTest::newRow("Page Down") << t << 1 << int(Qt::Key_PageDown) << 0 << t << 13 << 13;
        QTest::newRow("Page Up") << t << 9 << int(Qt::Key_PageUp) << 0 << t << 0 << 0;
        QTest::newRow("Delete") << t << 2 << int(Qt::Key_Delete) << 0 << QByteArray("  b cd\nxy(z)")
                                << 2 << 2;
        QTest::newRow("Backspace")
            << t << 3 << int(Qt::Key_Backspace) << 0 << QByteArray("  b cd\nxy(z)") << 2 << 2;
        // Syntax 0 adds no indent here: the one blank before "cd" was in the text already.
        QTest::newRow("Return") << t << 4 << int(Qt::Key_Return) << 0
                                << QByteArray("  ab\n cd\nxy(z)") << 5 << 5;
        QTest::newRow("Tab") << t << 4 << int(Qt::Key_Tab) << 0 << QByteArray("  ab\t cd\nxy(z)")
                             << 5 << 5;
        // The caret goes from the opening bracket at 10 to just before the closing one at 12.
        QTest::newRow("Ctrl+]") << t << 10 << int(Qt::Key_BracketRight) << c << t << 12 << 12;
        QTest::newRow("Shift+Ctrl+]")
            << t << 10 << int(Qt::Key_BracketRight) << (s | c) << t << 10 << 12;
        QTest::newRow("Ctrl+A") << t << 3 << int(Qt::Key_A) << c << t << 0 << 13;
        QTest::newRow("a letter") << t << 0 << int(Qt::Key_Q) << 0 << QByteArray("q  ab cd\nxy(z)")
                                  << 1 << 1;
        // Ctrl with a letter that has no rule must not type it.
        QTest::newRow("Ctrl+letter ignored") << t << 0 << int(Qt::Key_Q) << c << t << 0 << 0;
    }
    void keysReachTheEditingModel() {
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QByteArray, expectText);
        QFETCH(int, expectAnchor);
        QFETCH(int, expectCaret);
        CPlovView& v = Open(text);
        Caret(caret, caret);
        Key(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(DocText(*m_pDoc), expectText);
        QCOMPARE(v.m_nAnchor, expectAnchor);
        QCOMPARE(v.m_nCaret, expectCaret);
    }

    void selectionShowsItsLengthAndEscapeCollapsesIt() {
        CPlovView& v = Open("    x\n   \n\nend");
        Caret(5, 5);
        // The first Home stops at the x, offset 4, so 5 - 4 = 1 character is selected; the second
        // goes on to offset 0 and makes it 5.
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(v.StatusText(), QString("Len 1             "));
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(v.StatusText(), QString("Len 5             "));
        Key(Qt::Key_Escape);
        QVERIFY(!v.HasSelection());
        // The selection collapses to the caret at 0, not to the anchor at 5.
        QCOMPARE(v.m_nCaret, 0);
        QCOMPARE(v.StatusText(), QString("Ln 1     Col 1    "));
    }

    void pageKeysTakeTheRowsOfTheWindow() {
        CPlovView& v = Open(Lines(100), 0, 10);
        const int rows = v.VisibleRows();
        QCOMPARE(rows, 10);
        // A page is the full 10 rows, for the top line and for the caret; no row of the old page
        // stays in view.
        Key(Qt::Key_PageDown);
        QCOMPARE(v.m_nTopLine, rows);
        QCOMPARE(m_pDoc->Core().LineOfPos(v.m_nCaret), rows);
        Key(Qt::Key_PageUp);
        QCOMPARE(v.m_nTopLine, 0);
    }

    void virtualSpaceCaretIsDrawnAtTheRememberedX() {
        AppSettings().Change([](CSettings& s) { s.m_bVirtualSP = true; });
        QByteArray longLine(40, 'x');
        CPlovView& v = Open(longLine + "\n\n" + longLine + "\n");
        Caret(30, 30);
        Key(Qt::Key_Down);
        // The first line is 40 bytes and its end, so 41 is the empty second line. The offset
        // cannot tell that the caret is 30 cells out; that is kept as an x position.
        QCOMPARE(v.m_nCaret, 41);
        QCOMPARE(v.CaretRect().x(), kTextLeft + 30 * Cell());
        Key(Qt::Key_Right);
        QCOMPARE(v.CaretRect().x(), kTextLeft + 31 * Cell());
        // Off, the caret is drawn at its offset.
        AppSettings().Change([](CSettings& s) { s.m_bVirtualSP = false; });
        // Places the caret anew under the changed setting.
        v.UpdateCaret(false);
        QCOMPARE(v.CaretRect().x(), kTextLeft);
    }

    void virtualSpaceClickThenType() {
        AppSettings().Change([](CSettings& s) { s.m_bVirtualSP = true; });
        CPlovView& v = Open("a\nb");
        // A click a bit more than three cells right of the line start.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(3, 0) + QPoint(Cell() / 2, 0));
        QCOMPARE(v.m_nCaret, 1);
        QCOMPARE(v.m_nCaretX, kTextLeft + 3 * Cell());
        // Typing fills the gap first: columns 1 and 2 get blanks and the c lands in column 3.
        QTest::keyClicks(&v, "c");
        QCOMPARE(DocText(*m_pDoc), QByteArray("a  c\nb"));
    }

    void enterAutoIndentsAndUndoesInOneStepThroughTheCommand() {
        // The syntax with auto-indent is needed; Enter then copies the tab of the line.
        CPlovView& v = Open("\tfoo", CSyntaxIndex(true));
        Caret(4, 4);
        Key(Qt::Key_Return);
        QCOMPARE(DocText(*m_pDoc), QByteArray("\tfoo\n\t"));
        // One undo has to take back both the line end and the copied tab, or the text would stop
        // at "\tfoo\n".
        QVERIFY(v.OnCmdMsg(ID_EDIT_UNDO));
        QCOMPARE(DocText(*m_pDoc), QByteArray("\tfoo"));
        QVERIFY(v.OnCmdMsg(ID_EDIT_REDO));
        QCOMPARE(DocText(*m_pDoc), QByteArray("\tfoo\n\t"));
    }

    void insertTogglesOverwriteUntilTheViewGetsTheFocus() {
        CPlovView& v = Open("abc");
        // Two signals are expected: one from the Insert key, and one with false when the view gets
        // the focus back.
        QSignalSpy spy(&v, &CPlovView::overwriteChanged);
        Caret(1, 1);
        Key(Qt::Key_Insert);
        QVERIFY(CPlovView::s_bOverwrite);
        QTest::keyClicks(&v, "XYZ");
        QCOMPARE(DocText(*m_pDoc), QByteArray("aXYZ")); // the bc overwritten, then appended
        // The focus has to leave first, because setFocus on a widget that already has it sends no
        // focus event.
        v.clearFocus();
        v.setFocus();
        QApplication::processEvents();
        QVERIFY(!CPlovView::s_bOverwrite);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(0).toBool(), false);
    }

    void braceWithoutPartnerBeeps() {
        CPlovView& v = Open("f(a(b))\nf(a(b)");
        CBeepCounter beeps;
        // The bracket at 9 opens on the second line and is not closed there; the one pair after
        // it, 11 and 13, is nested. The caret stays where it was.
        Caret(9, 9);
        Key(Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(beeps.Count(), 1);
        QCOMPARE(v.m_nCaret, 9);
        // The partner of the bracket at 1 is at 6, past the nested pair at 3 and 5. The count
        // stays at 1, so a match makes no sound.
        Caret(1, 1);
        Key(Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(beeps.Count(), 1);
        QCOMPARE(v.m_nCaret, 6);
    }

    void mouseClickShiftClickDragAndDoubleClick() {
        CPlovView& v = Open("alpha beta\ngamma delta\nomega");
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(2, 0));
        QCOMPARE(v.m_nCaret, 2);
        // The second line starts at 11, so column 3 is offset 14. The anchor stays at the first
        // click.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::ShiftModifier, At(3, 1));
        QCOMPARE(v.m_nAnchor, 2);
        QCOMPARE(v.m_nCaret, 14);
        // A click on the right half of a character lands before it.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(1, 0) + QPoint(Cell() - 2, 0));
        QCOMPARE(v.m_nCaret, 1);
        QVERIFY(!v.HasSelection());
        // From 11, the start of the second line, to column 5 of the third, which starts at 23: 23
        // + 5 = 28.
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(0, 1));
        QTest::mouseMove(&v, At(5, 2));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, At(5, 2));
        QCOMPARE(v.m_nAnchor, 11);
        QCOMPARE(v.m_nCaret, 28);
        // Column 8 lies in "delta", which covers offsets 17 to 22.
        QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, At(8, 1));
        QCOMPARE(v.m_nAnchor, 17);
        QCOMPARE(v.m_nCaret, 22);
        QCOMPARE(v.StatusText(), QString("Len 5             "));
        QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, At(5, 1));
        QCOMPARE(v.SelStart(), 16); // the space alone
        QCOMPARE(v.SelEnd(), 17);
        // A click inside the selection and a release without moving places the caret.
        Caret(0, 10);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(4, 0));
        QVERIFY(!v.HasSelection());
        QCOMPARE(v.m_nCaret, 4);
    }

    void gutterSelectsWholeLines() {
        CPlovView& v = Open("one\ntwo\nthree\nfour");
        // An x of 5 lies in the gutter. The second line runs from 4 to 8 with its line end, and
        // the caret is put at the start of the next line.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, Lh() + 2));
        QCOMPARE(v.m_nAnchor, 4);
        QCOMPARE(v.m_nCaret, 8); // the line and its end
        // The drag covers rows 0 to 2. "three" and its end run from 8 to 14, so the selection ends
        // at 14.
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
        QTest::mouseMove(&v, QPoint(5, 2 * Lh() + 2));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2 * Lh() + 2));
        QCOMPARE(v.SelStart(), 0);
        QCOMPARE(v.SelEnd(), 14);
        QCOMPARE(v.cursor().shape(), Qt::BitmapCursor);
        // The cursor's shape follows the mouse, so it takes a move over the text before it can be
        // checked.
        QTest::mouseMove(&v, At(2, 0));
        QCOMPARE(v.cursor().shape(), Qt::IBeamCursor);
    }

    void wheelScrollsThreeLinesPerNotch() {
        CPlovView& v = Open(Lines(100), 0, 10);
        QWheelEvent down(QPointF(50, 20), v.mapToGlobal(QPointF(50, 20)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&v, &down);
        QCOMPARE(v.m_nTopLine, 3);
        QWheelEvent up(QPointF(50, 20), v.mapToGlobal(QPointF(50, 20)), QPoint(), QPoint(0, 240),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&v, &up);
        QCOMPARE(v.m_nTopLine, 0);
    }

    void scrollingPaintsOnlyUncoveredRows() {
        // A block after the edits keeps a one-line edit to one row.
        CPlovView& v = Open(Lines(300) + "/* end */", CSyntaxIndex(), 40);
        v.clearFocus(); // no caret to repaint
        QApplication::processEvents();
        QCOMPARE(v.VisibleRows(), 40);
        Painted();
        // The rows that stay in view are moved, not painted. From 0 to 3 uncovers three rows, back
        // to 1 two rows, and a jump of 50 lines leaves none of the 40 rows to reuse.
        v.SetTopLine(3);
        QCOMPARE(Painted(), 3);
        v.SetTopLine(1);
        QCOMPARE(Painted(), 2);
        v.SetTopLine(51);
        QCOMPARE(Painted(), 40);
        v.SetTopLine(301); // the line count: unchanged
        // A line past the end is ignored rather than clamped: the top stays at 51 and nothing is
        // painted.
        v.SetTopLine(1000);
        QCOMPARE(v.m_nTopLine, 51);
        QCOMPARE(Painted(), 0);
        // A one-line edit repaints one row; a new line repaints to the bottom.
        Caret(m_pDoc->Core().LineStart(60), m_pDoc->Core().LineStart(60));
        // Without the focus no caret is painted, so the counts below hold the rows of the edit
        // alone. The same goes for the calls after each insert.
        v.clearFocus();
        Painted();
        v.InsertAtCaret("x", 1);
        v.clearFocus();
        QCOMPARE(Painted(), 1);
        v.InsertAtCaret("\n", 1);
        v.clearFocus();
        QCOMPARE(Painted(), 40 - 9);
    }

    void scrollBarMappings() {
        CPlovView& v = Open(Lines(1000), 0, 20);
        // Takes the first scroll bar among the children; the check of its orientation guards
        // against a change of their order.
        QScrollBar* vs = v.findChildren<QScrollBar*>().value(0);
        QVERIFY(vs && vs->orientation() == Qt::Vertical);
        // The bar runs to 32000 whatever the number of lines. Here the ratio is about 31.97 units
        // for a line, which the page step cuts to 31 first: 20 x 31 = 620. The position is cut
        // after multiplying: 500 lines give 15984.
        const double ratio = 32000.0 / 1001; // 1000 lines and the empty last one
        QCOMPARE(vs->pageStep(), 20 * int(ratio));
        v.SetTopLine(500);
        QCOMPARE(vs->value(), int(500 * ratio));
        // A single step is one line, not one unit of the bar.
        vs->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(v.m_nTopLine, 501);
        // A page on the bar is 19 of the 20 rows, so one row stays in view, unlike with the page
        // keys.
        vs->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(v.m_nTopLine, 501 - 19);
        // The position is set before the action because the view reads it when it handles
        // SliderMove.
        vs->setSliderPosition(8000);
        vs->triggerAction(QAbstractSlider::SliderMove);
        QCOMPARE(v.m_nTopLine, 250); // 1001 x 8000 / 32000, rounded
        // Horizontal: columns, clamped to 2048.
        v.ScrollColumns(5000);
        // 5000 columns are cut to 2048. From there 3000 back would be negative and stops at 0.
        QCOMPARE(v.m_nScrollX, 2048 * v.Metrics().ColumnWidth());
        v.ScrollColumns(-3000);
        QCOMPARE(v.m_nScrollX, 0);
        // With the gutter partly out of view a click left of the text lands at the line start.
        const int top = v.m_nTopLine;
        v.ScrollColumns(1);
        // With one column scrolled out x = 3 is still left of the text, so the click selects the
        // line, and the scroll offset stays at one column.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(v.m_nAnchor, m_pDoc->Core().LineStart(top)); // the release selects the line
        QCOMPARE(v.m_nCaret, m_pDoc->Core().LineStart(top + 1));
        QCOMPARE(v.m_nScrollX, v.Metrics().ColumnWidth());
    }

    void caretBlinksWithTheFlashTime() {
        const int saved = QApplication::cursorFlashTime();
        // The flash time belongs to the whole application. The guard puts it back even when a
        // failed check leaves the test early.
        auto restore = qScopeGuard([saved] { QApplication::setCursorFlashTime(saved); });
        // A cycle of 60 ms keeps the waits for the light and dark phases short.
        QApplication::setCursorFlashTime(60);
        CPlovView& v = Open("alpha\nbeta\n");
        QVERIFY(v.hasFocus());
        QVERIFY(v.IsCaretBlinking());
        QVERIFY(v.IsCaretShown());
        Key(Qt::Key_Right);
        // Runs the repaint caused by the key before the recorder starts, so that blinking alone is
        // recorded.
        QApplication::processEvents();
        PaintRecorder rec;
        v.installEventFilter(&rec);
        QTRY_VERIFY(!v.IsCaretShown());
        const QRect caret = v.CaretRect();
        QCOMPARE(caret, QRect(v.PosToX(1), 0, 2, Lh())); // it keeps its place while dark
        // One full change to lit and back to dark is recorded, so both kinds of repaint are seen.
        QTRY_VERIFY(v.IsCaretShown());
        QTRY_VERIFY(!v.IsCaretShown());
        QApplication::processEvents();
        v.removeEventFilter(&rec);
        // Blinking repaints the caret's cells and nothing else.
        QVERIFY(!rec.painted.isEmpty());
        // What was painted less the caret's rectangle must leave nothing.
        QVERIFY((rec.painted - QRegion(caret)).isEmpty());
        QTRY_VERIFY(!v.IsCaretShown());
        const QImage dark = v.grab().toImage(); // no timer runs inside grab
        // A move shows it lit at once, at its new place; so does an edit.
        Key(Qt::Key_Down);
        QVERIFY(v.IsCaretShown());
        QCOMPARE(v.CaretRect().top(), Lh());
        QTRY_VERIFY(!v.IsCaretShown());
        QTest::keyClicks(&v, "x");
        QVERIFY(v.IsCaretShown());
        QCOMPARE(DocText(*m_pDoc), QByteArray("alpha\nbxeta\n"));
        // From column 2 of the second line up and one left brings the caret back to offset 1, so
        // the lit and the dark image can be compared at the same pixel.
        Key(Qt::Key_Up);
        Key(Qt::Key_Left);
        QVERIFY(v.IsCaretShown());
        QCOMPARE(v.CaretRect(), caret);
        const QImage lit = v.grab().toImage();
        const QPoint px = caret.topLeft() + QPoint(0, Lh() / 2);
        QVERIFY(lit.pixel(px) != dark.pixel(px));
    }

    void caretIsHiddenWithoutFocusAndSolidWithoutFlashTime() {
        const int saved = QApplication::cursorFlashTime();
        auto restore = qScopeGuard([saved] { QApplication::setCursorFlashTime(saved); });
        QApplication::setCursorFlashTime(60);
        CPlovView& v = Open("alpha\n");
        QTRY_VERIFY(!v.IsCaretShown()); // lose focus in the dark phase: it must stay dark
        QLineEdit other;
        // A second window takes the focus away, as switching to another window does.
        other.show();
        other.activateWindow();
        other.setFocus();
        QTRY_VERIFY(!v.hasFocus());
        QVERIFY(!v.IsCaretBlinking());
        QVERIFY(!v.IsCaretShown());
        QVERIFY(v.CaretRect().isEmpty());
        // 100 ms is longer than one 60 ms cycle, so a timer still running would have lit the caret
        // in between.
        QTest::qWait(100);
        QVERIFY(!v.IsCaretShown());
        // Text dragged over it shows the grey drop caret only while the drag is there.
        QMimeData data;
        data.setText("dropped");
        QDragEnterEvent enter(At(2, 0), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&v, &enter);
        QDragMoveEvent move(At(2, 0), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&v, &move);
        QVERIFY(move.isAccepted());
        // The drop caret is lit without the focus; it follows the drag and not the blinking.
        QVERIFY(v.IsCaretGrey() && v.IsCaretShown());
        QCOMPARE(v.CaretRect().left(), v.PosToX(2));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&v, &leave);
        QVERIFY(!v.IsCaretShown());
        QVERIFY(!v.IsCaretBlinking());
        // A flash time of 0: the caret comes back lit and stays so.
        QApplication::setCursorFlashTime(0);
        v.activateWindow();
        v.setFocus();
        QTRY_VERIFY(v.hasFocus());
        QVERIFY(v.IsCaretShown());
        QVERIFY(!v.IsCaretBlinking());
        QTest::qWait(100);
        QVERIFY(v.IsCaretShown());
    }

    void horizontalFollowMovesEveryViewOfTheDocument() {
        CPlovFrame frame;
        auto doc = std::make_unique<CPlovDoc>();
        // 400 characters are wider than the 500-pixel frame, so End on the first line has to
        // scroll sideways.
        SetDocText(*doc, QByteArray(400, 'w') + "\nshort", 0);
        auto* pFirst = new CPlovView;
        pFirst->SetDocument(doc.get());
        frame.SetView(pFirst);
        frame.resize(500, 400);
        frame.show();
        pFirst->OnInitialUpdate();
        CPlovView* pSecond = frame.SplitView();
        QVERIFY(pSecond && pSecond != pFirst);
        QCOMPARE(frame.Rows(), 2);
        // A second call makes no third view but returns the one that is there.
        QCOMPARE(frame.SplitView(), pSecond); // at most two
        QApplication::processEvents();
        pFirst->setFocus();
        QTest::keyClick(pFirst, Qt::Key_End);
        QVERIFY(pFirst->m_nScrollX > 0);
        QCOMPARE(pSecond->m_nScrollX, pFirst->m_nScrollX);
        // Edits in one view show in the other, and its caret keeps its text.
        pSecond->m_nAnchor = pSecond->m_nCaret = 402;
        QTest::keyClick(pFirst, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(pFirst, "ab");
        QCOMPARE(pSecond->m_nCaret, 404);
        QCOMPARE(QByteArray(doc->Core().Text(), 2), QByteArray("ab"));
        // Dragging a row shut removes it.
        frame.Splitter()->setSizes({400, 0});
        emit frame.Splitter()->splitterMoved(400, 1);
        QApplication::processEvents(); // the row closes after the bar's release
        QCOMPARE(frame.Rows(), 1);
        QCOMPARE(doc->GetViews().size(), 1);
        frame.SetActiveView(nullptr);
        // Locals are destroyed in reverse order, the document before the frame. The second view
        // went with its row, and the first is deleted here after the frame has let go of it, so no
        // view is left when the document goes.
        delete pFirst;
    }

    // Without a "FontName" the face is the desktop's fixed-pitch one.
    void defaultFaceIsTheDesktopsFixedFont() {
        CPlovView& v = Open("fixed");
        QCOMPARE(AppSettings().Get().m_strFontName, std::string());
        const QFontInfo info(v.PlainFont());
        QCOMPARE(info.family(), DefaultFixedFace());
        QVERIFY(info.fixedPitch());
        // The narrow i and the wide M advance by the same amount in a face of fixed pitch.
        QCOMPARE(QFontMetrics(v.PlainFont()).horizontalAdvance('i'),
                 QFontMetrics(v.PlainFont()).horizontalAdvance('M'));
    }

    // Selecting sets the primary selection; the middle button pastes it where it is pressed.
    void middleClickPastesThePrimarySelection() {
        CPlovView& v = Open("alpha beta\ngamma\n");
        QString primary = QStringLiteral("from elsewhere");
        QStringList published;
        const auto get = CPlovView::s_fnGetPrimary;
        const auto set = CPlovView::s_fnSetPrimary;
        // The hooks below refer to local variables, so the old ones must be back before this
        // function returns, also after a failed check.
        const QScopeGuard restore([&] {
            CPlovView::s_fnGetPrimary = get;
            CPlovView::s_fnSetPrimary = set;
        });
        CPlovView::s_fnGetPrimary = [&] { return primary; };
        CPlovView::s_fnSetPrimary = [&](const QString& text) {
            published << text;
            primary = text;
        };
        v.setFocus();
        QTRY_VERIFY(v.hasFocus());
        // Nothing is selected yet, so the text pasted comes from elsewhere; it goes in at the
        // start of the second line.
        QTest::mouseClick(&v, Qt::MiddleButton, Qt::NoModifier, At(0, 1));
        QCOMPARE(DocText(*m_pDoc), QByteArray("alpha beta\nfrom elsewheregamma\n"));
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(6, 0));
        QTest::mouseMove(&v, At(8, 0));
        QTest::mouseMove(&v, At(10, 0));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, At(10, 0));
        // Waits, since the selection may be published later than the release. With an empty list
        // the index is -1 and value gives an empty string, so the check goes on waiting.
        QTRY_COMPARE(published.value(published.size() - 1), QStringLiteral("beta"));
        // The drag selects up to 8 and then up to 10, so two texts at most may be published.
        QVERIFY2(published.size() <= 2, qPrintable(published.join('|')));
        // The paste goes where the button is pressed and leaves "beta" standing: four bytes are
        // added before "alpha beta", 14 together.
        QTest::mouseClick(&v, Qt::MiddleButton, Qt::NoModifier, At(0, 0));
        QCOMPARE(DocText(*m_pDoc).left(14), QByteArray("betaalpha beta"));
        QVERIFY(!v.HasSelection());
    }

    void dragMovesInsideOneDocument() {
        CPlovView& v = Open("hello world");
        DragRoute route;
        // The hook holds the route by reference, so later changes of the point and the modifiers
        // take effect without installing it again.
        route.pTarget = &v;
        route.at = At(11, 0);
        CPlovView::s_fnDragExec = [&](CPlovView*, QMimeData* d, Qt::DropActions a) {
            return route.Run(d, a);
        };
        Caret(0, 5);
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(2, 0));
        // The press is inside the selection and a move of 20 pixels is past Qt's usual drag
        // distance of 10, so the drag starts. The hook runs inside this move, so the drop is over
        // before the button is released.
        QTest::mouseMove(&v, At(2, 0) + QPoint(20, 0));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, At(11, 0));
        QCOMPARE(route.lastText, QByteArray("hello"));
        QCOMPARE(DocText(*m_pDoc), QByteArray(" worldhello"));
        // "hello" is added at 11 and then cut from the front, so the caret ends at 11 after the
        // moved text, which is no longer selected.
        QCOMPARE(v.m_nCaret, 11);
        QVERIFY(!v.HasSelection());
        QVERIFY(!v.IsCaretGrey());
        // One undo takes the whole move back, one redo makes it again.
        QVERIFY(v.OnCmdMsg(ID_EDIT_UNDO));
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello world"));
        QVERIFY(v.OnCmdMsg(ID_EDIT_REDO));
        QCOMPARE(DocText(*m_pDoc), QByteArray(" worldhello"));
        // Moving to the front shifts the dragged range.
        Caret(6, 11);
        // "hello" lies at 6 to 11. Its copy at 0 pushes the original to 11 to 16, and that is the
        // range to cut; cutting the old one would damage the text.
        route.at = At(0, 0);
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(8, 0));
        QTest::mouseMove(&v, At(8, 0) + QPoint(20, 0));
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello world"));
        QCOMPARE(v.m_nCaret, 5);
        // A drop on the selection itself is refused and nothing changes.
        Caret(0, 5);
        // Offset 1 is inside the selection from 0 to 5.
        route.at = At(1, 0);
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(2, 0));
        QTest::mouseMove(&v, At(2, 0) + QPoint(20, 0));
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello world"));
        // Ctrl copies.
        Caret(0, 5);
        route.at = At(11, 0);
        // With Ctrl the action is a copy, so the original stays and the text grows by five bytes.
        route.mods = Qt::ControlModifier;
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(2, 0));
        QTest::mouseMove(&v, At(2, 0) + QPoint(20, 0));
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello worldhello"));
        // The hook refers to the local route and must not outlive it.
        CPlovView::s_fnDragExec = nullptr;
    }

    void dragToAnotherProgramAndFromIt() {
        CPlovView& v = Open("abc DEF ghi");
        DragRoute route; // no target: another program takes it
        CPlovView::s_fnDragExec = [&](CPlovView*, QMimeData* d, Qt::DropActions a) {
            return route.Run(d, a);
        };
        Caret(7, 4); // right to left
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(5, 0));
        // The route reports a move, so the view deletes what it gave away. The two blanks around
        // "DEF" remain, and the caret stands between them at 4.
        QTest::mouseMove(&v, At(5, 0) + QPoint(20, 0));
        QCOMPARE(route.lastText, QByteArray("DEF"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("abc  ghi"));
        QCOMPARE(v.m_nCaret, 4);
        CPlovView::s_fnDragExec = nullptr;
        // Text from elsewhere: bytes in the code page, dropped at the point.
        QMimeData data;
        // The euro sign takes three bytes in UTF-8 but is the single byte 80 in Windows-1252,
        // which is how it reaches the document.
        data.setText(QString::fromUtf8("\xE2\x82\xAC x"));
        DragRoute in;
        in.pTarget = &v;
        in.at = At(0, 0);
        // Data without text is refused at the enter event already. Run frees the object made here.
        QCOMPARE(in.Run(new QMimeData, Qt::CopyAction), Qt::IgnoreAction); // no text
        QDropEvent drop(QPointF(At(0, 0)), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QDragEnterEvent enter(At(0, 0), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&v, &enter);
        QVERIFY(v.IsCaretGrey());
        QCoreApplication::sendEvent(&v, &drop);
        QCOMPARE(DocText(*m_pDoc), QByteArray("\x80 xabc  ghi"));
        // The drop leaves a mark on the document as a dynamic property.
        QCOMPARE(m_pDoc->property("droppedHere").toBool(), true);
        QVERIFY(!v.IsCaretGrey());
    }

    void contextMenuOffersToOpenANamedFile() {
        QTemporaryDir dir;
        QFile f(dir.filePath("README.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A folder whose name merely begins like the word in the text. It must not be offered in
        // place of the file.
        QDir(dir.path()).mkdir("readme.txtdir");
        CPlovView& v = Open("see readme.txt now");
        // The name in the text is looked up in the folder of the document, so the path has to be
        // set before the click.
        m_pDoc->SetPathName(dir.filePath("notes.txt"));
        QString opened;
        CPlovView::s_fnOpenFile = [&](const QString& p) { opened = p; };
        QStringList texts;
        bool propertiesEnabled = true;
        // Takes the place of showing the menu: it notes the texts without the separators and picks
        // the first action. In the first menu that is the Open item, so the file hook is called
        // with the path.
        CPlovView::s_fnTrackMenu = [&](QMenu* m, const QPoint&) -> QAction* {
            texts.clear();
            for (QAction* a : m->actions()) {
                if (a->isSeparator())
                    continue;
                texts << a->text();
                if (a->text() == "&Properties")
                    propertiesEnabled = a->isEnabled();
            }
            return m->actions().value(0);
        };
        QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier, At(7, 0));
        QCOMPARE(texts, QStringList({"Open \"README.TXT\"", "&Insert Bookmark", "&Properties"}));
        QVERIFY(propertiesEnabled); // the document's Properties dialog
        // The text has the name in small letters, but the path opened carries the spelling found
        // on disk.
        QCOMPARE(opened, QDir(dir.path()).filePath("README.TXT"));
        QCOMPARE(v.m_nCaret, 7); // the click outside the selection moved the caret
        // Inside a selection: the copy items; a bookmark on the line turns the item round.
        m_pDoc->Core().m_bookmarks.push_back({0, 1});
        Caret(0, 3);
        QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier, At(1, 0));
        QCOMPARE(texts, QStringList({"&Copy to Clipboard", "&Copy as HTML", "&Copy as RTF",
                                     "&Remove bookmark", "&Properties"}));
        // A click inside the selection leaves it alone, so the copy items have something to work
        // on.
        QCOMPARE(v.SelEnd(), 3);
        CPlovView::s_fnOpenFile = nullptr;
        CPlovView::s_fnTrackMenu = nullptr;
    }

    void whitespaceCommandTogglesTheMarks() {
        CPlovView& v = Open("a b");
        CCmdUI ui(ID_VIEW_WHITESPACE);
        QVERIFY(v.OnUpdateCmdUI(ui));
        // The check state is optional: -1 would mean that the view had not set it, 0 that the item
        // is unchecked.
        QCOMPARE(ui.m_nCheck.value_or(-1), 0);
        QVERIFY(v.OnCmdMsg(ID_VIEW_WHITESPACE));
        QVERIFY(AppSettings().Get().m_bViewWhite);
        // A new object, so that the state of the first query cannot pass for the answer.
        CCmdUI ui2(ID_VIEW_WHITESPACE);
        v.OnUpdateCmdUI(ui2);
        QCOMPARE(ui2.m_nCheck.value_or(-1), 1);
        // The command also writes the setting to the profile at once.
        QCOMPARE(GetProfileInt("Settings", "ViewWhite", 0), 1);
        v.OnCmdMsg(ID_VIEW_WHITESPACE);
        QVERIFY(!AppSettings().Get().m_bViewWhite);
    }

    void restoresLinePosAndCursorPos() {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        // Built by hand instead of through Open: the entry is stored under a key taken from the
        // document, and that has to happen before OnInitialUpdate reads it.
        m_pDoc = std::make_unique<CPlovDoc>();
        m_pDoc->SetPathName(path);
        SetDocText(*m_pDoc, Lines(200), 0);
        QVERIFY(
            RememberWindowEntry(AppProfile(), ToProfile(m_pDoc->AutoSaveKeyName()), "", 900, 105));
        m_pView = std::make_unique<CPlovView>();
        m_pView->SetDocument(m_pDoc.get());
        m_pView->resize(400, 300);
        m_pView->show();
        m_pView->OnInitialUpdate();
        QCOMPARE(m_pView->m_nTopLine, 105);
        QCOMPARE(m_pView->m_nCaret, 900);
        QCOMPARE(m_pView->m_nAnchor, 900);
    }

    // The remembered top line is taken as it was, also when the caret is out of sight at the
    // window's size then or after the window shrinks (the maximized window that the next
    // one opened un-maximizes); the first move brings the caret into view as usual.
    void restoredTopLineStaysWhenTheWindowIsSmaller_data() {
        QTest::addColumn<int>("linePos");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<bool>("restoreMaximized");
        QTest::addColumn<int>("expectTop"); // -1: the last line
        QTest::newRow("restored maximized, then smaller") << 129 << 139 << true << 129;
        QTest::newRow("restored small, caret below") << 129 << 160 << false << 129;
        QTest::newRow("restored small, caret above") << 129 << 100 << false << 129;
        // A top line past the end becomes the last line, and a negative one becomes 0.
        QTest::newRow("top beyond the end") << 900 << 150 << false << -1;
        QTest::newRow("negative top") << -7 << 150 << true << 0;
    }
    void restoredTopLineStaysWhenTheWindowIsSmaller() {
        QFETCH(int, linePos);
        QFETCH(int, caretLine);
        QFETCH(bool, restoreMaximized);
        QFETCH(int, expectTop);
        QTemporaryDir dir;
        auto* pDoc = new CPlovDoc;
        // Declared before the area, so the guard runs after the area has destroyed the frame and
        // its view; the document outlives them.
        auto deleteDoc = qScopeGuard([pDoc] { delete pDoc; });
        pDoc->SetPathName(dir.filePath("f.txt"));
        SetDocText(*pDoc, Lines(200), 0);
        // The last line is known once the text is set, so -1 is replaced here.
        if (expectTop < 0)
            expectTop = pDoc->Core().Lines() - 1;
        const int caret = pDoc->Core().LineStart(caretLine) + 2;
        QVERIFY(RememberWindowEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()), "", caret,
                                    linePos));
        AppSettings().Change([](CSettings& s) { s.m_nRestoreLastWnds = 1; });
        QMdiArea area;
        area.resize(640, 600);
        auto* pFrame = new CPlovFrame;
        auto* pView = new CPlovView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        area.addSubWindow(pFrame);
        const QRect small(10, 10, 320, 140);
        if (restoreMaximized)
            pFrame->showMaximized();
        else
            pFrame->setGeometry(small);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The window must have its size before the position is restored, as the number of rows in
        // sight depends on it.
        QApplication::processEvents();
        pView->OnInitialUpdate();
        QCOMPARE(pView->m_nTopLine, expectTop);
        const int restoredRows = pView->VisibleRows();
        if (restoreMaximized) {
            // Shrinking comes after the restore and must not scroll the text back to the caret.
            pFrame->showNormal();
            pFrame->setGeometry(small);
            QApplication::processEvents();
            QVERIFY(pView->VisibleRows() < restoredRows);
        }
        const int rows = pView->VisibleRows();
        // A condition of the test: if the caret were in sight, an unchanged top line would prove
        // nothing.
        QVERIFY2(caretLine < expectTop || caretLine >= expectTop + rows, "caret in sight");
        QCOMPARE(pView->m_nTopLine, expectTop);
        QCOMPARE(pView->m_nCaret, caret);
        QCOMPARE(pView->m_nAnchor, caret);
        if (restoreMaximized && expectTop > 0)
            QVERIFY(pFrame->grab().save("/tmp/textview_restored_smaller.png"));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key_Right);
        QCOMPARE(pView->m_nCaret, caret + 1);
        // One key is enough to scroll the caret's line into the rows of the window.
        QVERIFY(pView->m_nTopLine <= caretLine && caretLine < pView->m_nTopLine + rows);
    }

    void screenshotOfColouredC() {
        QByteArray c = "#include <stdio.h>\n"
                       "/* counts the words\n   of its input */\n"
                       "int main(void)\n{\n"
                       "\tint n = 0, c;\n"
                       "\twhile ((c = getchar()) != -1)\n"
                       "\t\tif (c == ' ') n++;  // a word ends\n"
                       "\tprintf(\"%d words\\n\", n);\n"
                       "\treturn 0;\r}\n";
        AppSettings().Change([](CSettings& s) { s.m_bViewWhite = true; });
        CPlovView& v = Open(c, CSyntaxIndex(), 16);
        m_pDoc->Core().m_bookmarks.push_back({0, m_pDoc->Core().LineStart(5)});
        const int lo = m_pDoc->Core().LineStart(3) + 4, hi = m_pDoc->Core().LineStart(6) + 7;
        Caret(lo, hi);
        QApplication::processEvents();
        QImage img = v.grab().toImage();
        QVERIFY(img.save("/tmp/textview_c.png"));
        const int lh = Lh();
        // Gutter colour on a row without a bookmark, the icon's colour on the bookmarked row.
        QCOMPARE(img.pixelColor(2, lh / 2), QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(img.pixelColor(8, 5 * lh + 8) != QColor(0xE0, 0xE0, 0xE0));
        // Selection background inside the selected block, white before it.
        QCOMPARE(img.pixelColor(v.PosToX(lo + 2) + 1, 3 * lh + 1), QColor(0, 0, 0));
        // Two characters before the selection, in the keyword "int" of the same row.
        QCOMPARE(img.pixelColor(v.PosToX(lo - 2) + 1, 3 * lh + 1), QColor(255, 255, 255));
        // The selected line end of row 4 shows a block one cell wide, then background.
        const int endX = v.PosToX(m_pDoc->Core().LineStart(5) - 1);
        QCOMPARE(img.pixelColor(endX + 1, 4 * lh + 1), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(endX + Cell() + 2, 4 * lh + 1), QColor(255, 255, 255));
        // The lone CR block on the last line.
        const int cr = c.indexOf('\r');
        // A CR without LF does not end the line, so the brace after it is still on row 9. Its
        // block is 30 pixels wide and is sampled in the middle.
        QCOMPARE(img.pixelColor(v.PosToX(cr) + 15, 9 * lh + lh / 2), QColor(0xC8, 0xFF, 0x00));
        QCOMPARE(v.PosToX(cr + 1) - v.PosToX(cr), 30);
        // Some pixel of the keyword "int" of row 3 is painted in the keyword colour.
        bool keyword = false;
        // The selection starts after "int " and leaves the word in its own colour. One exact match
        // among the pixels of its three cells is enough, since the edges of glyphs are blended.
        const int ix = v.PosToX(m_pDoc->Core().LineStart(3));
        for (int x = ix; x < ix + 3 * Cell(); ++x)
            for (int y = 3 * lh; y < 4 * lh; ++y)
                keyword |= img.pixelColor(x, y) == QColor(0x00, 0x00, 0xA0);
        QVERIFY(keyword);
    }

    void fontCommandAndLayoutReset() {
        CPlovView& v = Open(Lines(100), 0, 10);
        const int lh = Lh();
        m_pDoc->Core().EnlargeFont(); // -13 to -15
        QVERIFY(Lh() > lh);
        // Both offsets are moved away from 0 first, so that the reset has something to undo.
        v.SetTopLine(40);
        v.ScrollColumns(3);
        m_pDoc->UpdateAllViewsLayout();
        QCOMPARE(v.m_nTopLine, 0);
        QCOMPARE(v.m_nScrollX, 0);
    }

    void emptyDocumentPaintsBackgroundAndGutter() {
        CPlovView& v = Open("");
        const auto highlight = [](bool bOn) {
            AppSettings().Change([bOn](CSettings& s) { s.m_bCurrentLine = bOn; });
        };
        // The caret of an empty document is on row 0, and the highlight of its line would colour
        // the first point checked below.
        highlight(false);
        QImage img = v.grab().toImage();
        const QRect client = v.ClientRect();
        // One point near the top left of the text area and one in the far corner, so the
        // background has to reach below the last line as well.
        for (QPoint p : {QPoint(30, 5), QPoint(client.width() - 2, client.height() - 2)})
            QCOMPARE(img.pixelColor(p), QColor(255, 255, 255));
        QCOMPARE(img.pixelColor(10, client.height() - 2), QColor(0xE0, 0xE0, 0xE0));
        highlight(true);
    }

    // The margin of line numbers stands left of the gutter and moves the text right by its
    // width; clicks, the caret and horizontal scrolling follow. Off, nothing moves.
    void lineNumberMarginMovesTheTextRight() {
        QByteArray text;
        for (int i = 1; i <= 1200; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        CPlovView& v = Open(text);
        v.setFocus();
        QTRY_VERIFY(v.hasFocus());
        // Taken before the margin is shown, as the base for the shift and for the check after it
        // is hidden again.
        const int caretXOff = v.CaretRect().left();
        QVERIFY(v.OnCmdMsg(ID_VIEW_LINENUMBERS));
        QVERIFY(AppSettings().Get().m_bLineNumbers);
        const QScopeGuard off(
            [] { AppSettings().Change([](CSettings& s) { s.m_bLineNumbers = false; }); });
        // 1201 lines: four digits.
        const int margin = 4 * Cell() + 8;
        QCOMPARE(v.CaretRect().left(), caretXOff + margin);
        // At does not know of the margin, so its width is added here.
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(3, 2) + QPoint(margin, 0));
        QCOMPARE(v.m_nCaret, m_pDoc->Core().LineStart(2) + 3);
        // A click in the margin selects its line, as one in the gutter does.
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, QPoint(2, Lh() / 2));
        QTest::mouseMove(&v, QPoint(2, Lh() + Lh() / 2));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, QPoint(2, Lh() + Lh() / 2));
        // The drag goes over rows 0 and 1, so the selection ends where the third line starts.
        QCOMPARE(v.SelEnd(), m_pDoc->Core().LineStart(2));
        const QImage img = v.grab().toImage();
        // Taken at the left edge near the bottom of the margin as its background; a pixel of
        // another colour in the first row then belongs to a digit.
        const QColor marginBg = img.pixelColor(1, v.ClientRect().height() - 2);
        bool bDigits = false;
        for (int x = 0; x < margin; ++x)
            for (int y = 0; y < Lh(); ++y)
                bDigits = bDigits || img.pixelColor(x, y) != marginBg;
        QVERIFY2(bDigits, "the first line's number is drawn");
        // The gutter has moved right by the margin's width.
        QCOMPARE(img.pixelColor(margin + 10, v.ClientRect().height() - 2),
                 QColor(0xE0, 0xE0, 0xE0));
        // Scrolled sideways, the margin stays where it is, over the text.
        v.ScrollColumns(2);
        const QImage scrolled = v.grab().toImage();
        QCOMPARE(scrolled.pixelColor(1, v.ClientRect().height() - 2), marginBg);
        // Compares the first row of the margin pixel by pixel: neither the digits nor the
        // background may move with the text.
        QCOMPARE(scrolled.copy(0, 0, margin, Lh()), img.copy(0, 0, margin, Lh()));
        v.ScrollColumns(-2);
        Caret(m_pDoc->Core().LineStart(1), m_pDoc->Core().LineStart(1) + 4);
        v.grab().save(QStringLiteral("/tmp/zandrel-line-numbers.png"));
        QVERIFY(v.OnCmdMsg(ID_VIEW_LINENUMBERS));
        // Holds when the scroll offset is 0 again, because At takes that offset off.
        QCOMPARE(At(3, 2).x() - kTextLeft, 3 * Cell() + 1);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(3, 2));
        QCOMPARE(v.m_nCaret, m_pDoc->Core().LineStart(2) + 3);
        QCOMPARE(v.CaretRect().left(), caretXOff + 3 * Cell());
    }

    // The caret's line has a background of its own while the view has the focus, and the
    // View menu switch turns it off.
    void currentLineIsHighlighted() {
        CPlovView& v = Open("first\nsecond\nthird\n");
        v.setFocus();
        QTRY_VERIFY(v.hasFocus());
        const QColor bg(255, 255, 255);
        // The colour is packed with red in the lowest byte, so the parts are taken out from the
        // low end up.
        const uint32_t c = CPaintColors::CurrentLineOf(0xFFFFFF);
        const QColor current(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        QVERIFY(current != bg);
        const int lh = v.LineHeight();
        // Near the right edge, past these short lines, so the sample is background and not a
        // letter.
        const int x = v.ClientRect().width() - 4;
        // Grabs the view again on each call, so the colour is that of the moment.
        const auto rowColour = [&](int row) {
            return v.grab().toImage().pixelColor(x, row * lh + lh / 2);
        };
        QCOMPARE(rowColour(0), current);
        QCOMPARE(rowColour(1), bg);
        QTest::keyClick(&v, Qt::Key_Down);
        QCOMPARE(rowColour(0), bg);
        QCOMPARE(rowColour(1), current);
        v.grab().save(QStringLiteral("/tmp/zandrel-current-line.png"));
        QVERIFY(v.OnCmdMsg(ID_VIEW_CURRENTLINE));
        QVERIFY(!AppSettings().Get().m_bCurrentLine);
        QCOMPARE(rowColour(1), bg);
        QVERIFY(v.OnCmdMsg(ID_VIEW_CURRENTLINE));
        QCOMPARE(rowColour(1), current);
    }
};

// Runs the private slots in the order of their declaration, with init before and cleanup after
// each test or data row.
QTEST_MAIN(PlovViewTest)
#include "PlovViewTest.moc"
