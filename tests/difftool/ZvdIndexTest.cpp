#include "difftool/ZvdIndex.h"
#include "ZvdTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every bucket, whatever the segment size, lists its positions from the largest down and
// stops at the bound; positions of the last twelve-byte window are never listed. Each segment
// costs a table of all buckets, so the data is a few hundred bytes: the segments of one
// position take its first 64.
TEST(ZvdIndex, BucketsListLargestPositionFirstAcrossSegments) {
    Bytes all = ZvdTestData::Structured(360, 61);
    all.insert(all.begin() + 20, 120, 0); // one bucket holding a long run
    struct Case {
        size_t nBytes, nSegment;
    };
    static const Case kCases[] = {
        {64, 1}, {480, 5}, {480, 13}, {480, 100}, {480, CZvdIndex::kSegment}};
    std::vector<int32_t> got;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nBytes << " bytes, segment " << c.nSegment);
        const Bytes data(all.begin(), all.begin() + long(c.nBytes));
        std::vector<std::vector<int32_t>> expect(kZvdHashSize);
        for (size_t j = data.size() - 12; j-- > 0;)
            expect[ZvdHash(&data[j])].push_back(int32_t(j));
        const auto longest =
            std::max_element(expect.begin(), expect.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
        ASSERT_GT(longest->size(), 3 * std::min<size_t>(c.nSegment, 10));
        CZvdIndex index(c.nSegment);
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        for (size_t nMax : {size_t(1), size_t(5), size_t(7), std::numeric_limits<size_t>::max()})
            for (uint32_t h = 0; h < kZvdHashSize; ++h) {
                const auto& e = expect[h];
                if (e.empty() && h % 61)
                    continue; // a sample of the empty buckets
                const size_t n = index.Gather(h, nMax, got);
                ASSERT_LE(n, got.size());
                const std::vector<int32_t> want(e.begin(),
                                                e.begin() + long(std::min(nMax, e.size())));
                ASSERT_EQ(std::vector<int32_t>(got.begin(), got.begin() + long(n)), want)
                    << "bucket " << h << " bound " << nMax;
            }
    }
}

// A position is kept as its offset within its segment: offsets past 16 bits, and segments that
// start past them, still give every position back.
TEST(ZvdIndex, OffsetsPastSixteenBitsGiveThePositionsBack) {
    const Bytes data = ZvdTestData::Random(3 * 65536 + 700, 63);
    std::vector<std::vector<int32_t>> expect(kZvdHashSize);
    for (size_t j = data.size() - 12; j-- > 0;)
        expect[ZvdHash(&data[j])].push_back(int32_t(j));
    std::vector<int32_t> got;
    for (size_t nSegment : {CZvdIndex::kSegment, size_t(70001), size_t(65536)}) {
        SCOPED_TRACE(nSegment);
        CZvdIndex index(nSegment);
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        size_t nSeen = 0;
        for (uint32_t h = 0; h < kZvdHashSize; ++h) {
            const size_t n = index.Gather(h, std::numeric_limits<size_t>::max(), got);
            ASSERT_EQ(std::vector<int32_t>(got.begin(), got.begin() + long(n)), expect[h])
                << "bucket " << h;
            nSeen += n;
        }
        EXPECT_EQ(nSeen, data.size() - 12);
    }
}

TEST(ZvdIndex, TwelveBytesOrLessIndexNothing) {
    const Bytes data = ZvdTestData::Random(12, 62);
    CZvdIndex index;
    ASSERT_TRUE(index.Build(data.data(), data.size()));
    std::vector<int32_t> got;
    EXPECT_EQ(index.Gather(ZvdHash(data.data()), 10, got), 0u);
}

} // namespace
