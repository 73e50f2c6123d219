// Complete Word on a text view: one candidate inserted at once, the popup list driven with real
// keys and the mouse, the tip of a member's description, and a faulty member file opened at its
// line. The member file is read from a private user data folder.
#include "textview/CompletePopup.h"
#include "textview/PlovView.h"
#include "textview/TipWnd.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"

#include "CSample.h"
#include "DocFixtures.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Names both the syntax and its member file: WriteMembers saves to this name plus ".mbr", and the
// view looks for the file under the name of its syntax.
const char kSyntaxName[] = "CompleteTest";

// The syntax goes into the application's own list, which outlives each test, so it is added on the
// first call and the same index is given back afterwards.
int SyntaxIndex() {
    static int index = -1;
    if (index < 0) {
        CSyntax s = SampleCSyntax();
        s.m_szName = MakeSynString(kSyntaxName);
        index = CSyntaxList::App().Add(s);
    }
    return index;
}

// The pattern needs a character that cannot be part of a name before the name itself, so in "n =
// file." the space matches, group 1 is "file", and \1 picks the members under "!file". Close has
// no description on purpose: the tip test needs one such member.
const char kMembers[] = "# the file object's members after a name and a dot\n"
                        "/[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)\\.$/ JustBefore \\1\n"
                        "!file\n"
                        "Open # opens the file for reading\n"
                        "Close\n"
                        "Flush # writes what is buffered\n";

} // namespace

// Qt Test calls init before and cleanup after each test slot. A test marks the caret in a text
// with Open, runs the command with Complete, and then works on the popup, if there is one.
class CompletePopupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    CViewFixture m_view;
    CViewFixture m_fault; // the member file opened at its faulty line
    // The view of the last Open; Complete and ExpectClosed use it, so Open has to come first.
    CPlovView* m_pView = nullptr;

    // The file is closed, and so written out, when f goes out of scope, before any completion
    // reads it. A failed QVERIFY here leaves only this function, not the test that called it.
    void WriteMembers(const QByteArray& text) {
        QFile f(m_data.path() + "/" + kSyntaxName + ".mbr");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The text with "|" at the caret.
    CPlovView& Open(QByteArray marked) {
        // The first bar is the mark, so a text needs one and can have none of its own before it.
        // "zeta qq|" gives caret 7 and the text "zeta qq".
        const int caret = int(marked.indexOf('|'));
        marked.remove(caret, 1);
        CPlovView& v = m_view.Open(marked, SyntaxIndex(), 12);
        m_pView = &v;
        v.move(100, 100);
        v.SetSelection(caret, caret);
        QApplication::processEvents();
        return v;
    }

    // Gives null when no popup stays open: a single candidate was inserted, nothing matched, or
    // the member file was faulty.
    CCompletePopup* Complete() {
        m_pView->OnCmdMsg(ID_EDIT_COMPLETEWORD);
        QApplication::processEvents();
        return m_pView->CompletePopup();
    }

    QListWidget* List(CCompletePopup* p) { return p->List(); }
    // Keeps the order of the rows, so comparing with a list checks the sorting as well.
    QStringList Shown(CCompletePopup* p) {
        QStringList out;
        for (int i = 0; i < p->List()->count(); ++i)
            out << p->List()->item(i)->text();
        return out;
    }
    QByteArray Text() { return DocText(*m_view.m_pDoc); }
    void Key(QWidget* w, Qt::Key key) {
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    // Closed and deleted.
    void ExpectClosed() {
        // processEvents does not carry out a deleteLater called at this level, so the deferred
        // deletes are sent by hand before the pointer is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_pView->CompletePopup());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        // Has to be set before the first completion, so that the member file comes from the
        // temporary folder and not from the user's own data.
        qputenv("ZANDREL_DATA_HOME", m_data.path().toUtf8());
    }

    // Written anew for each test, because the tests of faulty files overwrite it.
    void init() { WriteMembers(kMembers); }

    void cleanup() {
        m_view.Close();
        m_fault.Close();
        m_pView = nullptr;
        // The function set by a test may hold references to that test's locals, so it must not
        // outlive the test. cleanup also runs after a failed check.
        CPlovView::s_fnOpenFileView = nullptr;
    }

    void oneCandidateIsInsertedAtOnceAsOneUndoStep() {
        CPlovView& v = Open("alphabet = 1;\nx = alp|;");
        QVERIFY(!Complete());
        QCOMPARE(Text(), QByteArray("alphabet = 1;\nx = alphabet;"));
        // The second line begins at 14, the word at 18, and "alphabet" has 8 letters: 18 + 8 = 26.
        QCOMPARE(v.m_nCaret, 26);
        QVERIFY(!v.HasSelection());
        QVERIFY(v.OnCmdMsg(ID_EDIT_UNDO));
        QCOMPARE(Text(), QByteArray("alphabet = 1;\nx = alp;"));
    }

    void nothingToOfferLeavesThePrefixSelected() {
        // The prefix "qq" is itself a word of the text, at 5 to 7, but is not offered as its own
        // completion.
        CPlovView& v = Open("zeta qq|");
        QVERIFY(!Complete());
        QCOMPARE(Text(), QByteArray("zeta qq"));
        QCOMPARE(v.SelStart(), 5);
        QCOMPARE(v.SelEnd(), 7);
    }

    void severalAreShownSortedWithTheirPictures() {
        CPlovView& v = Open("counter count Count cost recount\nwhile (co|");
        CCompletePopup* p = Complete();
        QVERIFY(p);
        QVERIFY(p->isVisible());
        // words, and the keyword "const" of the syntax; "count" beside "counter"
        QCOMPARE(Shown(p), (QStringList{"const", "cost", "count", "counter"}));
        // This role holds the kind of picture: 2 for a keyword, 0 for a word of the text, and 1
        // for a member, as the member test checks.
        QCOMPARE(List(p)->item(0)->data(Qt::UserRole + 1).toInt(), 2);
        QCOMPARE(List(p)->item(1)->data(Qt::UserRole + 1).toInt(), 0);
        QCOMPARE(List(p)->currentRow(), 0);
        QVERIFY(List(p)->hasFocus());
        // the prefix is selected, the popup lies below the caret's line
        QCOMPARE(v.SelStart(), 40);
        QCOMPARE(v.SelEnd(), 42);
        // The caret is in the second line, whose top is one line height down; the line height
        // added below gives its bottom edge. PosToX does not allow for scrolling, so that is taken
        // off.
        const QPoint caret =
            v.mapToGlobal(QPoint(v.PosToX(v.m_nCaret) - v.m_nScrollX, v.LineHeight()));
        QCOMPARE(p->pos(), caret + QPoint(0, v.LineHeight()));
        QCOMPARE(p->width(), 162);
        QVERIFY(p->grab().save("/tmp/zandrel-complete-words.png"));
        // the same at four times the size, to look at the pictures
        QPixmap big(p->size() * 4);
        big.fill(Qt::white);
        {
            // The painter must be gone before the pixmap is saved, hence the inner block.
            QPainter painter(&big);
            painter.scale(4, 4);
            p->render(&painter);
        }
        QVERIFY(big.save("/tmp/zandrel-complete-words-x4.png"));
    }

    void enterSpaceAndDoubleClickInsertTheSelectedItem() {
        const QByteArray start = "counter count\nx = co|";
        for (int way = 0; way < 3; ++way) {
            CPlovView& v = Open(start);
            CCompletePopup* p = Complete();
            QVERIFY(p);
            QCOMPARE(Shown(p), (QStringList{"const", "count", "counter"}));
            QListWidget* list = List(p);
            // Moves from "const" to "count", so that what is inserted is the selected item and not
            // merely the first.
            Key(list, Qt::Key_Down);
            if (way == 0)
                Key(list, Qt::Key_Return);
            else if (way == 1)
                Key(list, Qt::Key_Space);
            else {
                // a double-click is a press and release followed by the second press
                const QPoint at = list->visualItemRect(list->item(1)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            }
            QApplication::processEvents();
            QCOMPARE(Text(), QByteArray("counter count\nx = count"));
            QCOMPARE(v.m_nCaret, 23);
            QVERIFY(!v.HasSelection());
            ExpectClosed();
            QVERIFY(v.OnCmdMsg(ID_EDIT_UNDO));
            QCOMPARE(Text(), QByteArray("counter count\nx = co"));
        }
    }

    void escapeLeavesThePrefixUnchangedAndUnselected() {
        CPlovView& v = Open("counter count\nx = co|;");
        CCompletePopup* p = Complete();
        QVERIFY(p);
        // A selection is made first, to show that Escape drops it instead of inserting it.
        Key(List(p), Qt::Key_Down);
        Key(List(p), Qt::Key_Escape);
        ExpectClosed();
        QCOMPARE(Text(), QByteArray("counter count\nx = co;"));
        QCOMPARE(v.m_nCaret, 20);
        QVERIFY(!v.HasSelection());
    }

    void membersWithTheirTipThatFollowsTheSelection() {
        CPlovView& v = Open("int n;\nn = file.|");
        CCompletePopup* p = Complete();
        QVERIFY(p);
        // Nothing is typed after the dot, so every member is offered, sorted and not in the file's
        // order, without words or keywords among them.
        QCOMPARE(Shown(p), (QStringList{"Close", "Flush", "Open"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(List(p)->item(i)->data(Qt::UserRole + 1).toInt(), 1);
        CTipWnd* tip = p->Tip();
        QVERIFY(!tip->isVisible()); // Close has no description
        Key(List(p), Qt::Key_Down);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->Text(), QString("writes what is buffered"));
        QCOMPARE(tip->x(), p->x() + p->width());
        const int y1 = tip->y();
        // The tip's top is level with the selected row, here the second, in screen coordinates.
        QCOMPARE(y1, List(p)
                         ->viewport()
                         ->mapToGlobal(List(p)->visualItemRect(List(p)->item(1)).topLeft())
                         .y());
        QCOMPARE(tip->size(), tip->TextExtent());
        QVERIFY(List(p)->hasFocus()); // the tip took no focus
        Key(List(p), Qt::Key_Down);
        QCOMPARE(tip->Text(), QString("opens the file for reading"));
        QVERIFY(tip->y() > y1);
        // a picture of the popup with its tip, as a person sees them
        QPixmap shot(p->width() + tip->width() + 10, p->height() + 10);
        shot.fill(Qt::white);
        p->render(&shot);
        // Drawn at the tip's true offset from the popup, whose right edge it touches.
        tip->render(&shot, QPoint(p->width(), tip->y() - p->y()));
        QVERIFY(shot.save("/tmp/zandrel-complete-tip.png"));
        Key(List(p), Qt::Key_Up);
        QCOMPARE(tip->Text(), QString("writes what is buffered"));
        Key(List(p), Qt::Key_Up);
        // Back on Close, which has no description, the tip must go away and not keep the last
        // text.
        QVERIFY(!tip->isVisible());
        Key(List(p), Qt::Key_Return);
        QCOMPARE(Text(), QByteArray("int n;\nn = file.Close"));
        QVERIFY(!v.HasSelection());
    }

    void losingTheFocusClosesThePopup() {
        CPlovView& v = Open("counter count\nx = co|");
        CCompletePopup* p = Complete();
        QVERIFY(p);
        QWidget other;
        other.show();
        other.activateWindow();
        other.setFocus();
        QApplication::processEvents();
        ExpectClosed();
        QCOMPARE(Text(), QByteArray("counter count\nx = co"));
        Q_UNUSED(v);
    }

    void aFaultyMemberFileIsOpenedAtItsLine() {
        // The fourth line lacks its closing slash. The lines before it are well formed, so the
        // place reported must be index 3, counted from 0.
        WriteMembers("# members\n\n/[a-z]+\\.$/ JustBefore x\n/unclosed JustBefore y\n!x\nm\n");
        QString opened;
        // Stands in for the program's way of opening a file: it notes the path and shows the file
        // in the second fixture, where the top line and caret can be checked.
        CPlovView::s_fnOpenFileView = [&](const QString& path) -> CView* {
            opened = path;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return nullptr;
            return &m_fault.Open(f.readAll(), 0, 2);
        };
        CMessageBoxRecorder boxes(ZID_OK);
        // Two words would match "file", so without the fault a popup would open.
        CPlovView& v = Open("file_a file_b\nfile|");
        QVERIFY(!Complete());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, QString("The closing '/' of /regExp/ is missing"));
        QCOMPARE(boxes.Last().m_strCaption, QString("Parse Error"));
        QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONERROR);
        QCOMPARE(opened, m_data.path() + "/" + kSyntaxName + ".mbr");
        QVERIFY(m_fault.m_pView);
        QCOMPARE(m_fault.m_pView->m_nTopLine, 3);
        QCOMPARE(m_fault.m_pView->m_nCaret,
                 int(QByteArray("# members\n\n/[a-z]+\\.$/ JustBefore x\n").size()));
        // the prefix stays selected, nothing was inserted
        QCOMPARE(Text(), QByteArray("file_a file_b\nfile"));
        QCOMPARE(v.SelStart(), 14);
        QCOMPARE(v.SelEnd(), 18);
    }

    void aBadPatternIsReportedByTheEngine() {
        // The slashes are paired, so the line itself parses; it is the unclosed "[" that the
        // regular expression engine rejects, which gives another caption than a parse error.
        WriteMembers("/a[/ JustBefore x\n");
        // No view comes back here, and the command has to cope with that null.
        CPlovView::s_fnOpenFileView = [](const QString&) -> CView* { return nullptr; };
        CMessageBoxRecorder boxes(ZID_OK);
        Open("alpha alpine\nal|");
        QVERIFY(!Complete());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strCaption, QString("RegExp error:"));
        QCOMPARE(Text(), QByteArray("alpha alpine\nal"));
    }
};

QTEST_MAIN(CompletePopupTest)
#include "CompletePopupTest.moc"
