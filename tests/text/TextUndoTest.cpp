#include "TextFixtures.h"

#include <gtest/gtest.h>

TEST(TextUndo, TypedWordsAreUndoneAndRedoneWhole) {
    CPlovDocCore d;
    Type(d, 0, "hello w");
    CTextSelection sel{7, 7};
    std::vector<std::string> after;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(d.Undo(sel));
        after.push_back(TextOf(d));
    }
    EXPECT_EQ(after, (std::vector<std::string>{"hello ", "hello", ""}));
    EXPECT_EQ(d.m_nChanges, 0);
    EXPECT_FALSE(d.CanUndo());
    EXPECT_FALSE(d.Undo(sel));
    ASSERT_TRUE(d.Redo(sel));
    EXPECT_EQ(TextOf(d), "hello");
    EXPECT_EQ(d.m_nChanges, 5);
    EXPECT_EQ(sel.m_nCaret, 5);
    d.Redo(sel);
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "hello w");
    EXPECT_EQ(d.m_nChanges, 7);
    EXPECT_FALSE(d.CanRedo());
}

TEST(TextUndo, NonAdjacentTypingIsUndoneSeparately) {
    CPlovDocCore d;
    d.InsertText(0, "----", 4);
    Type(d, 1, "a");
    Type(d, 4, "b");
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "-a---");
    EXPECT_EQ(sel.m_nCaret, 4);
}

TEST(TextUndo, ReplacingASelectionIsOneStep) {
    CPlovDocCore d;
    d.InsertText(0, "one two three", 13);
    CTextSelection sel{4, 7};
    d.BeginUndoGroup();
    d.DeleteText(4, 3);
    d.InsertText(4, "x", 1);
    d.EndUndoGroup();
    ASSERT_EQ(TextOf(d), "one x three");
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "one two three");
    EXPECT_EQ(sel.m_nAnchor, sel.m_nCaret);
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "one x three");
    EXPECT_EQ(d.m_nChanges, 3);
    // Typing after the group does not join the x.
    Type(d, 5, "yz");
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "one x three");
}

TEST(TextUndo, IndentGroupOfFiveLines) {
    CPlovDocCore d;
    d.InsertText(0, "a\nb\nc\nd\ne", 9);
    d.BeginUndoGroup();
    for (int line = 0; line < 5; ++line)
        d.InsertText(d.LineStart(line), "\t", 1);
    d.EndUndoGroup();
    ASSERT_EQ(TextOf(d), "\ta\n\tb\n\tc\n\td\n\te");
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "a\nb\nc\nd\ne");
    EXPECT_TRUE(d.CanUndo()); // the first insert stays
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "\ta\n\tb\n\tc\n\td\n\te");
    EXPECT_FALSE(d.CanRedo());
    EXPECT_FALSE(d.Redo(sel));
    EXPECT_EQ(TextOf(d), "\ta\n\tb\n\tc\n\td\n\te");
}

TEST(TextUndo, AnEmptyGroupMarksNothing) {
    CPlovDocCore d;
    d.InsertText(0, "ab", 2);
    d.InsertText(2, "cd", 2);
    d.BeginUndoGroup();
    d.EndUndoGroup();
    EXPECT_FALSE(d.CanRedo());
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "ab"); // not merged with the record before
}

TEST(TextUndo, RingHoldsAtMost1023Edits) {
    CPlovDocCore d;
    for (int i = 0; i < 1030; ++i)
        d.InsertText(0, "x", 1); // never adjacent: each is its own step
    CTextSelection sel;
    int undone = 0;
    while (d.CanUndo()) {
        ASSERT_TRUE(d.Undo(sel));
        ++undone;
    }
    EXPECT_EQ(undone, 1023);
    EXPECT_EQ(d.Length(), 7);
    EXPECT_EQ(d.m_nChanges, 7);
    // Everything can be redone again.
    int redone = 0;
    while (d.Redo(sel))
        ++redone;
    EXPECT_EQ(redone, 1023);
    EXPECT_EQ(d.Length(), 1030);
}

TEST(TextUndo, HeapCopiesAndOverwritesRoundTrip) {
    CPlovDocCore d;
    d.InsertText(0, "line one\nline two\n", 18);
    d.DeleteText(2, 9);
    d.OverwriteChar(0, 'L');
    d.DeleteText(0, 1);
    const std::string end = TextOf(d);
    CTextSelection sel;
    std::vector<std::string> steps;
    while (d.Undo(sel))
        steps.push_back(TextOf(d));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Line two\n", "line two\n", "line one\nline two\n", ""}));
    while (d.Redo(sel)) {
    }
    EXPECT_EQ(TextOf(d), end);
    EXPECT_EQ(d.m_nChanges, 4);
}

TEST(TextUndo, NewEditDiscardsRedo) {
    CPlovDocCore d;
    Type(d, 0, "ab");
    CTextSelection sel;
    d.Undo(sel);
    EXPECT_TRUE(d.CanRedo());
    d.InsertText(0, "z", 1);
    EXPECT_FALSE(d.CanRedo());
    EXPECT_EQ(d.m_nChanges, 1);
}

// Replace All's span: one group that one Undo reverses and one Redo repeats, however many
// replacements it holds, without losing the edit before it.
TEST(TextUndo, ReplaceSpanIsOneStep) {
    CPlovDocCore d;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "a b\n";
    d.InsertText(0, text.data(), int(text.size()));
    Type(d, 0, "q");
    d.m_bookmarks.push_back({0, 5});
    std::string replaced = text;
    for (char& c : replaced)
        if (c == 'a')
            c = 'X';
    replaced = "q" + replaced;
    d.ReplaceSpan(1, int(text.size()) - 2, replaced.data() + 1, int(replaced.size()) - 3,
                  [](int p) { return p + 1; });
    EXPECT_EQ(TextOf(d), replaced);
    EXPECT_EQ(d.m_bookmarks.size(), 1u);
    EXPECT_EQ(d.m_bookmarks[0].nPos, 6);
    EXPECT_EQ(d.m_nChanges, 4);
    CTextSelection sel;
    ASSERT_TRUE(d.Undo(sel));
    EXPECT_EQ(TextOf(d), "q" + text);
    EXPECT_EQ(d.m_nChanges, 2);
    ASSERT_TRUE(d.Redo(sel));
    EXPECT_EQ(TextOf(d), replaced);
    ASSERT_TRUE(d.Undo(sel));
    ASSERT_TRUE(d.Undo(sel)); // the typed q, still in the ring
    EXPECT_EQ(TextOf(d), text);
}
