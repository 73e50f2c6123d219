#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlovDocCore, InsertFoldsOnlyCrBeforeLf) {
    CPlovDocCore d;
    d.InsertText(0, "x\r\ny\rz", 6);
    EXPECT_EQ(TextOf(d), "x\ny\rz");
    EXPECT_EQ(d.Lines(), 2);
    // The undo copy holds the folded text.
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "");
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "x\ny\rz");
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
    d.Undo(sel); // the whole word: three changes below the saved state
    EXPECT_EQ(d.m_nChanges, -3);
    EXPECT_EQ(l.lastChanges, -3);
    d.Redo(sel);
    EXPECT_EQ(d.m_nChanges, 0);
    d.RemoveListener(&l);
}
