#include "difftool/ZvdIndex.h"
#include "ZvdTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Text of a small vocabulary with a long run of zeros in it: the run's key is listed far more
// often than a look-up may read, so windows at the run's edges are found through their bucket.
Bytes MixedOld() {
    Bytes data = ZvdTestData::Structured(30000, 71);
    data.insert(data.begin() + 12000, 9000, 0);
    const Bytes noise = ZvdTestData::Random(3000, 72);
    data.insert(data.begin() + 4000, noise.begin(), noise.end());
    return data;
}

struct Buckets {
    // Per bucket, its positions from the largest down.
    std::vector<std::vector<int32_t>> lists;
    explicit Buckets(const Bytes& data) : lists(kZvdHashSize) {
        for (size_t j = data.size() > 12 ? data.size() - 12 : 0; j-- > 0;)
            lists[ZvdHash(&data[j])].push_back(int32_t(j));
    }
};

struct Case {
    size_t nMax, nPart;
};
const Case kCases[] = {{kZvdMaxCandidates, 0}, {kZvdMaxCandidates, 4099}, {7, 1000}, {1, 0}};

// The first position of each bucket, and the lowest the walk may reach: the nMax-th from the
// top, or 0 when the bucket is shorter; the same whatever the build's parts.
TEST(ZvdIndex, TopAndFloorOfEveryBucket) {
    const Bytes data = MixedOld();
    const Buckets expect(data);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "bound " << c.nMax << ", part " << c.nPart);
        CZvdIndex index(c.nMax, c.nPart);
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        for (uint32_t h = 0; h < kZvdHashSize; ++h) {
            const auto& e = expect.lists[h];
            ASSERT_EQ(index.Top(h), e.empty() ? -1 : e.front()) << "bucket " << h;
            const int32_t nFloor = e.size() >= c.nMax ? e[c.nMax - 1] : 0;
            ASSERT_EQ(index.Floor(h), nFloor) << "bucket " << h;
        }
    }
}

// A look-up gives positions from the largest down, below its bound and not below the floor,
// and among them every position whose thirteen bytes equal the window's: for windows of OLD
// itself, of an edited copy, and at each edge of the run of zeros.
TEST(ZvdIndex, MatchesHoldEveryEqualWindowLargestFirst) {
    const Bytes data = MixedOld();
    const Bytes edited = ZvdTestData::Edited(data, 40, 73);
    std::vector<std::pair<const uint8_t*, size_t>> windows;
    for (size_t j = 0; j + 13 <= data.size(); j += 37)
        windows.push_back({data.data() + j, j});
    for (size_t j = 0; j + 13 <= edited.size(); j += 101)
        windows.push_back({edited.data() + j, j});
    for (size_t edge : {15000u, 24000u}) // OLD's run of zeros
        for (size_t j = edge - 14; j < edge + 2; ++j)
            windows.push_back({data.data() + j, j});
    const Buckets buckets(data);
    size_t nFound = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "bound " << c.nMax << ", part " << c.nPart);
        CZvdIndex index(c.nMax, c.nPart);
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        for (const auto& [p, at] : windows) {
            const uint32_t h = ZvdHash(p);
            for (int32_t nBelow : {index.Top(h), int32_t(at), int32_t(data.size())}) {
                std::vector<int32_t> want;
                for (int32_t q : buckets.lists[h])
                    if (q < nBelow && q >= index.Floor(h) && std::memcmp(&data[q], p, 13) == 0)
                        want.push_back(q);
                CZvdIndex::CMatches matches(index, h, p, nBelow);
                std::vector<int32_t> got;
                for (int32_t q; matches.Next(q);)
                    got.push_back(q);
                ASSERT_TRUE(std::is_sorted(got.rbegin(), got.rend()));
                ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
                ASSERT_TRUE(got.empty() || (got.front() < nBelow && got.back() >= index.Floor(h)));
                std::vector<int32_t> kept;
                for (int32_t q : got)
                    if (std::memcmp(&data[q], p, 13) == 0)
                        kept.push_back(q);
                ASSERT_EQ(kept, want) << "window at " << at << " below " << nBelow;
                nFound += want.size();
            }
        }
    }
    EXPECT_GT(nFound, windows.size());
}

TEST(ZvdIndex, TwelveBytesOrLessIndexNothing) {
    for (size_t n : {0u, 7u, 12u}) {
        const Bytes data = ZvdTestData::Random(n, 62);
        CZvdIndex index;
        ASSERT_TRUE(index.Build(data.data(), data.size()));
        for (uint32_t h = 0; h < kZvdHashSize; ++h)
            ASSERT_EQ(index.Top(h), -1);
    }
}

} // namespace
