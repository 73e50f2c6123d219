#include "common/ChangeStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

CEdit Edit(int pos, int removed, int inserted) {
    CEdit e;
    e.nPos = pos;
    e.nRemoved = removed;
    e.nInserted = inserted;
    return e;
}

} // namespace

TEST(ChangeStream, OneEditMapsPositions) {
    struct {
        const char* what;
        int pos, removed, inserted, p;
        int after, before;
    } cases[] = {
        {"before an insert", 5, 0, 3, 4, 4, 4},
        {"at an insert", 5, 0, 3, 5, 8, 5},
        {"after an insert", 5, 0, 3, 6, 9, 9},
        {"at a delete", 5, 3, 0, 5, 5, 5},
        {"inside a delete", 5, 3, 0, 7, 5, 5},
        {"at the end of a delete", 5, 3, 0, 8, 5, 5},
        {"after a delete", 5, 3, 0, 10, 7, 7},
        {"inside a replace, within the new bytes", 5, 4, 2, 6, 6, 6},
        {"inside a replace, beyond the new bytes", 5, 4, 2, 8, 7, 7},
        {"at the end of a replace", 5, 4, 2, 9, 7, 7},
        {"at an overwrite", 5, 1, 1, 5, 5, 5},
    };
    for (const auto& t : cases) {
        const CEdit e = Edit(t.pos, t.removed, t.inserted);
        EXPECT_EQ(e.MapPos(t.p, EAssoc::After), t.after) << t.what;
        EXPECT_EQ(e.MapPos(t.p, EAssoc::Before), t.before) << t.what;
    }
    EXPECT_TRUE(Edit(5, 3, 0).Removes(7));
    EXPECT_FALSE(Edit(5, 3, 0).Removes(8));
    EXPECT_FALSE(Edit(5, 1, 1).Removes(5)); // an overwrite keeps its byte
    EXPECT_TRUE(Edit(5, 4, 2).Removes(8));
}

TEST(ChangeStream, OneEditMapsLines) {
    // Text "a\nb\nc\nd\n"; lines 0..4.
    struct {
        const char* what;
        CEdit e;
        int line, expect;
    } cases[] = {
        {"line before the edit", {4, 0, 2, 2, 0, 2, false}, 1, 1},
        {"line of the edit", {4, 0, 2, 2, 0, 2, false}, 2, 2},
        {"line after an insert of two LFs", {4, 0, 2, 2, 0, 2, false}, 3, 5},
        {"line inside a removed range", {2, 4, 0, 1, 2, 0, true}, 2, 1},
        {"line right after removed bytes ending in a LF", {2, 4, 0, 1, 2, 0, true}, 3, 1},
        {"line right after a removed LF, more LFs put in", {2, 2, 4, 1, 1, 2, true}, 2, 3},
        {"line after removed bytes without a final LF", {2, 3, 0, 1, 1, 0, false}, 2, 1},
    };
    for (const auto& t : cases)
        EXPECT_EQ(t.e.MapLine(t.line), t.expect) << t.what;
}

// Random edits of a text of distinct bytes, as one batch: the notice's span covers every
// changed byte, and each byte that survived maps from its old place to its new one.
TEST(ChangeStream, BatchSpanAndMappingMatchTheText) {
    std::mt19937 rng(12);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += char('0' + i);
        const std::string old = text;
        std::vector<int> origin(text.size()); // old index of each byte, -1 for inserted ones
        for (size_t i = 0; i < origin.size(); ++i)
            origin[i] = int(i);
        CChangeRecorder rec;
        rec.BeginBatch(EChangeSource::Group);
        const int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            const int pos = int(rng() % (text.size() + 1));
            const int removed = std::min(int(rng() % 5), int(text.size()) - pos);
            const int inserted = int(rng() % 4);
            text.replace(size_t(pos), size_t(removed), std::string(size_t(inserted), '#'));
            origin.erase(origin.begin() + pos, origin.begin() + pos + removed);
            origin.insert(origin.begin() + pos, size_t(inserted), -1);
            EXPECT_FALSE(rec.Record(Edit(pos, removed, inserted), EChangeSource::Automation));
        }
        ASSERT_TRUE(rec.EndBatch());
        const CChange c = rec.TakePending();
        EXPECT_EQ(c.eSource, EChangeSource::Group);
        ASSERT_EQ(int(c.m_edits.size()), edits);
        ASSERT_EQ(int(old.size()) - c.nRemoved + c.nInserted, int(text.size()));
        EXPECT_EQ(old.substr(0, size_t(c.nPos)), text.substr(0, size_t(c.nPos))) << round;
        EXPECT_EQ(old.substr(size_t(c.nPos + c.nRemoved)),
                  text.substr(size_t(c.nPos + c.nInserted)))
            << round;
        for (size_t i = 0; i < origin.size(); ++i) {
            if (origin[i] >= 0)
                EXPECT_EQ(c.MapPos(origin[i], EAssoc::After), int(i)) << round;
        }
    }
}

// Edits front to back (a Replace All, with adjacent edits, inserts at one point and empty ones)
// are mapped by a search over them; every position and mark maps as it does edit by edit.
TEST(ChangeStream, FrontToBackEditsMapAsEditByEdit) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        CChangeRecorder rec;
        rec.BeginBatch(EChangeSource::Group);
        int pos = 0, size = 60;
        while (true) {
            pos += int(rng() % 6); // 0: adjacent to the edit before
            const int removed = std::min(int(rng() % 4), size - pos);
            if (pos > size || removed < 0)
                break;
            const int inserted = int(rng() % 4);
            rec.Record(Edit(pos, removed, inserted), EChangeSource::Automation);
            size += inserted - removed;
            pos += inserted;
        }
        if (!rec.EndBatch())
            continue;
        const CChange fast = rec.TakePending();
        ASSERT_TRUE(fast.Indexed()) << round;
        CChange slow = fast;
        slow.m_oldEnds.clear();
        ASSERT_FALSE(slow.Indexed());
        for (int p = 0; p <= 60; ++p) {
            for (EAssoc a : {EAssoc::After, EAssoc::Before})
                ASSERT_EQ(fast.MapPos(p, a), slow.MapPos(p, a)) << round << " at " << p;
            int pf = p, ps = p;
            ASSERT_EQ(fast.MapMark(pf), slow.MapMark(ps)) << round << " at " << p;
            ASSERT_EQ(pf, ps) << round << " at " << p;
        }
    }
    // An edit before the one in front of it ends the index.
    CChangeRecorder rec;
    rec.BeginBatch(EChangeSource::Group);
    rec.Record(Edit(10, 0, 2), EChangeSource::Automation);
    rec.Record(Edit(3, 1, 0), EChangeSource::Automation);
    rec.EndBatch();
    const CChange c = rec.TakePending();
    EXPECT_FALSE(c.Indexed());
    EXPECT_EQ(c.MapPos(20), 21);
}

TEST(ChangeStream, BatchesNestAndTheOutermostSourceCounts) {
    CChangeRecorder rec;
    EXPECT_TRUE(rec.Record(Edit(1, 0, 1), EChangeSource::Automation));
    EXPECT_EQ(rec.TakePending().eSource, EChangeSource::Automation);
    rec.BeginBatch(EChangeSource::Typing);
    rec.BeginBatch(EChangeSource::Group);
    EXPECT_FALSE(rec.Record(Edit(1, 0, 1), EChangeSource::Automation));
    EXPECT_FALSE(rec.EndBatch());
    EXPECT_FALSE(rec.Record(Edit(10, 2, 0), EChangeSource::Automation));
    EXPECT_TRUE(rec.EndBatch());
    const CChange c = rec.TakePending();
    EXPECT_EQ(c.eSource, EChangeSource::Typing);
    EXPECT_EQ(c.nPos, 1);
    EXPECT_EQ(c.nRemoved, 10); // old [1, 11): the delete was at [9, 11) before the insert
    EXPECT_EQ(c.nInserted, 9);
    // A batch without edits reports nothing; an unmatched end does nothing.
    rec.BeginBatch(EChangeSource::Group);
    EXPECT_FALSE(rec.EndBatch());
    EXPECT_FALSE(rec.EndBatch());
}

TEST(ChangeStream, MarksGoWithTheirBytes) {
    struct CMark {
        int nRow;
        int nPos;
    };
    std::vector<CMark> marks = {{0, 2}, {1, 5}, {2, 9}};
    CChange c;
    c.m_edits = {Edit(5, 0, 3), Edit(1, 3, 0)}; // insert at a mark, then delete over one
    FollowMarks(marks, &CMark::nPos, c);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].nPos, 2); // was 5: stays before the insert, then 3 removed before it
    EXPECT_EQ(marks[1].nPos, 9);
    EXPECT_EQ(marks[1].nRow, 2);
}
