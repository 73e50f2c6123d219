/*
 * Exercises applying a body, which is a literal plus a list of insertion records, to a base
 * buffer. Bodies are assembled by hand with Body, decoded through Apply, and compared with
 * PlainInsertions, a simple model that shifts bytes in a vector. Around that comparison stand
 * malformed, oversized, mutated and aborted inputs, where the status and the state of the output
 * buffer matter. The last test drives CZvdLayout directly, without a body, to pin how runs are
 * split and emitted.
 */
#include "difftool/ZvdRebuild.h"
#include "ZvdTestData.h"
#include "difftool/ZvdFormat.h"
#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdLayout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// Layout: 4-byte literal length, the literal, 4-byte record count, then 12 bytes per record.
// Records are written in the order given, so the caller must pass them in the order they are to be
// applied.
Bytes Body(const Bytes& literal, const std::vector<CZvdPiece>& applyOrder) {
    Bytes b(4);
    ZvdPut32(b.data(), uint32_t(literal.size()));
    b.insert(b.end(), literal.begin(), literal.end());
    b.resize(b.size() + 4 + 12 * applyOrder.size());
    // Taken only after the last resize, which may reallocate and would leave an earlier pointer
    // dangling.
    uint8_t* p = b.data() + 4 + literal.size();
    ZvdPut32(p, uint32_t(applyOrder.size()));
    for (size_t i = 0; i < applyOrder.size(); ++i)
        ZvdPutPiece(p + 4 + 12 * i, applyOrder[i]);
    return b;
}

EZvdRebuild Apply(const Bytes& body, const Bytes& base, Bytes& out) {
    CZvdMemReader in(body.data(), body.size());
    return ZvdRebuild(in, base.data(), base.size(), out);
}

// Inserting by moving bytes, the plain way, to hold the tree against.
Bytes PlainInsertions(Bytes work, const Bytes& base, const std::vector<CZvdPiece>& pieces) {
    // Each newOffset refers to the data as already grown by the earlier pieces, so the order
    // matters. Lengths of zero or less insert nothing; a negative one would otherwise form a
    // reversed iterator range.
    for (const auto& p : pieces)
        if (p.length > 0)
            work.insert(work.begin() + p.newOffset, base.begin() + p.oldOffset,
                        base.begin() + p.oldOffset + p.length);
    return work;
}

} // namespace

TEST(ZvdRebuild, NoPiecesRebuildsLiteral) {
    const Bytes lit = ZvdTestData::Random(500, 1);
    Bytes out;
    EXPECT_EQ(Apply(Body(lit, {}), {}, out), EZvdRebuild::Ok);
    EXPECT_EQ(out, lit);
    // Here out still holds the 500 bytes from the first call, so an empty result also shows that
    // success replaces old content.
    EXPECT_EQ(Apply(Body({}, {}), {}, out), EZvdRebuild::Ok);
    EXPECT_TRUE(out.empty());
}

TEST(ZvdRebuild, InsertionsAtEveryKindOfPlaceMatchPlainInsertion) {
    const Bytes base = ZvdTestData::Random(1000, 2);
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        Bytes lit = ZvdTestData::Random(rng() % 50, rng());
        std::vector<CZvdPiece> pieces;
        int64_t len = int64_t(lit.size());
        for (int i = 0; i < 40; ++i) {
            const int32_t from = int32_t(rng() % 1000);
            // Keeps from + n within the 1000-byte base: from 990 allows lengths 0 to 10, so empty
            // insertions occur too.
            const int32_t n = int32_t(rng() % (1000 - from + 1));
            // Start, end and middle of the working data, and inside earlier pieces.
            const int32_t at = i % 3 == 0   ? 0
                               : i % 3 == 1 ? int32_t(len)
                                            : int32_t(rng() % (len + 1));
            pieces.push_back({from, at, n});
            // Tracks the working size, so the next offset is at most the current end, where
            // insertion is still allowed.
            len += n;
        }
        Bytes out;
        ASSERT_EQ(Apply(Body(lit, pieces), base, out), EZvdRebuild::Ok);
        ASSERT_EQ(out, PlainInsertions(lit, base, pieces)) << "round " << round;
    }
}

TEST(ZvdRebuild, RecordChecksRefuseWithoutOverflow) {
    const Bytes base = ZvdTestData::Random(100, 4);
    const Bytes lit = ZvdTestData::Random(10, 5);
    struct Case {
        const char* name;
        CZvdPiece piece;
        // True means the record is accepted and the result equals plain insertion, which for a
        // negative length is the unchanged literal. The limits are inclusive: with 100 base bytes,
        // 90 + 10 passes and 91 + 10 does not. 0x7FFFFFF0 + 0x20 exceeds INT32_MAX, so a wrapped
        // 32-bit sum would look negative and slip under the limit.
        bool bOk;
    } cases[] = {
        {"at end of working data", {0, 10, 5}, true},
        {"past working data", {0, 11, 5}, false},
        {"negative new offset", {0, -1, 5}, false},
        {"negative old offset", {-1, 0, 5}, false},
        {"range to end of base", {90, 0, 10}, true},
        {"range past end of base", {91, 0, 10}, false},
        {"offset plus length overflows 32 bits", {0x7FFFFFF0, 0, 0x20}, false},
        {"length overflows with small offset", {50, 0, 0x7FFFFFFF}, false},
        {"negative length inserts nothing", {50, 3, -40}, true},
        {"most negative length", {0, 0, INT32_MIN}, true},
        {"zero length", {100, 10, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty marker, so a refused record can be seen to leave the caller's buffer alone.
        Bytes out = {42};
        const EZvdRebuild res = Apply(Body(lit, {c.piece}), base, out);
        EXPECT_EQ(res, c.bOk ? EZvdRebuild::Ok : EZvdRebuild::ReadError);
        if (c.bOk)
            EXPECT_EQ(out, PlainInsertions(lit, base, {c.piece}));
        else
            EXPECT_EQ(out, Bytes{42}); // untouched
    }
}

TEST(ZvdRebuild, CountsLargerThanTheInputAreRefused) {
    const Bytes base = ZvdTestData::Random(100, 6);
    struct Case {
        const char* name;
        // Counts are little-endian. F0 FF FF FF claims 0xFFFFFFF0 literal bytes with 3 present;
        // the large record count is followed by 12 bytes, room for one record; the last body has
        // 11 of a record's 12 bytes.
        Bytes body;
    } cases[] = {
        {"empty", {}},
        {"L cut short", {5, 0}},
        {"L beyond input", {0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
        {"literal one byte short", {4, 0, 0, 0, 1, 2, 3}},
        {"M missing", {1, 0, 0, 0, 9}},
        {"M beyond input",
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"record cut short", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(Apply(c.body, base, out), EZvdRebuild::ReadError);
    }
}

TEST(ZvdRebuild, WorkingDataCannotOutgrowSignedOffsets) {
    // 3 records of almost 1 GiB each, from a base that is only claimed to be that big: the
    // third would take the working data past 2^31 - 1.
    const size_t nBase = size_t(1) << 30;
    // Two records give 2 * (2^30 - 1) = 2^31 - 2 bytes, which still fits; the third would exceed
    // the limit.
    const Bytes body = Body(
        {}, {{0, 0, int32_t(nBase - 1)}, {0, 0, int32_t(nBase - 1)}, {0, 0, int32_t(nBase - 1)}});
    CZvdMemReader in(body.data(), body.size());
    Bytes out;
    int nRecords = 0;
    // The base is never read before the checks pass, so a null pointer stands for it.
    EXPECT_EQ(ZvdRebuild(in, nullptr, nBase, out,
                         [&](int) {
                             ++nRecords;
                             return true;
                         }),
              EZvdRebuild::ReadError);
    // The third record is refused before the callback is called for it.
    EXPECT_EQ(nRecords, 2);
}

TEST(ZvdRebuild, MutatedBodiesNeverReadOutside) {
    const Bytes base = ZvdTestData::Structured(3000, 7);
    Bytes newData = ZvdTestData::Edited(base, 15, 8);
    CZvdGenerator gen;
    ASSERT_EQ(gen.Run(base.data(), base.size(), newData), EZvdGen::Ok);
    // Run has reduced newData to the literal. Pieces come in the order found, and rebuilding needs
    // the last found first, hence the reverse iterators.
    const Bytes body = Body(newData, {gen.Pieces().rbegin(), gen.Pieces().rend()});
    std::mt19937 rng(9);
    int nOk = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes m = body;
        for (int k = 0; k < 3; ++k)
            m[rng() % m.size()] = uint8_t(rng());
        // Every seventh round also cuts the body to a random shorter length, possibly zero.
        if (round % 7 == 0)
            m.resize(rng() % m.size());
        Bytes out;
        // Either outcome is acceptable for one round: a changed literal byte still decodes, while
        // a changed count or offset may be refused.
        nOk += Apply(m, base, out) == EZvdRebuild::Ok;
    }
    EXPECT_GT(nOk, 0);
}

TEST(ZvdRebuild, AbortAfterFirstRecord) {
    const Bytes base = ZvdTestData::Random(100, 10);
    const Bytes body = Body({1, 2}, {{0, 0, 5}, {5, 1, 5}, {10, 2, 5}});
    CZvdMemReader in(body.data(), body.size());
    std::vector<int> seen;
    Bytes out = {7};
    EXPECT_EQ(ZvdRebuild(in, base.data(), base.size(), out,
                         [&](int p) {
                             seen.push_back(p);
                             // Returning false at the first call ends the run: no second value is
                             // seen, and out keeps its old content although one record was already
                             // accepted.
                             return false;
                         }),
              EZvdRebuild::Aborted);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(out, Bytes{7});
}

TEST(ZvdLayout, SplitsSegmentsAcrossInsertions) {
    const Bytes lit = {'a', 'b', 'c', 'd'}, base = {'X', 'Y', 'Z'};
    // Starts as one literal run of 4 bytes. The insertion at 3 falls inside XYZ and splits it into
    // X and YZ around the new Z; those at 8 and 0 touch the two ends.
    CZvdLayout layout(lit.size());
    layout.Insert(2, CZvdLayout::Base, 0, 3); // abXYZcd
    layout.Insert(3, CZvdLayout::Base, 2, 1); // abXZYZcd
    layout.Insert(8, CZvdLayout::Base, 1, 1); // abXZYZcdY
    layout.Insert(0, CZvdLayout::Base, 1, 2); // YZabXZYZcdY
    Bytes out(layout.Length());
    layout.CopyTo(out.data(), lit.data(), base.data());
    EXPECT_EQ(std::string(out.begin(), out.end()), "YZabXZYZcdY");

    // Emitted run by run: the split literal and base runs in order, and a failing sink stops it.
    std::vector<std::string> runs;
    EXPECT_TRUE(layout.Emit(lit.data(), base.data(), [&runs](const uint8_t* p, size_t n) {
        runs.emplace_back(p, p + n);
        return true;
    }));
    EXPECT_EQ(runs, (std::vector<std::string>{"YZ", "ab", "X", "Z", "YZ", "cd", "Y"}));
    int nCalls = 0;
    // The sink fails on its third call, so Emit must return false without offering the remaining
    // four of the seven runs.
    EXPECT_FALSE(layout.Emit(lit.data(), base.data(),
                             [&nCalls](const uint8_t*, size_t) { return ++nCalls < 3; }));
    EXPECT_EQ(nCalls, 3);
}
