// The search of a text window driven as a person does: the Find, Replace and Go To dialogs
// with keys and mouse clicks, their ">" menus, incremental search, bookmarks, and what the
// window shows afterwards (selection, text, status text, message boxes).
#include "framework/Beep.h"
#include "framework/EditCombo.h"
#include "framework/GotoDlg.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include "TypeChars.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Finds a control by its Qt object name, which in these dialogs is mostly a number kept as text,
// such as "1061". The search goes through nested children too. W narrows the match to one widget
// class, so a control with the right name but another class also gives null and a warning.
template <class W = QWidget> W* Child(QWidget* pDialog, const QString& name) {
    W* p = pDialog->findChild<W*>(name);
    if (!p)
        qWarning() << "no control" << name;
    return p;
}

// Compares the whole label with its "&", so callers write "&Find Next" and not "Find Next". The
// first button with that label wins, and null comes back when there is none.
QPushButton* Button(QWidget* pDialog, const QString& text) {
    for (QPushButton* p : pDialog->findChildren<QPushButton*>())
        if (p->text() == text)
            return p;
    qWarning() << "no button" << text;
    return nullptr;
}

// Runs fn on the modal dialog once it is open.
void OnDialog(std::function<void(QWidget*)> fn) {
    // A modal dialog runs its own event loop inside the command that opens it. The zero timer
    // fires in that loop, so OnDialog must be called before the command. fn has to end with
    // something that closes the dialog, because the command returns only then. That wait also lets
    // fn capture locals of the test by reference.
    QTimer::singleShot(0, [fn] {
        QWidget* pDialog = QApplication::activeModalWidget();
        QVERIFY(pDialog);
        fn(pDialog);
    });
}

// Once a menu is open, picks its item nItem by keys (0: Escape).
void OnMenu(int nItem) {
    // Works like OnDialog, one level deeper: queue it before the click that opens the menu, since
    // the open menu holds up that click until it closes.
    QTimer::singleShot(0, [nItem] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(pMenu);
        // Items are known by the number in their data, not by label or place. As 0 means Escape
        // here, an item whose data is 0 can't be picked this way.
        for (QAction* a : pMenu->actions())
            if (nItem && a->data().toInt() == nItem)
                pMenu->setActiveAction(a);
        QTest::keyClick(pMenu, nItem ? Qt::Key_Return : Qt::Key_Escape);
    });
}

// The find text is an editable combo box, so the keys go to the line edit inside it.
void TypeFind(QWidget* pDialog, const QString& text) {
    RetypeField(Child<CEditCombo>(pDialog, "1061")->lineEdit(), text);
}

// A null p is recorded as a test failure and only Click returns early; the caller carries on with
// its next step.
void Click(QWidget* p) {
    QVERIFY(p);
    QTest::mouseClick(p, Qt::LeftButton);
}

} // namespace

// Each test opens its own document and view, while the search history and the status callback are
// set up once and serve the whole run. A test may therefore count on what it added to the history
// last, but not on the history being empty.
class PlovViewFindTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CPlovDoc> m_pDoc;
    // Declared after the document so that it is destroyed first: the view works on the document
    // and must not outlive it.
    std::unique_ptr<CPlovView> m_pView;
    CHistoryList m_history;
    QStringList m_status;

    // Replaces the current document and view, so a test may call it again for a second text.
    // References to the earlier view or document are dead after that.
    CPlovView& Open(const QByteArray& text, int rows = 20) {
        return OpenDocView(m_pDoc, m_pView, text, 0, rows);
    }
    // Demands that the view handles the command. For a command that opens a modal dialog, this
    // returns only once the dialog has closed, so checks placed after it see the final state.
    void Command(int nID) { QVERIFY(m_pView->OnCmdMsg(nID)); }
    QByteArray Text() { return DocText(*m_pDoc); }
    std::pair<int, int> Sel() const { return {m_pView->SelStart(), m_pView->SelEnd()}; }
    // Setting anchor and caret to the same position drops the selection, and the next search
    // starts from there. The fields are written directly, so UpdateCaret has to bring the view in
    // line with them.
    void Caret(int pos) {
        m_pView->m_nAnchor = m_pView->m_nCaret = pos;
        m_pView->UpdateCaret(true);
    }
    // The Find dialog: types text, ticks the named boxes, presses the button.
    void Find(const QString& text, const QString& button, const QStringList& ticks = {}) {
        // Captures copies, as the lambda runs later from the timer. The button must be one that
        // closes the dialog in the case at hand; a test where the dialog stays open writes its own
        // OnDialog and clicks Cancel.
        OnDialog([=](QWidget* d) {
            TypeFind(d, text);
            for (const QString& t : ticks)
                Click(Child(d, t));
            Click(Button(d, button));
        });
        Command(ID_EDIT_FIND);
    }

private slots:
    void initTestCase() {
        m_history.Load("Search", "Find");
        CPlovView::s_pSearchHistory = &m_history;
        // Alerts are recorded with a leading "!" and also beep, so a test can tell them from plain
        // status text and check the sound through CBeepCounter.
        CPlovView::s_fnStatusMessage = [this](const QString& text, bool bAlert) {
            m_status << (bAlert ? "!" : "") + text;
            if (bAlert)
                ZBeep();
        };
    }
    // Qt runs this before each test and each data row, so m_status.last() always speaks of the
    // current one.
    void init() { m_status.clear(); }
    // The view goes first because it still points to the document.
    void cleanup() {
        m_pView.reset();
        m_pDoc.reset();
    }

    // In "aaaa\nxaax" the text "aa" starts at 0, 1, 2 and 6, which makes 4 only if the search
    // moves on by one character after a match and not by its length. The caret at 7 with upward
    // search would leave out the match at 6 if counting began at the caret.
    void countAllCountsOverlappingMatchesWhateverTheDirection() {
        Open("aaaa\nxaax");
        CMessageBoxRecorder boxes;
        Caret(7);
        Find("aa", "&Count All", {"1066"}); // "&Up" chosen
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, "4 occurance found.");
        QCOMPARE(boxes.Last().m_strCaption, "Find");
        QCOMPARE(Sel(), std::make_pair(6, 8)); // the last match stays selected
        QCOMPARE(m_history.GetEntries().front(), "aa");
    }

    void findNextFromTheDialogAndNoMoreMatches() {
        Open("one two one two");
        CBeepCounter beeps;
        Find("two", "&Find Next");
        QCOMPARE(Sel(), std::make_pair(4, 7));
        // No box is ticked here, so the 1 stands for searching downwards alone; wordAtTheCaret
        // sees 0 after a search backwards.
        QCOMPARE(m_pView->m_nFindFlags, 1);
        // The failed search must leave the earlier selection as it was, and it reports through the
        // status text, not through a message box.
        Find("TWO", "&Find Next", {"1064"}); // match case: nothing after the caret
        QCOMPARE(Sel(), std::make_pair(4, 7));
        QCOMPARE(m_status.last(), "!No more occurances found");
        QCOMPARE(beeps.Count(), 1);
        // Whole words: not inside a longer word or next to an underscore.
        Open("_two twos two");
        // "_two" at 1 and the "two" of "twos" at 5 are both passed over, which leaves 10.
        Find("two", "&Find Next", {"1065"});
        QCOMPARE(Sel(), std::make_pair(10, 13));
    }

    // The C++ literals double each backslash: "\\t" is typed as \t and "\\\\n" as \\n. In the
    // document the tab is at 1, the backslash and n at 4 and 5, and the line feed at 8.
    void escapesOfTheFindText() {
        Open("a\tb \\n c\nd");
        Find("\\t", "&Find Next");
        QCOMPARE(Sel(), std::make_pair(1, 2)); // a tab
        Caret(0);
        Find("\\\\n", "&Find Next"); // the two characters of a C string
        QCOMPARE(Sel(), std::make_pair(4, 6));
        // Starts after the selection 4 to 6. The typed \n now means a line feed, so it finds 8.
        Find("\\n", "&Find Next");
        QCOMPARE(Sel(), std::make_pair(8, 9)); // the line feed
    }

    // One typed character is enough to switch the buttons from disabled to enabled, so they have
    // to follow every edit of the field and not just its first state.
    void actionButtonsNeedAText() {
        Open("abc");
        OnDialog([](QWidget* d) {
            TypeFind(d, "");
            for (const char* b : {"&Find Next", "&Count All", "&Mark All"})
                QVERIFY(!Button(d, b)->isEnabled());
            QTest::keyClicks(Child<CEditCombo>(d, "1061")->lineEdit(), "b");
            for (const char* b : {"&Find Next", "&Count All", "&Mark All"})
                QVERIFY(Button(d, b)->isEnabled());
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_FIND);
        QCOMPARE(Sel(), std::make_pair(0, 0));
    }

    // "(a" has an unclosed group, so it fails as a pattern once box 1068 is ticked, although it
    // would be found as plain text. The results are kept in locals and checked after the dialog
    // has closed.
    void aBadPatternKeepsTheDialogOpen() {
        Open("(a)");
        CMessageBoxRecorder boxes;
        bool bStillOpen = false, bFocusBack = false;
        OnDialog([&](QWidget* d) {
            TypeFind(d, "(a");
            Click(Child(d, "1068"));
            Click(Button(d, "&Find Next"));
            bStillOpen = d->isVisible();
            // Either widget may report the focus, as the combo box and its inner line edit act as
            // one field.
            bFocusBack = d->focusWidget() == Child<CEditCombo>(d, "1061") ||
                         d->focusWidget() == Child<CEditCombo>(d, "1061")->lineEdit();
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_FIND);
        QVERIFY(bStillOpen);
        QVERIFY(bFocusBack);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strCaption, "RegExp error:");
        QCOMPARE(Sel(), std::make_pair(0, 0));
    }

    // The cursor is put between "a" and "c", and each menu piece goes in at the cursor and leaves
    // it behind the new text: "ac" becomes "a\n" and "c", then "a\n.c".
    void menuPiecesTickRegularExpressions() {
        Open("a.c abc");
        QString text;
        bool bRegExp = true, bAfterNewLine = true;
        OnDialog([&](QWidget* d) {
            TypeFind(d, "ac");
            auto* pEdit = Child<CEditCombo>(d, "1061")->lineEdit();
            QTest::keyClick(pEdit, Qt::Key_Left);
            OnMenu(8); // "New Line" does not switch the option on
            Click(Child(d, "1078"));
            bAfterNewLine = Child<QCheckBox>(d, "1068")->isChecked();
            OnMenu(3); // "Any character" does
            Click(Child(d, "1078"));
            bRegExp = Child<QCheckBox>(d, "1068")->isChecked();
            OnMenu(0); // Escape changes nothing
            Click(Child(d, "1078"));
            text = Child<CEditCombo>(d, "1061")->currentText();
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_FIND);
        QVERIFY(!bAfterNewLine);
        QVERIFY(bRegExp);
        QCOMPARE(text, "a\\n.c");
    }

    // A new bookmark sits at the end of the first match in its line: 3 for the match 0 to 3, and
    // 32 for 29 to 32. The second "foo" of the first line adds none. The list is in order of
    // creation, so the older bookmark at 16 comes first.
    void markAllSetsOneBookmarkPerLine() {
        Open("foo = foo;\nbar\nfoo\nnothing\n  foo();\n");
        // Line 2 already has a bookmark: it stays as it was.
        Caret(16);
        Command(ID_BOOKMARK_TOGGLE);
        Find("foo", "&Mark All");
        const auto& marks = m_pDoc->Core().m_bookmarks;
        QCOMPARE(int(marks.size()), 3);
        QCOMPARE(marks[0].nPos, 16);
        QCOMPARE(marks[1].nPos, 3);
        QCOMPARE(marks[2].nPos, 32);
        QCOMPARE(Text(), QByteArray("foo = foo;\nbar\nfoo\nnothing\n  foo();\n"));
        QCOMPARE(Sel(), std::make_pair(29, 32));
        QVERIFY(m_pView->grab().save("/tmp/zandrel-markall.png"));
    }

    // Replace works in two steps: without a selected match it only selects the next one, and with
    // one it replaces it and selects nothing further.
    void replaceTwiceThenReplaceAll() {
        Open("a b a b a");
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            TypeFind(d, "a");
            QTest::keyClicks(Child(d, "1060"), "xy");
            Click(Button(d, "&Replace")); // no match yet: finds the first
            QCOMPARE(Sel(), std::make_pair(0, 1));
            Click(Button(d, "&Replace")); // replaces it
            QCOMPARE(Text(), QByteArray("xy b a b a"));
            Click(Button(d, "&Replace")); // selects the next, inserts nothing
            QCOMPARE(Text(), QByteArray("xy b a b a"));
            QCOMPARE(Sel(), std::make_pair(5, 6));
            // Replace All goes on after the selected match at 5 to 6 and does not wrap round, so
            // that "a" stays and only the last one changes.
            Click(Button(d, "Replace &All"));
            QCOMPARE(Text(), QByteArray("xy b a b xy"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, "No more occurences have been found.");
        // Each single replacement is its own undo step; Replace All is one.
        CTextSelection sel;
        // One undo takes back the Replace All and leaves the earlier single replacement, "xy", in
        // place.
        QVERIFY(m_pDoc->Core().Undo(sel));
        QCOMPARE(Text(), QByteArray("xy b a b a"));
    }

    // The first two rows put the searched text into the replacement. The search must resume behind
    // the inserted text, or it would find its own output without end.
    void replaceAllCases_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("regExp");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("grows a word, ends") << QByteArray("a ab a") << "a"
                                            << "aa" << false << QByteArray("aa aab aa");
        QTest::newRow("whole word grows") << QByteArray("a ab a") << "a"
                                          << "aaa" << false << QByteArray("aaa aaab aaa");
        // For "a*" on "bab": an empty match at 0, the "a" at 1, and an empty match at 2 right
        // behind it. The end of the text gives no further match, so three X are inserted.
        QTest::newRow("empty matches") << QByteArray("bab") << "a*"
                                       << "X" << true << QByteArray("XbXXb");
        // \1 and \2 are the first and second group, so "k=v" comes out as "v=k".
        QTest::newRow("tagged") << QByteArray("k=v; x=y;") << "(\\w+)=(\\w+)"
                                << "\\2=\\1" << true << QByteArray("v=k; y=x;");
        // Unlike in the Find dialog, \t here matches the typed backslash and "t"; the real tab
        // before "c" stays.
        QTest::newRow("\\t as typed") << QByteArray("a\\tb\tc") << "\\t"
                                      << "T" << false << QByteArray("aTb\tc");
        QTest::newRow("empty replacement") << QByteArray("xaxbx") << "x"
                                           << "" << false << QByteArray("ab");
    }
    // Runs once for each row above. Replace All leaves the dialog open, so Cancel is needed to let
    // the command return, and each row must end with exactly one message box.
    void replaceAllCases() {
        QFETCH(QByteArray, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(bool, regExp);
        Open(text);
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            TypeFind(d, what);
            QTest::keyClicks(Child(d, "1060"), with);
            if (regExp)
                Click(Child(d, "1068"));
            Click(Button(d, "Replace &All"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QTEST(Text(), "result");
        QCOMPARE(boxes.Count(), 1);
    }

    // "account_key" is 4 bytes longer than "user_id". The bookmark at 12 moves by 4 to 16. The one
    // at 16 lies inside a match that started at 14, so it falls back to the start of the
    // replacement, 18. The caret ends at 18 + 11 = 29.
    void replaceAllKeepsTheBookmarks() {
        Open("user_id a\nfoo\nuser_id b\n");
        Caret(12);
        Command(ID_BOOKMARK_TOGGLE); // inside "foo"
        Caret(16);
        Command(ID_BOOKMARK_TOGGLE); // inside the second match
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            TypeFind(d, "user_id");
            QTest::keyClicks(Child(d, "1060"), "account_key");
            Click(Button(d, "Replace &All"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QCOMPARE(Text(), QByteArray("account_key a\nfoo\naccount_key b\n"));
        const auto& marks = m_pDoc->Core().m_bookmarks;
        QCOMPARE(int(marks.size()), 2);
        QCOMPARE(marks[0].nPos, 16);     // the same byte of "foo"
        QCOMPARE(marks[1].nPos, 18);     // the start of the match's replacement
        QCOMPARE(m_pView->m_nCaret, 29); // after the last replacement
    }

    // The selection 2 to 7 holds three x. After two replacements the third has moved from 6 to 8,
    // past the old end, so the end of the range has to grow with the text for it to be replaced.
    void replaceAllInASelection() {
        Open("x x x x x");
        m_pView->SetSelection(2, 7);
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            QVERIFY(Child<QRadioButton>(d, "1081")->isChecked());
            TypeFind(d, "x");
            QTest::keyClicks(Child(d, "1060"), "yy");
            Click(Button(d, "Replace &All"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QCOMPARE(Text(), QByteArray("x yy yy yy x"));
        Caret(0);
        // Without a selection the choice for it is disabled and the other one is preselected.
        OnDialog([&](QWidget* d) {
            QVERIFY(!Child<QRadioButton>(d, "1081")->isEnabled());
            QVERIFY(Child<QRadioButton>(d, "1082")->isChecked());
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
    }

    // The expected text comes from QByteArray::replace, independent of the view's search. One undo
    // must take back all 3000 replacements and also restore the unmodified state; redo and a
    // second undo show that the step can be run both ways repeatedly.
    void largeReplaceAllIsOneUndo() {
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "int user_id = " + QByteArray::number(i) + ";\n";
        Open(text);
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            TypeFind(d, "user_id");
            QTest::keyClicks(Child(d, "1060"), "account_key");
            Click(Button(d, "Replace &All"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QByteArray replaced = text;
        replaced.replace("user_id", "account_key");
        QCOMPARE(Text(), replaced);
        QVERIFY(m_pDoc->IsModified());
        Command(ID_EDIT_UNDO);
        QCOMPARE(Text(), text);
        QVERIFY(!m_pDoc->IsModified());
        Command(ID_EDIT_REDO);
        QCOMPARE(Text(), replaced);
        Command(ID_EDIT_UNDO);
        QCOMPARE(Text(), text);
    }

    void replaceMenuInsertsTaggedExpressions() {
        Open("ab");
        QString with;
        OnDialog([&](QWidget* d) {
            auto* pWith = Child<QLineEdit>(d, "1060");
            QTest::keyClicks(pWith, "<>");
            // Left drops this selection and leaves the cursor before ">"; Shift+Right then selects
            // ">" again by keys. The first menu piece replaces it, and the second goes in behind
            // the first.
            pWith->setSelection(1, 1);
            QTest::keyClick(pWith, Qt::Key_Left);
            QTest::keyClick(pWith, Qt::Key_Right, Qt::ShiftModifier);
            OnMenu(1);
            Click(Child(d, "1003"));
            // Item 10 inserts \0, since its number could not be 0 here: OnMenu takes 0 as Escape.
            OnMenu(10);
            Click(Child(d, "1003"));
            with = pWith->text();
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        QCOMPARE(with, "<\\1\\0");
    }

    // Lines start at 0, 3, 6 and, after the last line feed, 9. Numbers below 1 go to the first
    // line and numbers too large to the last, empty one. In " 3x" the blank and the trailing
    // letter are ignored.
    void goToLine() {
        Open("l1\nl2\nl3\n");
        m_pView->SetSelection(0, 4);
        const struct {
            const char* text;
            int caret;
        } cases[] = {{"2", 3}, {"0", 0}, {"-5", 0}, {"99999", 9}, {" 3x", 6}};
        for (const auto& c : cases) {
            OnDialog([&](QWidget* d) {
                auto* pEdit = Child<QLineEdit>(d, "GotoEdit");
                pEdit->selectAll();
                QTest::keyClicks(pEdit, c.text);
                QTest::keyClick(pEdit, Qt::Key_Return);
            });
            Command(ID_EDIT_GOTO);
            QCOMPARE(m_pView->m_nCaret, c.caret);
            // Matters most in the first case, which starts with 0 to 4 selected: going to a line
            // drops the selection.
            QVERIFY(!m_pView->HasSelection());
        }
        // A text that does not parse keeps the dialog open; the last good text is offered.
        bool bOpen = false;
        QString offered;
        OnDialog([&](QWidget* d) {
            auto* pEdit = Child<QLineEdit>(d, "GotoEdit");
            offered = pEdit->text();
            QVERIFY(d->findChildren<QRadioButton*>().isEmpty()); // no "Hex." and "Dec."
            pEdit->selectAll();
            QTest::keyClicks(pEdit, "abc");
            QTest::keyClick(pEdit, Qt::Key_Return);
            bOpen = d->isVisible();
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_GOTO);
        QVERIFY(bOpen);
        QCOMPARE(offered, " 3x");
        QCOMPARE(m_pView->m_nCaret, 6);
    }

    void goToPositionMode() {
        // The choice between hex and decimal is static and would carry over into other tests, so
        // it is saved here and put back at the end.
        const bool bWas = CGotoDlg::s_bHex;
        CGotoDlg::s_bHex = false;
        {
            CGotoDlg dlg(CGotoDlg::PositionMode, QString());
            // Shown without a nested event loop, so the keys can be sent directly and OnDialog is
            // not needed.
            dlg.show();
            auto* pHex = dlg.findChild<QRadioButton*>();
            QVERIFY(pHex && pHex->text() == "Hex.");
            QVERIFY(!pHex->isChecked());
            Click(pHex);
            QVERIFY(CGotoDlg::s_bHex); // the shared choice follows the click
            // "1f" is a number only in hex: 1 * 16 + 15 = 31.
            QTest::keyClicks(dlg.findChild<QLineEdit*>(), "1f");
            QTest::keyClick(dlg.findChild<QLineEdit*>(), Qt::Key_Return);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.Value(), 31);
        }
        // A new dialog starts with the choice left by the one before.
        CGotoDlg again(CGotoDlg::PositionMode, QString());
        QVERIFY(again.findChild<QRadioButton*>()->isChecked());
        int n = 0;
        QVERIFY(CGotoDlg::Parse("0x10", true, n) && n == 16);
        QVERIFY(CGotoDlg::Parse("-12", false, n) && n == -12);
        QVERIFY(!CGotoDlg::Parse("x1", false, n));
        CGotoDlg::s_bHex = bWas;
    }

    // Each key extends the search text and searches again from the current match: "fo" matches at
    // 0, and "b" no longer fits there, so the match moves to "fob" at 4. A key that finds nothing
    // beeps and leaves the selection alone.
    void incrementalSearchGrowsInPlace() {
        CPlovView& v = Open("foo fob foobar\nnext");
        CBeepCounter beeps;
        Command(ID_EDIT_INCSEARCH);
        QVERIFY(v.m_bIncSearch);
        // Starting the mode puts an empty entry at the front of the history.
        QCOMPARE(m_history.GetEntries().front(), "");
        QCOMPARE(m_status.last(), "Incremental search: ");
        QTest::keyClicks(&v, "fo");
        QCOMPARE(Sel(), std::make_pair(0, 2));
        QTest::keyClicks(&v, "b");
        QCOMPARE(Sel(), std::make_pair(4, 7)); // moved on to the next match
        QCOMPARE(m_status.last(), "Incremental search: fob");
        QTest::keyClicks(&v, "z");
        QCOMPARE(Sel(), std::make_pair(4, 7));
        QCOMPARE(beeps.Count(), 1);
        QCOMPARE(Text(), QByteArray("foo fob foobar\nnext")); // nothing typed into the text
        QTest::keyClick(&v, Qt::Key_Right);                   // a moving key ends it
        QVERIFY(!v.m_bIncSearch);
        // Right moved the caret from 7 to 8 and did not merely drop the selection, so the Q lands
        // in front of "foobar".
        QTest::keyClicks(&v, "Q");
        QCOMPARE(Text(), QByteArray("foo fob Qfoobar\nnext"));
    }

    // The word around the caret becomes the search text, even from its middle. Going backwards
    // from 21, the word's own start at 19 must not count as a match, so the result is the one at
    // 11.
    void wordAtTheCaret() {
        Open("alpha beta alpha_x alpha");
        Caret(2);
        Command(ID_EDIT_FINDWORDNEXT);
        QCOMPARE(Sel(), std::make_pair(11, 16)); // a plain search: inside alpha_x too
        QCOMPARE(m_history.GetEntries().front(), "alpha");
        QCOMPARE(m_pView->m_nFindFlags, 1);
        Caret(21);
        Command(ID_EDIT_FINDWORDPREV);
        QCOMPARE(Sel(), std::make_pair(11, 16));
        QCOMPARE(m_pView->m_nFindFlags, 0);
        Caret(5); // a blank: that byte alone
        Command(ID_EDIT_FINDWORDNEXT);
        QCOMPARE(Sel(), std::make_pair(10, 11));
        QCOMPARE(m_history.GetEntries().front(), " ");
    }

    // A UTF-8 document is searched for the typed text's UTF-8 bytes, a Windows-1252 one for
    // its code-page bytes; ignoring case folds A-Z only, so É is not é.
    void findTypedCharactersInTheDocumentsEncoding_data() {
        // from and to are byte positions, not characters. In the UTF-8 text "CAFÉ" starts at 7,
        // "café" at 13, the two CJK characters at 19 and 22, "Café" at 26 and the last character,
        // of four bytes, at 32.
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("box");
        const QByteArray u = "na\xc3\xafve CAF\xc3\x89 caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac "
                             "Caf\xc3\xa9 \xf0\x9d\x84\x9e";
        const QString cafe = QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("accent") << true << u << cafe << "&Find Next" << QStringList() << 13 << 18
                                << "";
        QTest::newRow("CJK") << true << u << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")
                             << "&Find Next" << QStringList() << 19 << 25 << "";
        QTest::newRow("past U+FFFF") << true << u << QString::fromUtf8("\xf0\x9d\x84\x9e")
                                     << "&Find Next" << QStringList() << 32 << 36 << "";
        // "café" and "Café" count, but "CAFÉ" does not, as the bytes of É and é differ. The last
        // match, 26 to 31, stays selected.
        QTest::newRow("ASCII folded only") << true << u << cafe << "&Count All" << QStringList()
                                           << 26 << 31 << "2 occurance found.";
        QTest::newRow("match case") << true << u << cafe << "&Count All" << QStringList{"1064"}
                                    << 13 << 18 << "1 occurance found.";
        // The pattern engine takes bytes: "." is the first byte of the é.
        QTest::newRow("dot is a byte")
            << true << u << "caf."
            << "&Find Next" << QStringList{"1068", "1064"} << 13 << 17 << "";
        QTest::newRow("pattern of CJK")
            << true << u << QString::fromUtf8("\xe6\x97\xa5+\xe6\x9c\xac") << "&Find Next"
            << QStringList{"1068"} << 19 << 25 << "";
        QTest::newRow("Windows-1252") << false << QByteArray("na\xefve caf\xe9") << cafe
                                      << "&Find Next" << QStringList() << 6 << 10 << "";
        // The character has no Windows-1252 code and turns into "?", which is then found at 1.
        QTest::newRow("Windows-1252 lacks it")
            << false << QByteArray("a?b") << QString::fromUtf8("\xe6\x97\xa5") << "&Find Next"
            << QStringList() << 1 << 2 << "";
    }
    void findTypedCharactersInTheDocumentsEncoding() {
        QFETCH(bool, utf8);
        QFETCH(QByteArray, text);
        QFETCH(QString, what);
        QFETCH(QString, button);
        QFETCH(QStringList, ticks);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, box);
        Open(text);
        // Set after the text is open and before the dialog, as the encoding decides into which
        // bytes the typed characters are turned.
        m_pDoc->Core().SetEncoding(utf8 ? ETextEncoding::Utf8 : ETextEncoding::Windows1252);
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            // Empties the field first, as it may be filled from the history; TypeChars then enters
            // the characters one by one.
            TypeFind(d, "");
            TypeChars(Child<CEditCombo>(d, "1061")->lineEdit(), what);
            QCOMPARE(Child<CEditCombo>(d, "1061")->currentText(), what);
            for (const QString& t : ticks)
                Click(Child(d, t));
            Click(Button(d, button));
        });
        Command(ID_EDIT_FIND);
        QCOMPARE(Sel(), std::make_pair(from, to));
        QCOMPARE(boxes.Count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(boxes.Last().m_strText, box);
        // The history keeps the characters as typed and not the bytes searched for, whatever the
        // encoding.
        QCOMPARE(m_history.GetEntries().front(), what);
    }

    // The history holds characters: F3 finds the next, and the text goes into the next
    // dialog as typed; Replace inserts the UTF-8 of its text.
    void utf8HistoryAndReplace() {
        Open("\xc3\xa9t\xc3\xa9 \xc3\xa9\n");
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        const QString e = QString::fromUtf8("\xc3\xa9");
        OnDialog([&](QWidget* d) {
            TypeFind(d, "");
            TypeChars(Child<CEditCombo>(d, "1061")->lineEdit(), e);
            Click(Button(d, "&Find Next"));
        });
        Command(ID_EDIT_FIND);
        QCOMPARE(Sel(), std::make_pair(0, 2));
        Command(ID_EDIT_FINDNEXT);
        QCOMPARE(Sel(), std::make_pair(3, 5));
        // Back to the start, so that Replace All reaches all three é.
        Caret(0);
        CMessageBoxRecorder boxes;
        OnDialog([&](QWidget* d) {
            QCOMPARE(Child<CEditCombo>(d, "1061")->currentText(), e);
            TypeChars(Child<QLineEdit>(d, "1060"), QString::fromUtf8("\xe6\x97\xa5\xe2\x82\xac"));
            Click(Button(d, "Replace &All"));
            Click(Button(d, "Cancel"));
        });
        Command(ID_EDIT_REPLACE);
        // Each é of 2 bytes becomes two characters of 3 bytes each.
        QCOMPARE(Text(), QByteArray("\xe6\x97\xa5\xe2\x82\xact\xe6\x97\xa5\xe2\x82\xac "
                                    "\xe6\x97\xa5\xe2\x82\xac\n"));
        QCOMPARE(boxes.Last().m_strText, "No more occurences have been found.");
    }

    // Incremental search takes typed characters as the document's bytes; Ctrl+F3 on a
    // character that is no word takes the whole character.
    void utf8IncrementalSearchAndWordAtTheCaret() {
        CPlovView& v = Open("ab \xc3\xa9\xc3\xa9 \xc3\xa9x \xe6\x97\xa5");
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        Command(ID_EDIT_INCSEARCH);
        TypeChars(&v, QString::fromUtf8("\xc3\xa9x"));
        QCOMPARE(Sel(), std::make_pair(8, 11));
        QCOMPARE(m_status.last(), QString::fromUtf8("Incremental search: \xc3\xa9x"));
        QCOMPARE(Text(), QByteArray("ab \xc3\xa9\xc3\xa9 \xc3\xa9x \xe6\x97\xa5"));
        QTest::keyClick(&v, Qt::Key_Right);
        QVERIFY(!v.m_bIncSearch);
        Caret(3);
        Command(ID_EDIT_FINDWORDNEXT);
        QCOMPARE(m_history.GetEntries().front(), QString::fromUtf8("\xc3\xa9"));
        QCOMPARE(Sel(), std::make_pair(5, 7)); // the next é, found from the end of the first
        Caret(12);
        Command(ID_EDIT_FINDWORDPREV);
        QCOMPARE(m_history.GetEntries().front(), QString::fromUtf8("\xe6\x97\xa5"));
        QCOMPARE(Sel(), std::make_pair(12, 15)); // the only one: selected, nothing found before
    }

    void showNextGoesByInsertionOrder() {
        QByteArray text;
        for (int i = 1; i <= 40; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        CPlovView& v = Open(text, 10);
        const CPlovDocCore& core = m_pDoc->Core();
        // An id the view does not know is reported as not handled.
        QVERIFY(!v.OnCmdMsg(0));
        Caret(core.LineStart(4));
        Command(ID_BOOKMARK_TOGGLE); // line 5
        Caret(core.LineStart(19));
        Command(ID_BOOKMARK_TOGGLE); // line 20
        Caret(core.LineStart(9));
        Command(ID_BOOKMARK_NEXT);
        QCOMPARE(v.m_nCaret, core.LineStart(19));
        Command(ID_BOOKMARK_NEXT);
        QCOMPARE(v.m_nCaret, core.LineStart(4));
        // Sent to the document directly, and the list is empty afterwards.
        QVERIFY(m_pDoc->OnCmdMsg(ID_BOOKMARK_REMOVEALL)); // a command of the document
        QVERIFY(core.m_bookmarks.empty());
    }

    // The pictures are only saved for looking at and not compared with anything; the test fails
    // only if saving does.
    void screenshotsOfTheDialogs() {
        Open("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac user_id");
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        m_history.Add("user_id");
        m_history.Add(QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"));
        for (int nID : {ID_EDIT_FIND, ID_EDIT_REPLACE}) {
            OnDialog([nID](QWidget* d) {
                // Lets the dialog handle its pending events, such as layout and painting, before
                // it is grabbed.
                QTest::qWait(20);
                QVERIFY(d->grab().save(nID == ID_EDIT_FIND ? "/tmp/zandrel-find.png"
                                                           : "/tmp/zandrel-replace.png"));
                Click(Button(d, "Cancel"));
            });
            Command(nID);
        }
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// .moc file has to be included below, since a class with Q_OBJECT that is defined in a .cpp file
// has its generated code there.
QTEST_MAIN(PlovViewFindTest)
#include "PlovViewFindTest.moc"
