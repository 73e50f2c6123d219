/*
 * Exercises CPlovDocCore through its public edits and checks the text, the undo steps, the
 * bookmarks and the notices sent to listeners. Text enters through InsertText with its line ends
 * folded, and every edit then has to report what to redraw and how positions move. The later tests
 * register a listener, make edits and compare what it recorded. Many tables run on one document,
 * so a case can depend on the text left by the cases before it.
 */
#include "OwnedBuffer.h"
#include "TextFixtures.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

// Text entering the buffer takes the file reader's rule: a CR before an LF goes, any other CR
// becomes an LF, so no CR is left that a later fold could take away.
TEST(PlovDocCore, InsertedTextHoldsNoCr) {
    static const struct {
        std::string in, stored;
    } kCases[] = {
        {"x\r\ny\rz", "x\ny\nz"}, {"a\r", "a\n"},       {"\r\r\n", "\n\n"},
        {"\r\n\r\n", "\n\n"},     {"\x1a\r", "\x1a\n"}, {"no ends", "no ends"},
    };
    // Undo and redo have to work with the folded text and its length: the first case passes in 6
    // characters but stores 5, and undo must leave nothing behind.
    for (const auto& c : kCases) {
        CPlovDocCore d;
        d.InsertText(0, c.in.data(), int(c.in.size()));
        EXPECT_EQ(TextOf(d), c.stored) << c.in;
        CTextSelection sel;
        d.Undo(sel);
        EXPECT_EQ(TextOf(d), "");
        d.Redo(sel);
        EXPECT_EQ(TextOf(d), c.stored) << c.in;
    }
    // A CR at the end of the text, put before a line end, does not make a pair.
    CPlovDocCore d;
    d.InsertText(0, "ab\ncd", 5);
    d.InsertText(2, "\r", 1);
    EXPECT_EQ(TextOf(d), "ab\n\ncd");
}

// The same rule as a file's, on random bytes (no NUL, no 0x1A, which only a file treats apart).
TEST(PlovDocCore, FoldIsTheFileReadersFold) {
    std::mt19937 rng(5);
    for (int round = 0; round < 500; ++round) {
        std::string t(rng() % 80, 'a');
        // With only four characters to draw from, CR LF pairs and runs of CR turn up often.
        for (char& c : t)
            c = "\r\nab"[rng() % 4];
        std::string a = t, b = t;
        CTextFileContent info;
        const int na = FoldLineEnds(a.data(), int(a.size()));
        const int nb = FoldTextImage(b.data(), int(b.size()), info);
        ASSERT_EQ(a.substr(0, size_t(na)), b.substr(0, size_t(nb))) << t;
    }
}

TEST(PlovDocCore, RepaintsOneLineOrToTheBottom) {
    CSyntaxList list;
    CSyntax c;
    CSynBlock com;
    com.szStart = MakeSynString("/*");
    com.SetStrings({}, {"*/"}, {});
    c.m_blocks = {com};
    CPlovDocCore d;
    d.m_store.SetSyntaxList(&list);
    d.m_store.m_nSyntax = list.Add(c);
    d.InsertText(0, "a\nb /* long comment */\nc", 24);
    d.UpdateAllViewsLayout();
    CRecordingListener l;
    d.AddListener(&l);
    struct {
        const char* what;
        int pos;
        const char* text;
        std::pair<int, int> redraw;
    } cases[] = {
        {"plain, no LF", 1, "x", {0, 1}},
        {"a LF", 1, "\n", {0, -1}},
        {"inside the comment", 11, "q", {2, 3}},
        {"closes the comment early", 10, "*/", {2, -1}},
    };
    for (const auto& t : cases) {
        l.redraws.clear();
        d.InsertText(t.pos, t.text, int(strlen(t.text)));
        ASSERT_EQ(l.redraws.size(), 1u) << t.what;
        EXPECT_EQ(l.redraws[0], t.redraw) << t.what;
    }
    l.redraws.clear();
    d.OverwriteChar(0, 'Q');
    d.DeleteText(0, 1);
    d.DeleteText(0, 2); // takes a LF
    EXPECT_EQ(l.redraws, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {0, -1}}));
    // The listener is declared after the document and is destroyed first, so it has to be taken
    // off the list while it still exists.
    d.RemoveListener(&l);
}

TEST(PlovDocCore, BookmarksFollowTheEdits) {
    CPlovDocCore d;
    d.InsertText(0, "0123456789abcdefghij", 20);
    struct {
        char op; // i insert, d delete, o overwrite
        int pos, n;
        int expect; // -1: removed
    } cases[] = {{'i', 10, 1, 10}, {'i', 9, 3, 13}, {'d', 8, 4, -1},
                 {'d', 2, 2, 8},   {'o', 5, 1, 10}, {'d', 11, 3, 10}};
    // The mark goes back to 10 for each case. Text inserted exactly at the mark leaves it at 10,
    // while three characters inserted at 9 push it to 13. Deleting 8 to 11 covers the mark and
    // removes it; deleting two characters before it gives 8.
    for (const auto& t : cases) {
        d.m_bookmarks = {{0, 10}};
        if (t.op == 'i')
            d.InsertText(t.pos, "xyz", t.n);
        else if (t.op == 'd')
            d.DeleteText(t.pos, t.n);
        else
            d.OverwriteChar(t.pos, 'W');
        if (t.expect < 0) {
            EXPECT_TRUE(d.m_bookmarks.empty()) << t.op << t.pos;
        } else {
            ASSERT_EQ(d.m_bookmarks.size(), 1u) << t.op << t.pos;
            EXPECT_EQ(d.m_bookmarks[0].nPos, t.expect) << t.op << t.pos;
        }
    }
    CRecordingListener l;
    d.AddListener(&l);
    d.m_bookmarks = {{0, 1}, {3, 4}};
    d.RemoveAllBookmarks();
    EXPECT_TRUE(d.m_bookmarks.empty());
    EXPECT_EQ(l.redraws.back(), (std::pair<int, int>{0, -1}));
    d.RemoveListener(&l);
}

TEST(PlovDocCore, DeleteAtOrBeyondTheEndChangesNothing) {
    CPlovDocCore d;
    d.InsertText(0, "abc", 3);
    const int changes = d.m_nChanges;
    d.DeleteText(3, 1);
    d.DeleteText(10, 2);
    EXPECT_EQ(d.m_nChanges, changes);
    // Only the two characters after the a are there to delete, and undo must bring back just
    // those.
    d.DeleteText(1, 100); // clamped
    EXPECT_EQ(TextOf(d), "a");
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "abc");
}

TEST(PlovDocCore, OverwriteAtTheEndInserts) {
    CPlovDocCore d;
    d.InsertText(0, "ab", 2);
    d.OverwriteChar(2, 'c');
    d.OverwriteChar(0, 'A');
    EXPECT_EQ(TextOf(d), "Abc");
    CTextSelection sel;
    // The two overwrites are separate undo steps. The first undo restores the a, the second takes
    // out the c that was inserted at the end.
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "abc");
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "ab");
}

TEST(PlovDocCore, FontCommandCycles) {
    CPlovDocCore d;
    CRecordingListener l;
    d.AddListener(&l);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        d.EnlargeFont();
        seen.push_back(d.m_nFontHeight);
    }
    // Each call lowers the negative height by 2 until -17, then it starts again at -9. After five
    // calls the cycle is complete, so the sixth gives -15 again.
    EXPECT_EQ(seen, (std::vector<int>{-15, -17, -9, -11, -13, -15}));
    EXPECT_EQ(l.fonts, 6);
    d.RemoveListener(&l);
}

TEST(PlovDocCore, ChangeCounterAndSavedState) {
    CPlovDocCore d;
    CRecordingListener l;
    d.AddListener(&l);
    Type(d, 0, "abc");
    EXPECT_EQ(d.m_nChanges, 3);
    d.MarkSaved();
    EXPECT_EQ(d.m_nChanges, 0);
    EXPECT_EQ(l.lastChanges, 0);
    CTextSelection sel;
    // Undo takes the three typed characters back as one step but still counts three changes. The
    // counter therefore goes below zero, and redo brings it back to the saved state at 0.
    d.Undo(sel); // the whole word: three changes below the saved state
    EXPECT_EQ(d.m_nChanges, -3);
    EXPECT_EQ(l.lastChanges, -3);
    d.Redo(sel);
    EXPECT_EQ(d.m_nChanges, 0);
    d.RemoveListener(&l);
}

namespace {

// Keeps a position on its text by the change notices, and records them.
struct CFollower : CTextDocListener {
    int nPos = 0;
    int nLine = 0;
    std::vector<CChange> changes;
    void OnRedrawLines(int, int) override {}
    void OnLayoutChanged() override {}
    void OnChangeCount(int) override {}
    void OnTextChanged(const CChange& c) override {
        // The maps turn a position before the change into one after it, so each notice has to be
        // applied once and in order.
        nPos = c.MapPos(nPos);
        nLine = c.MapLine(nLine);
        changes.push_back(c);
    }
};

} // namespace

TEST(PlovDocCore, EveryEditReachesTheListenersOnceWithItsSource) {
    CPlovDocCore d;
    d.InsertText(0, "abc\ndef\nghi\n", 12);
    CFollower f;
    d.AddListener(&f);
    f.nPos = 9; // the h
    f.nLine = 2;
    d.m_bookmarks = {{0, 9}, {0, 11}}; // the h and the last line end
    CTextSelection sel;
    struct {
        const char* what;
        std::function<void()> edit;
        EChangeSource source;
        int pos, removed, inserted;
        int line; // line of the h afterwards
    } steps[] = {
        {"automation insert", [&] { d.InsertText(0, "XY", 2); }, EChangeSource::Automation, 0, 0, 2,
         2},
        {"typing batch",
         [&] {
             // The batch ends with the lambda, so the delete and the insert reach the listener as
             // a single notice: one character removed at 2, two inserted.
             CTextBatch b(d, EChangeSource::Typing);
             d.DeleteText(2, 1);
             d.InsertText(2, "A\n", 2);
         },
         EChangeSource::Typing, 2, 1, 2, 3},
        {"undo of its last edit", [&] { d.Undo(sel); }, EChangeSource::Undo, 2, 2, 0, 2},
        {"group around the h",
         [&] {
             // The 13 characters become 14. The notice covers everything from position 1 on, 12
             // removed and 13 inserted, and so includes the h. The follower must still end up on
             // the h, at 12, and not at an edge of the span.
             d.BeginUndoGroup();
             d.InsertText(1, "--", 2);
             d.BeginUndoGroup();              // nested: still one group
             d.DeleteText(d.Length() - 1, 1); // the last line end
             d.EndUndoGroup();
             d.EndUndoGroup();
         },
         EChangeSource::Group, 1, 12, 13, 2},
        {"undo of the group in one step", [&] { d.Undo(sel); }, EChangeSource::Undo, 1, 13, 12, 2},
        {"redo", [&] { d.Redo(sel); }, EChangeSource::Redo, 1, 12, 13, 2},
        {"overwrite", [&] { d.OverwriteChar(0, 'Q'); }, EChangeSource::Automation, 0, 1, 1, 2},
    };
    // The follower and the bookmarks are not reset between steps, so an error in one mapping shows
    // in the steps after it. The undo in the third step takes back only the insert of the batch,
    // which is why it reports two characters removed and none put back.
    for (const auto& s : steps) {
        f.changes.clear();
        s.edit();
        ASSERT_EQ(f.changes.size(), 1u) << s.what;
        const CChange& c = f.changes[0];
        EXPECT_EQ(c.eSource, s.source) << s.what;
        EXPECT_EQ(c.nPos, s.pos) << s.what;
        EXPECT_EQ(c.nRemoved, s.removed) << s.what;
        EXPECT_EQ(c.nInserted, s.inserted) << s.what;
        // This stops the test before the next line could read past the end of the text.
        ASSERT_LT(f.nPos, d.Length()) << s.what;
        EXPECT_EQ(d.Text()[f.nPos], 'h') << s.what;
        EXPECT_EQ(f.nLine, s.line) << s.what;
        EXPECT_EQ(d.LineOfPos(f.nPos), s.line) << s.what;
        ASSERT_FALSE(d.m_bookmarks.empty()) << s.what;
        EXPECT_EQ(d.Text()[d.m_bookmarks[0].nPos], 'h') << s.what;
    }
    // The deleted line end took the bookmark on it.
    EXPECT_EQ(d.m_bookmarks.size(), 1u);
    f.changes.clear();
    d.SetText(MallocText("new"), 3);
    ASSERT_EQ(f.changes.size(), 1u);
    EXPECT_EQ(f.changes[0].eSource, EChangeSource::Bulk);
    EXPECT_EQ(f.changes[0].nInserted, 3);
    EXPECT_EQ(f.nPos, 3); // clamped to the new text
    EXPECT_EQ(f.nLine, 0);
    d.Clear();
    // Clearing reports the three characters of "new" as removed, in one notice of its own.
    ASSERT_EQ(f.changes.size(), 2u);
    EXPECT_EQ(f.changes[1].nRemoved, 3);
    d.Clear(); // nothing to clear: no notice
    EXPECT_EQ(f.changes.size(), 2u);
    d.RemoveListener(&f);
}
