#include "textview/PlovView.h"

#include "framework/Ids.h"
#include "text/PlovDoc.h"

#include "DocFixtures.h"

#include <QApplication>
#include <QStyle>
#include <QTest>

#include <memory>
#include <vector>

// Several views of one document follow every change of it, whoever makes the change.
class PlovViewFollowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CPlovDoc> m_pDoc;
    std::vector<std::unique_ptr<CPlovView>> m_views;

    CPlovView& AddView(int rows = 10) {
        auto& v = m_views.emplace_back(std::make_unique<CPlovView>());
        v->SetDocument(m_pDoc.get());
        const int sb = v->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        v->resize(400 + sb, rows * v->LineHeight() + sb);
        v->show();
        v->OnInitialUpdate();
        return *v;
    }
    void Open(const QByteArray& text) {
        m_views.clear();
        m_pDoc = std::make_unique<CPlovDoc>();
        SetDocText(*m_pDoc, text, 0);
    }
    QByteArray At(int pos, int n = 4) const {
        return QByteArray(m_pDoc->Core().Text() + pos, std::min(n, m_pDoc->Core().Length() - pos));
    }
    QByteArray TopText(const CPlovView& v) const {
        return At(m_pDoc->Core().LineStart(v.m_nTopLine), 7);
    }
    void Select(CPlovView& v, int anchor, int caret) {
        v.m_nAnchor = anchor;
        v.m_nCaret = caret;
        v.m_nCaretX = v.PosToX(caret);
    }
    int Find(const char* s) const { return DocText(*m_pDoc).indexOf(s); }

private slots:
    void cleanup() {
        m_views.clear();
        m_pDoc.reset();
    }

    // The case of two views: undo in one and an edit through the document alone.
    void secondViewFollowsUndoAndEditsWithoutAView() {
        Open("abc\ndef\nghi\n");
        CPlovView& a = AddView();
        CPlovView& b = AddView();
        Select(b, 9, 9); // on the h
        a.setFocus();
        Select(a, 1, 1);
        QTest::keyClicks(&a, "xy");
        QCOMPARE(b.m_nCaret, 11);
        QVERIFY(a.OnCmdMsg(ID_EDIT_UNDO));
        QCOMPARE(DocText(*m_pDoc), QByteArray("abc\ndef\nghi\n"));
        QCOMPARE(b.m_nCaret, 9);
        QCOMPARE(a.m_nCaret, 1); // the undoing view places its own caret
        QVERIFY(a.OnCmdMsg(ID_EDIT_REDO));
        QCOMPARE(b.m_nCaret, 11);
        QVERIFY(a.OnCmdMsg(ID_EDIT_UNDO));
        m_pDoc->InsertText(0, "XY", 2);
        QCOMPARE(b.m_nCaret, 11);
        QCOMPARE(a.m_nCaret, 3);
        // The next key typed in B goes where its caret shows.
        QTest::keyClicks(&b, "Z");
        QCOMPARE(DocText(*m_pDoc), QByteArray("XYabc\ndef\ngZhi\n"));
        QCOMPARE(b.m_nCaret, 12);
        QCOMPARE(a.m_nCaret, 3);
    }

    // Three views with carets, a selection, a scrolled top line and a bookmark: each keeps
    // its text through typing, undo, redo, an edit without a view, a group and a bulk edit.
    void threeViewsAndABookmarkFollowEveryKindOfChange() {
        Open(Lines(60));
        CPlovView& a = AddView();
        CPlovView& b = AddView();
        CPlovView& c = AddView();
        Select(a, 2, 2);
        Select(b, Find("line 9\n"), Find("ne 7\n")); // a selection from line 9 back to 7
        c.SetTopLine(30);
        Select(c, Find("ine 35\n"), Find("ine 35\n"));
        m_pDoc->Core().m_bookmarks = {{0, Find("line 20\n")}};
        auto check = [&](const char* what) {
            QCOMPARE_GE(b.m_nCaret, 0);
            QVERIFY2(At(b.m_nCaret, 5) == "ne 7\n", what);
            QVERIFY2(At(b.m_nAnchor, 7) == "line 9\n", what);
            QVERIFY2(TopText(c) == "line 30", what);
            QVERIFY2(At(c.m_nCaret, 7) == "ine 35\n", what);
            QVERIFY2(m_pDoc->Core().m_bookmarks.size() == 1, what);
            QVERIFY2(At(m_pDoc->Core().m_bookmarks[0].nPos, 8) == "line 20\n", what);
        };
        a.setFocus();
        QTest::keyClicks(&a, "ab");
        QTest::keyClick(&a, Qt::Key_Return);
        check("typing a line feed in A");
        QCOMPARE(c.m_nTopLine, 31);
        QVERIFY(a.OnCmdMsg(ID_EDIT_UNDO));
        QVERIFY(a.OnCmdMsg(ID_EDIT_UNDO));
        check("undo in A");
        QCOMPARE(c.m_nTopLine, 30);
        QCOMPARE(DocText(*m_pDoc), Lines(60));
        QVERIFY(a.OnCmdMsg(ID_EDIT_REDO));
        check("redo in A");
        // No view makes this edit: all three follow, A as well.
        const int aCaret = a.m_nCaret;
        m_pDoc->InsertText(0, "P\nQ\n", 4);
        check("an edit through the document");
        QCOMPARE(a.m_nCaret, aCaret + 4);
        QCOMPARE(c.m_nTopLine, 32);
        // A group through the document: lines removed above the top line of C, text added
        // between B's anchor and caret's lines and after C's caret.
        m_pDoc->BeginUndoGroup();
        m_pDoc->DeleteText(Find("line 1\n"), 14); // lines 1 and 2
        m_pDoc->InsertText(Find("line 8\n"), "new\n", 4);
        m_pDoc->InsertText(Find("line 40\n"), "x", 1);
        m_pDoc->EndUndoGroup();
        check("a group through the document");
        QCOMPARE(c.m_nTopLine, 31);
        QCOMPARE(b.SelEnd() - b.SelStart(), 16); // "ne 7\n", "new\n" and "line 8\n"
        // Typing over B's selection in B: the others follow, B's caret ends after the key.
        b.setFocus();
        QTest::keyClicks(&b, "=");
        QVERIFY(At(b.m_nCaret - 1, 8) == "=line 9\n");
        QVERIFY(TopText(c) == "line 30");
        QVERIFY(At(c.m_nCaret, 7) == "ine 35\n");
        QVERIFY(a.OnCmdMsg(ID_EDIT_UNDO));        // undo of B's edit through A
        QVERIFY(At(b.m_nCaret, 7) == "line 9\n"); // B's caret stays after its text
        QVERIFY(!b.HasSelection());
        Select(b, Find("line 9\n"), Find("ne 7\n"));
        check("undo through A of B's edit");
        // A bulk edit (the text read again): the same text with a line more keeps every place.
        SetDocText(*m_pDoc, DocText(*m_pDoc) + "tail\n", 0);
        QVERIFY(At(b.m_nCaret, 5) == "ne 7\n");
        QVERIFY(TopText(c) == "line 30");
        QVERIFY(m_pDoc->Core().m_bookmarks.empty()); // a new text has no bookmarks
        // A bulk edit to a shorter text keeps every place inside it.
        SetDocText(*m_pDoc, "short\n", 0);
        for (const auto& v : m_views)
            QVERIFY(v->m_nCaret <= 6 && v->m_nAnchor <= 6 && v->m_nTopLine <= 1);
        QCOMPARE(a.m_nTopLine, 0);
        QCOMPARE(c.m_nTopLine, 1);
    }
};

QTEST_MAIN(PlovViewFollowTest)
#include "PlovViewFollowTest.moc"
