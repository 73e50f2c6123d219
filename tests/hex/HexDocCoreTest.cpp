/*
 * Exercises an editable byte buffer with bookmarks, undo and redo, grouped edits, a save mark and
 * change notices. Each test gets a new document with a recording listener attached, loads its
 * starting bytes, edits them, and compares both the bytes and what the listener was told. Offsets
 * map to rows of 16 bytes, which the expected redraw ranges and bookmark rows rely on. Undo tests
 * depend on the order of edits, since each record is replayed against the bytes the previous step
 * left.
 */
#include "hex/HexDocCore.h"
#include "OwnedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Appends every notice in order, so tests can check the latest one or the whole sequence. Nothing
// is cleared here; a test that wants only its own notices clears the list first.
struct RecordingListener : IHexDocListener {
    std::vector<std::pair<int32_t, int32_t>> redraws;
    int refused = 0;
    std::vector<bool> modified;
    void RedrawRows(int32_t first, int32_t last) override { redraws.emplace_back(first, last); }
    void ResizeRefused() override { ++refused; }
    void ModifiedChanged(bool b) override { modified.push_back(b); }
    std::vector<CChange> changes;
    void BytesChanged(const CChange& c) override { changes.push_back(c); }
};

class HexDocCoreTest : public ::testing::Test {
protected:
    void SetUp() override { doc.SetListener(&listener); }

    // Only the redraws are dropped after loading; the change notice that loading causes stays in
    // the list.
    void Load(const std::string& bytes) {
        doc.AssignData(MallocBytes(bytes), int32_t(bytes.size()));
        listener.redraws.clear();
    }
    std::string Bytes() const {
        // Built with an explicit length, so zero bytes in the document do not cut the string
        // short.
        return std::string(reinterpret_cast<const char*>(doc.Data()), size_t(doc.Size()));
    }
    // A failed assertion here leaves only this helper, and the calling test goes on.
    void Insert(int32_t pos, const std::string& s) {
        ASSERT_TRUE(
            doc.InsertBytes(pos, reinterpret_cast<const uint8_t*>(s.data()), int32_t(s.size())));
    }
    void UndoAll() {
        while (doc.CanUndo())
            doc.Undo();
    }

    CHexDocCore doc;
    RecordingListener listener;
};

TEST_F(HexDocCoreTest, PrimitivesEditBytesAndRepaintTheirRows) {
    Load(std::string(40, 'a'));
    Insert(33, "XY");
    EXPECT_EQ(Bytes(), std::string(33, 'a') + "XY" + std::string(7, 'a'));
    // Offset 33 lies in row 2 (33 / 16). Inserting shifts everything after it, so the range is
    // open-ended, given as -1.
    EXPECT_EQ(listener.redraws.back(), std::make_pair(2, -1));

    ASSERT_TRUE(doc.OverwriteByte(17, 'Z'));
    EXPECT_EQ(Bytes()[17], 'Z');
    EXPECT_EQ(doc.Size(), 42);
    // An overwrite moves nothing: offset 17 is in row 1, and the range is that row and the next
    // number.
    EXPECT_EQ(listener.redraws.back(), std::make_pair(1, 2));

    // The count is cut to what exists: 42 bytes less offset 16 leaves 26 to delete, not 100.
    ASSERT_TRUE(doc.DeleteBytes(16, 100));
    EXPECT_EQ(Bytes(), std::string(16, 'a'));
    EXPECT_EQ(listener.redraws.back(), std::make_pair(1, -1));
}

TEST_F(HexDocCoreTest, OverwriteAtEndAppendsAndIsRefusedWhenSizeIsFixed) {
    Load("ab");
    ASSERT_TRUE(doc.OverwriteByte(2, 'c'));
    EXPECT_EQ(Bytes(), "abc");
    // Overwriting at the end is recorded as a one-byte insert, so undo shortens the document. The
    // latest record sits just before the undo position.
    EXPECT_EQ(doc.UndoRing().At(doc.UndoPos() - 1).Kind(), HEXUNDO_INSERT1);

    doc.m_bCanResize = false;
    EXPECT_FALSE(doc.OverwriteByte(3, 'd'));
    EXPECT_FALSE(doc.DeleteBytes(0, 1));
    EXPECT_TRUE(doc.OverwriteByte(0, 'x')); // same size: still allowed
    EXPECT_EQ(Bytes(), "xbc");
    // The append and the delete were refused. The two counted changes are the earlier append and
    // the overwrite that kept the size.
    EXPECT_EQ(listener.refused, 2);
    EXPECT_EQ(doc.Changes(), 2);
}

TEST_F(HexDocCoreTest, EditsThatChangeNothingRecordNothing) {
    Load("abc");
    EXPECT_TRUE(doc.DeleteBytes(3, 1)); // caret at the end
    EXPECT_TRUE(doc.InsertBytes(1, reinterpret_cast<const uint8_t*>("x"), 0));
    // Offset 9 is past the end of three bytes: the call reports success but inserts nothing.
    EXPECT_TRUE(doc.InsertBytes(9, reinterpret_cast<const uint8_t*>("x"), 1));
    EXPECT_EQ(Bytes(), "abc");
    EXPECT_EQ(doc.Changes(), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(listener.modified.empty());
}

TEST_F(HexDocCoreTest, InsertGrowsByExactlyTheInsertedLength) {
    Load("abcd");
    Insert(0, "xy");
    EXPECT_EQ(doc.Alloc(), 6);
    Insert(6, "z");
    EXPECT_EQ(doc.Alloc(), 7);
    EXPECT_EQ(Bytes(), "xyabcdz");
}

TEST_F(HexDocCoreTest, InsertOfBytesFromTheDocumentItself) {
    Load("0123456789");
    // The source lies inside the buffer being grown and shifted, so the insert must still deliver
    // the bytes as they were before the move.
    ASSERT_TRUE(doc.InsertBytes(0, doc.Data() + 5, 5));
    EXPECT_EQ(Bytes(), "567890123456789");
}

TEST_F(HexDocCoreTest, BookmarksFollowInsertAndDelete) {
    Load(std::string(64, 'a'));
    doc.ToggleBookmark(10, 0);
    doc.ToggleBookmark(20, 0);
    doc.ToggleBookmark(40, 0);
    Insert(10, "xyz"); // one at exactly the offset stays
    std::vector<int32_t> offs;
    for (auto& b : doc.Bookmarks())
        offs.push_back(b.nOffset);
    // Three bytes go in at 10, so 20 becomes 23 and 40 becomes 43.
    EXPECT_EQ(offs, (std::vector<int32_t>{10, 23, 43}));

    ASSERT_TRUE(doc.DeleteBytes(20, 5)); // 23 falls inside, 43 moves down
    offs.clear();
    for (auto& b : doc.Bookmarks())
        offs.push_back(b.nOffset);
    // The deletion covers offsets 20 to 24, which drops the bookmark at 23; 43 less 5 is 38.
    EXPECT_EQ(offs, (std::vector<int32_t>{10, 38}));
}

TEST_F(HexDocCoreTest, BookmarkToggleByRowAndShowNextCycles) {
    Load(std::string(100, 'a'));
    EXPECT_TRUE(doc.ToggleBookmark(35, 1)); // row 2, window row 1
    EXPECT_EQ(doc.Bookmarks()[0].nRow, 1);
    EXPECT_EQ(listener.redraws.back(), std::make_pair(2, 3));
    EXPECT_TRUE(doc.ToggleBookmark(70, 0));
    EXPECT_FALSE(doc.ToggleBookmark(33, 0)); // same row as 35: removed
    ASSERT_EQ(doc.Bookmarks().size(), 1u);
    EXPECT_EQ(doc.Bookmarks()[0].nOffset, 70);
    doc.ToggleBookmark(5, 0);

    // Bookmarks are visited in the order they were set, not by offset, so 70 comes before 5.
    // Offset 0 shares a row with 5 but does not count as being on it.
    EXPECT_EQ(doc.NextBookmark(0)->nOffset, 70); // off any bookmark: the first one
    EXPECT_EQ(doc.NextBookmark(70)->nOffset, 5);
    EXPECT_EQ(doc.NextBookmark(5)->nOffset, 70);
    doc.ToggleBookmark(5, 0);
    doc.ToggleBookmark(70, 0);
    EXPECT_EQ(doc.NextBookmark(0), nullptr);
}

TEST_F(HexDocCoreTest, UndoAndRedoEveryKindRestoreTheBytes) {
    // The length is given because the literal contains zero bytes and would otherwise end after
    // the first byte.
    const std::string start("\x01\x00\x02\x00\x03", 5);
    Load(start);
    // Holds the bytes before the first edit and after each one, so state i is what remains after
    // undoing edit i + 1. The edits cover single and multiple inserts, single and multiple
    // deletes, and an overwrite.
    std::vector<std::string> states{Bytes()};
    Insert(1, "Q");
    states.push_back(Bytes());
    Insert(2, std::string("\x00\x00\x07", 3));
    states.push_back(Bytes());
    ASSERT_TRUE(doc.DeleteBytes(0, 1));
    states.push_back(Bytes());
    ASSERT_TRUE(doc.DeleteBytes(1, 4));
    states.push_back(Bytes());
    ASSERT_TRUE(doc.OverwriteByte(0, 0xFF));
    states.push_back(Bytes());
    EXPECT_EQ(doc.Changes(), 5);

    // The index is signed because the loop counts down through 0 and ends at -1.
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_GE(doc.Undo(), 0);
        EXPECT_EQ(Bytes(), states[size_t(i)]) << "undo to state " << i;
    }
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Changes(), 0);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.CanRedo());
        doc.Redo();
        EXPECT_EQ(Bytes(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.Changes(), 5);
}

TEST_F(HexDocCoreTest, UndoReturnsTheEditOffset) {
    Load("abcdef");
    ASSERT_TRUE(doc.DeleteBytes(3, 2));
    EXPECT_EQ(doc.Undo(), 3);
    // With nothing left to undo or redo the result is -1 instead of an offset.
    EXPECT_EQ(doc.Undo(), -1);
    EXPECT_EQ(doc.Redo(), 3);
    EXPECT_EQ(doc.Redo(), -1);
}

TEST_F(HexDocCoreTest, RingHolds1023UndoableEdits) {
    Load("");
    // One edit more than can be undone, so the first one drops out of reach.
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE(doc.OverwriteByte(doc.Size(), uint8_t(i)));
    int undone = 0;
    while (doc.CanUndo()) {
        doc.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 1023);
    // The byte appended first, with value 0, can no longer be removed, and it still counts as one
    // change.
    EXPECT_EQ(doc.Size(), 1);
    EXPECT_EQ(doc.Data()[0], 0);
    EXPECT_EQ(doc.Changes(), 1);
}

TEST_F(HexDocCoreTest, NewEditEndsTheRedoChain) {
    Load("abc");
    Insert(0, "x");
    Insert(0, "y");
    doc.Undo();
    doc.Undo();
    EXPECT_TRUE(doc.CanRedo());
    // Recording an edit after two undos discards both redo steps, so x and y cannot come back.
    Insert(3, "z");
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.Redo(), -1);
    EXPECT_EQ(Bytes(), "abcz");
}

TEST_F(HexDocCoreTest, GroupIsUndoneAndRedoneAsOneStep) {
    Load("0123456789");
    Insert(0, "A"); // an older edit the group must not swallow
    doc.BeginUndoGroup();
    // Takes 2345 out of A0123456789; the insert below then puts three bytes, the first of them
    // zero, in the same place.
    ASSERT_TRUE(doc.DeleteBytes(3, 4));
    Insert(3, std::string("\x00xy", 3));
    doc.EndUndoGroup();
    const std::string grouped = Bytes();

    doc.Undo();
    EXPECT_EQ(Bytes(), "A0123456789");
    doc.Redo();
    EXPECT_EQ(Bytes(), grouped);
    // The first undo reverts the whole group, the second the older insert of A.
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(Bytes(), "0123456789");
}

TEST_F(HexDocCoreTest, GroupWithOneOrNoRecordDoesNotReachIntoOlderEdits) {
    Load("abc");
    Insert(0, "1");
    Insert(0, "2");
    doc.BeginUndoGroup();
    // An empty group must neither mark nor undo the records before it.
    doc.EndUndoGroup(); // nothing recorded
    EXPECT_FALSE(doc.CanRedo());
    doc.BeginUndoGroup();
    Insert(0, "3");
    // A group of one record acts like a plain edit: the undo below removes only the 3, and the
    // next one only the 2.
    doc.EndUndoGroup();

    doc.Undo();
    EXPECT_EQ(Bytes(), "21abc");
    doc.Undo();
    EXPECT_EQ(Bytes(), "1abc");
}

// Found by fuzz/HexFuzz.cpp: an edit written over an undone group's first record kept that
// record's group mark, so one Redo redid it and the edit after it together.
TEST_F(HexDocCoreTest, AnEditOverAnUndoneGroupBeginsNoGroup) {
    Load("");
    doc.BeginUndoGroup();
    Insert(0, "xy");
    ASSERT_TRUE(doc.DeleteBytes(0, 2));
    doc.EndUndoGroup();
    doc.Undo();
    // These two inserts take the places of the group's two undone records, so each must be redone
    // by itself.
    Insert(0, "a");
    Insert(0, "b");
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(Bytes(), "");
    doc.Redo();
    EXPECT_EQ(Bytes(), "a");
    doc.Redo();
    EXPECT_EQ(Bytes(), "ba");
}

TEST_F(HexDocCoreTest, UndoPastSaveMarksModifiedAndRedoBackClearsIt) {
    Load("abc");
    Insert(0, "x");
    EXPECT_EQ(listener.modified, (std::vector<bool>{true}));
    doc.MarkSaved();
    EXPECT_FALSE(doc.HasChanges());
    doc.Undo();
    EXPECT_TRUE(doc.HasChanges());
    doc.Redo();
    EXPECT_FALSE(doc.HasChanges());
    // Insert, save, undo past the save mark and redo back to it each flip the modified state once.
    EXPECT_EQ(listener.modified, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HexDocCoreTest, RefusedUndoLeavesTheRingInPlace) {
    Load("abc");
    Insert(1, "xy");
    doc.m_bCanResize = false;
    // Undoing an insert would shrink the document, which the fixed size forbids. The position in
    // the ring must not move, or the later undo would miss this record.
    EXPECT_EQ(doc.Undo(), -1);
    EXPECT_EQ(listener.refused, 1);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    doc.m_bCanResize = true;
    doc.Undo();
    EXPECT_EQ(Bytes(), "abc");
}

TEST_F(HexDocCoreTest, UndoOfMultiByteEditsWithZeroBytesRestoresTheirLength) {
    const std::string zeros("\x00\x00\x41\x00", 4);
    Load(zeros + zeros);
    // Only the first and last of the eight bytes stay. The removed ones include zeros, so their
    // number must come from a stored length and not from a search for a terminator.
    ASSERT_TRUE(doc.DeleteBytes(1, 6));
    EXPECT_EQ(doc.Size(), 2);
    doc.Undo();
    EXPECT_EQ(Bytes(), zeros + zeros);
    Insert(8, zeros);
    doc.Undo();
    EXPECT_EQ(Bytes(), zeros + zeros);
    doc.Redo();
    EXPECT_EQ(Bytes(), zeros + zeros + zeros);
}

TEST_F(HexDocCoreTest, UndoRecordLayoutIsPacked) {
    Load("");
    Insert(0, "xyz");
    const CHexUndoRecord& rec = doc.UndoRing().At(0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&rec);
    EXPECT_EQ(raw[4], HEXUNDO_INSERTN);
    int32_t nLen;
    // Copied bytewise because offset 10 is not aligned for a 32-bit integer.
    std::memcpy(&nLen, raw + 10, 4);
    EXPECT_EQ(nLen, 3);
    EXPECT_EQ(doc.UndoRing().Copy(0), (std::vector<uint8_t>{'x', 'y', 'z'}));
}

} // namespace

// Each edit, group, undo and redo is one notice with its source and span; a refused edit none.
TEST_F(HexDocCoreTest, EveryEditIsOneNoticeWithItsSource) {
    Load("0123456789");
    // Carried from step to step through each notice, so the steps must run in this order.
    int32_t follow = 7; // a caret on the 7
    // Runs one edit, expects exactly one notice, and moves the followed offset through it; the
    // byte there must still be the 7.
    auto step = [&](const char* what, auto edit, EChangeSource source, int pos, int removed,
                    int inserted) {
        listener.changes.clear();
        edit();
        ASSERT_EQ(listener.changes.size(), 1u) << what;
        const CChange& c = listener.changes[0];
        EXPECT_EQ(c.eSource, source) << what;
        EXPECT_EQ(c.nPos, pos) << what;
        EXPECT_EQ(c.nRemoved, removed) << what;
        EXPECT_EQ(c.nInserted, inserted) << what;
        follow = c.MapPos(follow);
        EXPECT_EQ(doc.ByteAt(follow), '7') << what;
    };
    step(
        "insert", [&] { Insert(0, "ab"); }, EChangeSource::Automation, 0, 0, 2);
    step(
        "overwrite", [&] { doc.OverwriteByte(0, 'Z'); }, EChangeSource::Automation, 0, 1, 1);
    step(
        "group",
        [&] {
            // The document is Zb0123456789 here. Deleting at 3 and inserting at 9 gives
            // Zb0345678--9. Position 9 after the deletion was 11 before it, so the merged span
            // runs from 3 to 11 on both sides: 8 removed, 8 inserted. The 7 moves from 9 to 7
            // although the span keeps its length, so mapping by the outer span alone would miss
            // it.
            doc.BeginUndoGroup();
            doc.DeleteBytes(3, 2);
            Insert(9, "--");
            doc.EndUndoGroup();
        },
        EChangeSource::Group, 3, 8, 8);
    step(
        "undo", [&] { doc.Undo(); }, EChangeSource::Undo, 3, 8, 8);
    step(
        "redo", [&] { doc.Redo(); }, EChangeSource::Redo, 3, 8, 8);
    step(
        "typing batch",
        [&] {
            // The batch passes its own source on to the notice; the same delete outside a batch
            // would report Automation.
            doc.BeginBatch(EChangeSource::Typing);
            doc.DeleteBytes(0, 1);
            doc.EndBatch();
        },
        EChangeSource::Typing, 0, 1, 0);
    listener.changes.clear();
    Load("x7");
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].eSource, EChangeSource::Bulk);
    EXPECT_EQ(listener.changes[0].nRemoved, 11);
    // The followed offset is 6 by now, beyond the two new bytes, so it is limited to their end.
    EXPECT_EQ(listener.changes[0].MapPos(follow), 2); // kept inside the new bytes
    listener.changes.clear();
    doc.m_bCanResize = false;
    EXPECT_FALSE(doc.DeleteBytes(0, 1));
    EXPECT_TRUE(listener.changes.empty());
}
