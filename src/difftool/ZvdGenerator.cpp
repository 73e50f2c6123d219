#include "difftool/ZvdGenerator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

uint32_t ZvdHash(const uint8_t* p) {
    return 0x5BA1u ^ p[0] ^ (uint32_t(p[1]) << 5) ^ (uint32_t(p[2]) << 9) ^ (uint32_t(p[3]) << 8) ^
           (uint32_t(p[4]) << 7) ^ (uint32_t(p[5]) << 2) ^ (uint32_t(p[6]) << 9) ^
           (uint32_t(p[7]) << 1) ^ p[8] ^ (uint32_t(p[9]) << 5) ^ (uint32_t(p[10]) << 8) ^
           (uint32_t(p[11]) << 3);
}

size_t ZvdCommon(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const uint64_t d = x ^ y;
            const int nBits = std::endian::native == std::endian::little ? std::countr_zero(d)
                                                                         : std::countl_zero(d);
            return i + size_t(nBits / 8);
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i == n ? n - 1 : i;
}

namespace {

// Hash table and chain of the OLD positions: each bucket lists its positions from the largest
// down.
struct CZvdIndex {
    std::unique_ptr<int32_t[]> table, chain;

    bool Build(const uint8_t* pOld, size_t nOld) {
        table.reset(new (std::nothrow) int32_t[kZvdHashSize]);
        chain.reset(new (std::nothrow) int32_t[std::max<size_t>(nOld, 1)]);
        if (!table || !chain)
            return false;
        std::fill_n(table.get(), kZvdHashSize, -1);
        for (size_t j = 0; j + kZvdWindow < nOld; ++j) {
            const uint32_t h = ZvdHash(pOld + j);
            chain[j] = table[h];
            table[h] = int32_t(j);
        }
        return true;
    }
};

} // namespace

// The NEW data is compacted in place: bytes before w are the kept prefix (final literal bytes),
// bytes from r on are still unread. Cutting a piece only advances r, so no tail is ever moved.
EZvdGen CZvdGenerator::Run(const uint8_t* pOld, size_t nOld, std::vector<uint8_t>& newData,
                           const ZvdPieceFn& onPiece) {
    m_pieces.clear();
    constexpr size_t kMax = size_t(std::numeric_limits<int32_t>::max());
    if (nOld > kMax || newData.size() > kMax)
        return EZvdGen::NoMemory;
    CZvdIndex index;
    if (!index.Build(pOld, nOld))
        return EZvdGen::NoMemory;
    uint8_t* buf = newData.data();
    const size_t nNew = newData.size();
    size_t w = 0, r = 0;
    while (nNew - r > kZvdWindow) {
        const int32_t pos = index.table[ZvdHash(buf + r)];
        if (pos >= 0) {
            size_t best = ZvdCommon(pOld + pos, buf + r, std::min(nNew - r, nOld - size_t(pos)));
            size_t nWalked = 0;
            for (int32_t q = pos; q >= 0 && nWalked < m_nMaxCandidates; q = index.chain[q]) {
                ++nWalked;
                const size_t c = ZvdCommon(pOld + q, buf + r, std::min(nNew - r, nOld - size_t(q)));
                if (c <= best)
                    continue;
                best = c;
                if (c <= kZvdWindow)
                    continue;
                m_pieces.push_back({q, int32_t(w), int32_t(c)});
                r += c;
                const size_t nCur = w + (nNew - r);
                if (onPiece && !onPiece(int(uint64_t(w) * 100 / nCur)))
                    return EZvdGen::Aborted;
            }
        }
        buf[w++] = buf[r++];
    }
    if (r != w)
        std::memmove(buf + w, buf + r, nNew - r);
    newData.resize(w + (nNew - r));
    return EZvdGen::Ok;
}

bool CZvdGenerator::WriteBody(const std::vector<uint8_t>& literal,
                              const std::vector<CZvdPiece>& pieces, const SinkFn& sink) {
    uint8_t count[4];
    ZvdPut32(count, uint32_t(literal.size()));
    if (!sink(count, 4) || !sink(literal.data(), literal.size()))
        return false;
    std::vector<uint8_t> list(4 + kZvdPieceSize * pieces.size());
    ZvdPut32(list.data(), uint32_t(pieces.size()));
    uint8_t* p = list.data() + 4;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, p += kZvdPieceSize)
        ZvdPutPiece(p, *it);
    return sink(list.data(), list.size());
}
