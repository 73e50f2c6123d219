#include "difftool/ZvdGenerator.h"

#include "difftool/ZvdIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

size_t ZvdCommon(const uint8_t* a, const uint8_t* b, size_t n) {
    const size_t i = ZvdEqualPrefix(a, b, n);
    return i == n ? n - 1 : i;
}

size_t ZvdEqualPrefix(const uint8_t* a, const uint8_t* b, size_t n) {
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
    return i;
}

// Literal bytes are handed on in parts of this size; NEW is asked for and let go of in steps
// of this size.
constexpr size_t kLiteralPart = size_t(64) << 10;
constexpr size_t kNewStep = size_t(1) << 20;

EZvdGen CZvdGenerator::Run(const uint8_t* pOld, size_t nOld, std::vector<uint8_t>& newData,
                           const ZvdPieceFn& onPiece) {
    size_t n = newData.size();
    const EZvdGen res = Run(pOld, nOld, newData.data(), n, onPiece);
    if (res == EZvdGen::Ok)
        newData.resize(n);
    return res;
}

// The literal is written back over the NEW data: it never gets ahead of the bytes still to be
// read, since every literal byte was read before it is handed on.
EZvdGen CZvdGenerator::Run(const uint8_t* pOld, size_t nOld, uint8_t* pNew, size_t& nNewInOut,
                           const ZvdPieceFn& onPiece) {
    size_t w = 0;
    const EZvdGen res = Run(
        pOld, nOld, static_cast<const uint8_t*>(pNew), nNewInOut,
        [&](const uint8_t* p, size_t n) {
            if (n)
                std::memmove(pNew + w, p, n);
            w += n;
            return true;
        },
        onPiece);
    if (res == EZvdGen::Ok)
        nNewInOut = w;
    return res;
}

EZvdGen CZvdGenerator::Run(const uint8_t* pOld, size_t nOld, const uint8_t* buf, size_t nNew,
                           const ZvdLiteralFn& onLiteral, const ZvdPieceFn& onPiece,
                           CZvdNewSource* pSource) {
    m_pieces.clear();
    constexpr size_t kMax = size_t(std::numeric_limits<int32_t>::max());
    if (nOld > kMax || nNew > kMax)
        return EZvdGen::NoMemory;
    CZvdIndex index(m_nMaxCandidates, m_nIndexSegment);
    if (!index.Build(pOld, nOld))
        return EZvdGen::NoMemory;
    std::vector<uint8_t> literal(kLiteralPart);
    size_t nStaged = 0;
    // w counts the literal bytes so far, r is the next NEW byte to read.
    size_t w = 0, r = 0, nNextDone = kNewStep;
    // NEW before nReady can be read; bFailed once the source could not give more.
    size_t nReady = pSource ? 0 : nNew;
    bool bFailed = false;
    auto ready = [&](size_t nEnd) {
        if (nEnd <= nReady)
            return true;
        const size_t nWant = std::min(nNew, std::max(nEnd, nReady + kNewStep));
        if (bFailed || !pSource->Ready(nWant))
            return !(bFailed = true);
        nReady = nWant;
        return true;
    };
    // ZvdCommon against NEW at r, bringing in more of NEW while the bytes stay equal.
    auto common = [&](int32_t q) {
        const size_t n = std::min(nNew - r, nOld - size_t(q));
        size_t nEqual = 0;
        for (;;) {
            const size_t m = std::min(n, nReady - r) - nEqual;
            const size_t e = ZvdEqualPrefix(pOld + q + nEqual, buf + r + nEqual, m);
            nEqual += e;
            if (e < m || nEqual == n || !ready(r + nEqual + 1))
                break;
        }
        return nEqual == n ? n - 1 : nEqual;
    };
    while (nNew - r > kZvdWindow) {
        if (!ready(r + kZvdWindow + 1))
            return EZvdGen::ReadFailed;
        const uint32_t h = ZvdHash(buf + r);
        const int32_t nTop = index.Top(h);
        if (nTop >= 0 && m_nMaxCandidates > 1) {
            // The first candidate ties with itself and is never recorded; a later one is
            // recorded when it beats it and twelve bytes, so it shares thirteen with NEW.
            size_t best = std::max(common(nTop), kZvdWindow);
            for (int32_t nBelow = nTop;;) {
                CZvdIndex::CMatches matches(index, h, buf + r, nBelow);
                int32_t q;
                size_t c = 0;
                while (matches.Next(q) && (c = common(q)) <= best) {
                }
                if (bFailed)
                    return EZvdGen::ReadFailed;
                if (c <= best)
                    break;
                best = c;
                m_pieces.push_back({q, int32_t(w), int32_t(c)});
                r += c;
                nBelow = q;
                // The piece is out of the data, so the progress is over what is left.
                const size_t nCur = w + (nNew - r);
                if (onPiece && !onPiece(int(uint64_t(w) * 100 / nCur)))
                    return EZvdGen::Aborted;
                // The walk goes on with the bytes now at r, below q. Beating best takes
                // thirteen equal bytes, so the window at r must hash into this bucket.
                if (nNew - r <= kZvdWindow || !ready(r + kZvdWindow + 1) || ZvdHash(buf + r) != h)
                    break;
            }
        }
        literal[nStaged++] = buf[r++];
        ++w;
        if (nStaged == literal.size()) {
            if (!onLiteral(literal.data(), nStaged))
                return EZvdGen::WriteFailed;
            nStaged = 0;
        }
        if (pSource && r >= nNextDone) {
            pSource->Done(r);
            nNextDone = r + kNewStep;
        }
    }
    if (!ready(nNew))
        return EZvdGen::ReadFailed;
    if (!onLiteral(literal.data(), nStaged) || !onLiteral(buf + r, nNew - r))
        return EZvdGen::WriteFailed;
    return EZvdGen::Ok;
}

bool CZvdGenerator::WriteBody(const uint8_t* pLiteral, size_t nLiteral,
                              const std::vector<CZvdPiece>& pieces, const SinkFn& sink) {
    uint8_t count[4];
    ZvdPut32(count, uint32_t(nLiteral));
    return sink(count, 4) && sink(pLiteral, nLiteral) && WritePieces(pieces, sink);
}

bool CZvdGenerator::WritePieces(const std::vector<CZvdPiece>& pieces, const SinkFn& sink) {
    // Written in parts, so that the list is not held a second time.
    constexpr size_t kPart = 4096;
    uint8_t part[kPart * kZvdPieceSize];
    ZvdPut32(part, uint32_t(pieces.size()));
    if (!sink(part, 4))
        return false;
    size_t n = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        ZvdPutPiece(part + n * kZvdPieceSize, *it);
        if (++n == kPart) {
            if (!sink(part, sizeof part))
                return false;
            n = 0;
        }
    }
    return sink(part, n * kZvdPieceSize);
}
