#include "difftool/ZvdIndex.h"
#include "ZvdTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every bucket, whatever the segment size, lists its positions from the largest down and
// stops at the bound; positions of the last twelve-byte window are never listed.
TEST(ZvdIndex, BucketsListLargestPositionFirstAcrossSegments) {
    Bytes data = ZvdTestData::Structured(6000, 61);
    data.insert(data.begin() + 2500, 700, 0); // one bucket holding a long run
    std::vector<std::vector<int32_t>> expect(kZvdHashSize);
    for (size_t j = data.size() - 12; j-- > 0;)
        expect[ZvdHash(&data[j])].push_back(int32_t(j));
    const auto longest =
        std::max_element(expect.begin(), expect.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    ASSERT_GT(longest->size(), 600u);
    std::vector<int32_t> got;
    for (size_t nSegment : {size_t(1), size_t(13), size_t(1000), CZvdIndex::kSegment}) {
        SCOPED_TRACE(nSegment);
        CZvdIndex index(nSegment);
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        for (size_t nMax : {size_t(1), size_t(5), std::numeric_limits<size_t>::max()})
            for (uint32_t h = 0; h < kZvdHashSize; ++h) {
                const size_t n = index.Gather(h, nMax, got);
                ASSERT_LE(n, got.size());
                const auto& e = expect[h];
                const std::vector<int32_t> want(e.begin(),
                                                e.begin() + long(std::min(nMax, e.size())));
                ASSERT_EQ(std::vector<int32_t>(got.begin(), got.begin() + long(n)), want)
                    << "bucket " << h << " bound " << nMax;
            }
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
