#include "difftool/ZvdGenerator.h"
#include "ZvdReference.h"
#include "ZvdTestData.h"
#include "difftool/ZvdIndex.h"
#include "difftool/ZvdRebuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromString(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct Generated {
    Bytes literal;
    std::vector<CZvdPiece> pieces;
};

Generated Generate(const Bytes& oldData, const Bytes& newData, size_t nMax = kZvdMaxCandidates,
                   size_t nSegment = 0) {
    CZvdGenerator gen(nMax, nSegment);
    Generated g{newData, {}};
    EXPECT_EQ(gen.Run(oldData.data(), oldData.size(), g.literal), EZvdGen::Ok);
    g.pieces = gen.Pieces();
    return g;
}

Bytes BodyOf(const Generated& g) {
    Bytes body;
    EXPECT_TRUE(CZvdGenerator::WriteBody(g.literal, g.pieces, [&](const void* p, size_t n) {
        body.insert(body.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return true;
    }));
    return body;
}

Bytes Rebuilt(const Bytes& body, const Bytes& oldData) {
    CZvdMemReader in(body.data(), body.size());
    Bytes out;
    EXPECT_EQ(ZvdRebuild(in, oldData.data(), oldData.size(), out), EZvdRebuild::Ok);
    return out;
}

} // namespace

TEST(ZvdHash, FollowsShiftTableAndStaysInRange) {
    uint8_t w[12] = {};
    EXPECT_EQ(ZvdHash(w), 0x5BA1u);
    static const int kShift[12] = {0, 5, 9, 8, 7, 2, 9, 1, 0, 5, 8, 3};
    for (int k = 0; k < 12; ++k) {
        std::memset(w, 0, sizeof w);
        w[k] = 1;
        EXPECT_EQ(ZvdHash(w), 0x5BA1u ^ (1u << kShift[k])) << "byte " << k;
    }
    std::memset(w, 0xFF, sizeof w);
    EXPECT_LT(ZvdHash(w), kZvdHashSize);
}

TEST(ZvdCommon, CountsLeadingEqualBytesAndOneLessWhenAllEqual) {
    const Bytes a = ZvdTestData::Random(64, 3);
    for (size_t n = 1; n <= 40; ++n)
        for (size_t diff = 0; diff <= n; ++diff) {
            Bytes b = a;
            if (diff < n)
                b[diff] ^= 0x10;
            const size_t expect = diff < n ? diff : n - 1;
            ASSERT_EQ(ZvdCommon(a.data(), b.data(), n), expect) << n << " " << diff;
        }
}

TEST(ZvdGenerator, ShortInputsGiveWholeNewAsLiteral) {
    const Bytes big = ZvdTestData::Random(200, 1);
    struct Case {
        size_t nOld, nNew;
    } cases[] = {{0, 100}, {12, 100}, {200, 12}, {200, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nOld) + "/" + std::to_string(c.nNew));
        // NEW taken from OLD, so anything indexed would match.
        const Bytes oldData(big.begin(), big.begin() + long(c.nOld));
        const Bytes newData(big.begin(), big.begin() + long(c.nNew));
        Generated g = Generate(oldData, newData);
        EXPECT_TRUE(g.pieces.empty());
        EXPECT_EQ(g.literal, newData);
    }
}

TEST(ZvdGenerator, FirstCandidateOfBucketIsNeverRecorded) {
    // Random bytes: every window has a bucket of its own.
    const Bytes oldData = ZvdTestData::Random(40, 11);
    std::set<uint32_t> hashes;
    for (size_t j = 0; j + 12 < oldData.size(); ++j)
        hashes.insert(ZvdHash(&oldData[j]));
    ASSERT_EQ(hashes.size(), oldData.size() - 12);
    Generated g = Generate(oldData, oldData);
    EXPECT_TRUE(g.pieces.empty());
    EXPECT_EQ(g.literal, oldData);
}

TEST(ZvdGenerator, PieceReachingEndOfDataIsOneByteShort) {
    // OLD holds P whole and, later, a copy of P's first 14 bytes: that copy heads the bucket
    // and sets best to 14; the whole P is then found, one byte short of the NEW data's end.
    const Bytes p = ZvdTestData::Random(20, 5);
    Bytes oldData = p;
    const Bytes filler = ZvdTestData::Random(20, 6);
    oldData.insert(oldData.end(), filler.begin(), filler.end());
    oldData.insert(oldData.end(), p.begin(), p.begin() + 14);
    oldData.push_back(uint8_t(p[14] ^ 0x55));
    oldData.insert(oldData.end(), filler.begin(), filler.end());
    Generated g = Generate(oldData, p);
    ASSERT_EQ(g.pieces.size(), 1u);
    EXPECT_EQ(g.pieces[0], (CZvdPiece{0, 0, 19}));
    EXPECT_EQ(g.literal, Bytes{p[19]});
    EXPECT_EQ(Rebuilt(BodyOf(g), oldData), p);
}

TEST(ZvdGenerator, BodyBytesAreCountLiteralCountAndPiecesLastFoundFirst) {
    Generated g{FromString("xyz"), {{1, 2, 13}, {100, 0, 20}}};
    const Bytes body = BodyOf(g);
    const Bytes expect = {3, 0,  0, 0, 'x', 'y', 'z', 2, 0, 0, 0, 100, 0, 0,  0, 0, 0, 0,
                          0, 20, 0, 0, 0,   1,   0,   0, 0, 2, 0, 0,   0, 13, 0, 0, 0};
    EXPECT_EQ(body, expect);
}

// The fast generator must find exactly the pieces the step-by-step rules find.
TEST(ZvdGenerator, MatchesReferenceRulesAndRoundTrips) {
    struct Case {
        const char* name;
        Bytes oldData, newData;
    };
    std::vector<Case> cases;
    const Bytes rnd = ZvdTestData::Random(30000, 21);
    const Bytes txt = ZvdTestData::Structured(30000, 22);
    cases.push_back({"random edited", rnd, ZvdTestData::Edited(rnd, 30, 23)});
    cases.push_back({"structured edited", txt, ZvdTestData::Edited(txt, 30, 24)});
    cases.push_back({"identical", txt, txt});
    cases.push_back({"unrelated", rnd, ZvdTestData::Random(5000, 25)});
    cases.push_back({"moved halves", rnd, [&] {
                         Bytes v(rnd.begin() + 15000, rnd.end());
                         v.insert(v.end(), rnd.begin(), rnd.begin() + 15000);
                         return v;
                     }()});
    cases.push_back(
        {"new grows", ZvdTestData::Structured(3000, 26), ZvdTestData::Structured(9000, 26)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZvdReferenceResult ref = ZvdReferenceGenerate(c.oldData, c.newData);
        const Generated g = Generate(c.oldData, c.newData);
        EXPECT_EQ(g.pieces, ref.pieces);
        EXPECT_EQ(g.literal, ref.literal);
        EXPECT_EQ(Rebuilt(BodyOf(g), c.oldData), c.newData);
        // Buckets spread over many index segments give the same candidates in the same order.
        const Generated seg = Generate(c.oldData, c.newData, kZvdMaxCandidates, 997);
        EXPECT_EQ(seg.pieces, ref.pieces);
        EXPECT_EQ(seg.literal, ref.literal);
    }
}

// Runs of one byte value put almost every position into one bucket; the walk is bounded so
// such files still finish, and the output only departs from the full walk where a bucket is
// longer than the bound. Each index segment costs a table of all buckets, so OLD is a few
// kilobytes and the smallest segment still holds fewer of a bucket's positions than the bound.
TEST(ZvdGenerator, CandidateBoundKeepsOutputForShortBucketsAndRoundTripsLongOnes) {
    const Bytes txt = ZvdTestData::Structured(3000, 31);
    const Bytes edited = ZvdTestData::Edited(txt, 8, 32);
    std::vector<int> bucket(kZvdHashSize, 0);
    for (size_t j = 0; j + 12 < txt.size(); ++j)
        ++bucket[ZvdHash(&txt[j])];
    const size_t nLongest = size_t(*std::max_element(bucket.begin(), bucket.end()));
    ASSERT_GT(nLongest, 10u); // well past the bound of 4 below

    const ZvdReferenceResult ref = ZvdReferenceGenerate(txt, edited);
    const Generated atLongest = Generate(txt, edited, nLongest);
    EXPECT_EQ(atLongest.pieces, ref.pieces);
    EXPECT_EQ(atLongest.literal, ref.literal);

    const Generated bounded = Generate(txt, edited, 4);
    EXPECT_NE(bounded.pieces, ref.pieces);
    EXPECT_EQ(Rebuilt(BodyOf(bounded), txt), edited);
    // The bound counts candidates across index segments, largest positions first.
    for (size_t nSegment : {50u, 333u, 3001u}) {
        const Generated seg = Generate(txt, edited, 4, nSegment);
        EXPECT_EQ(seg.pieces, bounded.pieces) << nSegment;
        EXPECT_EQ(seg.literal, bounded.literal) << nSegment;
    }
}

// Runs of zeros between text, and NEW with random bytes written just before and after them:
// the windows at the edges share a key with thousands of positions and are found through
// their bucket; with the bound at the longest bucket the output is still the full walk's.
TEST(ZvdGenerator, EdgesOfLongRunsMatchReference) {
    Bytes oldData = ZvdTestData::Structured(20000, 81);
    for (size_t at : {size_t(3000), size_t(9000), size_t(16000)})
        oldData.insert(oldData.begin() + long(at), 4000 + at / 10, 0);
    Bytes newData = oldData;
    const Bytes noise = ZvdTestData::Random(40, 82);
    for (size_t at : {size_t(2990), size_t(7300), size_t(9010), size_t(21000), size_t(26000)})
        std::copy(noise.begin(), noise.begin() + 7 + long(at % 11), newData.begin() + long(at));
    std::vector<size_t> bucket(kZvdHashSize, 0);
    for (size_t j = 0; j + 12 < oldData.size(); ++j)
        ++bucket[ZvdHash(&oldData[j])];
    const size_t nLongest = *std::max_element(bucket.begin(), bucket.end());
    ASSERT_GT(nLongest, 6 * size_t(CZvdIndex::kLongKey));
    const ZvdReferenceResult ref = ZvdReferenceGenerate(oldData, newData);
    for (size_t nSegment : {size_t(0), size_t(5003)}) {
        const Generated g = Generate(oldData, newData, nLongest, nSegment);
        EXPECT_EQ(g.pieces, ref.pieces) << nSegment;
        EXPECT_EQ(g.literal, ref.literal) << nSegment;
    }
    EXPECT_GT(ref.pieces.size(), 10u);
}

TEST(ZvdGenerator, ZeroFilledDataFinishesAndRoundTrips) {
    Bytes oldData(6 << 20, 0);
    const Bytes noise = ZvdTestData::Random(4096, 41);
    for (size_t at : {size_t(1000), size_t(3 << 20), size_t(5 << 20)})
        std::copy(noise.begin(), noise.end(), oldData.begin() + long(at));
    Bytes newData = oldData;
    newData.insert(newData.begin() + (2 << 20), noise.begin(), noise.begin() + 300);
    newData.erase(newData.begin() + (4 << 20), newData.begin() + (4 << 20) + 5000);
    newData[5 << 20] ^= 1;
    const Generated g = Generate(oldData, newData);
    EXPECT_LT(g.literal.size(), newData.size() / 100);
    EXPECT_EQ(Rebuilt(BodyOf(g), oldData), newData);
}

TEST(ZvdGenerator, AbortStopsAtFirstPieceAndProgressRises) {
    const Bytes txt = ZvdTestData::Structured(20000, 51);
    const Bytes edited = ZvdTestData::Edited(txt, 10, 52);
    std::vector<int> seen;
    CZvdGenerator gen;
    Bytes work = edited;
    EXPECT_EQ(gen.Run(txt.data(), txt.size(), work,
                      [&](int p) {
                          seen.push_back(p);
                          return true;
                      }),
              EZvdGen::Ok);
    ASSERT_EQ(seen.size(), gen.Pieces().size());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 100);

    work = edited;
    int nCalls = 0;
    EXPECT_EQ(gen.Run(txt.data(), txt.size(), work, [&](int) { return ++nCalls < 1; }),
              EZvdGen::Aborted);
    EXPECT_EQ(nCalls, 1);
}
