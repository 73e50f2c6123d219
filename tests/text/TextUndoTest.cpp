#include "OwnedBuffer.h"
#include "TextFixtures.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// A deleted CR LF comes back whole, and the Redo after it deletes what was deleted (the undo
// copy used to be folded again: "ab\r\ncd" came back as "ab\ncd", and the Redo gave "ad").
TEST(TextUndo, UndoAndRedoPutBackExactlyTheRecordedBytes) {
    const struct {
        std::string text, insert, undone;
    } kCases[] = {
        {"ab\r\ncd", "", "ab\r\ncd"}, // a text set without the folding of a read
        {"ab\ncd", "\r", "ab\n\ncd"}, // the user's way: a CR dropped at a line end
    };
    CTextSelection sel;
    for (const auto& c : kCases) {
        CPlovDocCore d;
        d.SetText(MallocText(c.text), int(c.text.size()));
        if (!c.insert.empty())
            d.InsertText(2, c.insert.data(), int(c.insert.size()));
        d.DeleteText(1, 3);
        ASSERT_EQ(TextOf(d), "acd") << c.text;
        d.Undo(sel);
        EXPECT_EQ(TextOf(d), c.undone);
        d.Redo(sel);
        EXPECT_EQ(TextOf(d), "acd") << c.text;
    }
    // An overwrite with a CR before an LF, deleted and undone.
    CPlovDocCore f;
    f.InsertText(0, "xy\nz", 4);
    f.OverwriteChar(1, '\r');
    f.DeleteText(0, 3);
    f.Undo(sel);
    EXPECT_EQ(TextOf(f), "x\r\nz");
    f.Undo(sel);
    EXPECT_EQ(TextOf(f), "xy\nz");
}

// Random inserts (CRs included), deletes, overwrites, undos and redos against a string model
// that keeps every state: each undo step goes back exactly one state.
TEST(TextUndo, RandomEditsUndoAndRedoToTheModelsStates) {
    std::mt19937 rng(29);
    for (int round = 0; round < 40; ++round) {
        CPlovDocCore d;
        std::vector<std::string> states{""};
        size_t at = 0; // the current state
        CTextSelection sel;
        for (int step = 0; step < 200; ++step) {
            const std::string& cur = states[at];
            const int len = int(cur.size());
            const unsigned op = rng() % 6;
            if (op == 4 && at > 0) {
                ASSERT_TRUE(d.Undo(sel));
                --at;
            } else if (op == 5 && at + 1 < states.size()) {
                ASSERT_TRUE(d.Redo(sel));
                ++at;
            } else if (op < 2 || len == 0) {
                // Two bytes or more: a record of its own, never merged with typing.
                std::string ins(2 + rng() % 5, 'a');
                for (char& c : ins)
                    c = "\r\nab "[rng() % 5];
                const int pos = int(rng() % unsigned(len + 1));
                std::string folded = ins;
                folded.resize(size_t(FoldLineEnds(folded.data(), int(folded.size()))));
                d.InsertText(pos, ins.data(), int(ins.size()));
                states.resize(at + 1);
                states.push_back(cur.substr(0, size_t(pos)) + folded + cur.substr(size_t(pos)));
                ++at;
            } else {
                const int pos = int(rng() % unsigned(len));
                std::string next = cur;
                if (op == 2) {
                    const int n = 1 + int(rng() % 4);
                    d.DeleteText(pos, n);
                    next.erase(size_t(pos), size_t(n));
                } else {
                    const char ch = "\rxy"[rng() % 3];
                    d.OverwriteChar(pos, ch);
                    next[size_t(pos)] = ch;
                }
                states.resize(at + 1);
                states.push_back(next);
                ++at;
            }
            ASSERT_EQ(TextOf(d), states[at]) << "round " << round << " step " << step;
        }
    }
}

// Found by fuzz/TextFuzz.cpp: an edit written over an undone group's first record kept that
// record's group mark, so one Redo redid it and the edit after it together.
TEST(TextUndo, AnEditOverAnUndoneGroupBeginsNoGroup) {
    CPlovDocCore d;
    d.InsertText(0, "--", 2);
    CTextSelection sel;
    d.BeginUndoGroup();
    d.OverwriteChar(0, 'a');
    d.OverwriteChar(1, 'b');
    d.EndUndoGroup();
    d.Undo(sel);
    ASSERT_EQ(TextOf(d), "--");
    d.InsertText(0, "xy", 2);
    d.DeleteText(0, 1);
    d.Undo(sel);
    d.Undo(sel);
    EXPECT_EQ(TextOf(d), "--");
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "xy--");
    d.Redo(sel);
    EXPECT_EQ(TextOf(d), "y--");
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
