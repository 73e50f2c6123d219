// The plain models the difference-file targets hold the engine against.
#pragma once

#include "difftool/ZvdFormat.h"

#include <cstdint>
#include <vector>

namespace ZvdModel {

// CRC-32 bit by bit (reflected 0xEDB88320, all ones in and out).
inline uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A body applied by moving bytes: the literal, then each piece's base bytes inserted at its
// place in the data built so far. False where the body is short or a piece points outside;
// nCap bounds the result, beyond which only the length is worked out.
inline bool Rebuild(const std::vector<uint8_t>& body, const std::vector<uint8_t>& base,
                    std::vector<uint8_t>& out, uint64_t& nLength, size_t nCap) {
    size_t at = 0;
    auto get32 = [&](uint32_t& v) {
        if (body.size() - at < 4)
            return false;
        v = ZvdGet32(&body[at]);
        at += 4;
        return true;
    };
    uint32_t nLiteral = 0, nPieces = 0;
    if (!get32(nLiteral) || body.size() - at < nLiteral)
        return false;
    out.assign(body.begin() + long(at), body.begin() + long(at + nLiteral));
    at += nLiteral;
    if (!get32(nPieces) || uint64_t(body.size() - at) < uint64_t(nPieces) * 12)
        return false;
    nLength = nLiteral;
    for (uint32_t i = 0; i < nPieces; ++i, at += 12) {
        const CZvdPiece p = ZvdGetPiece(&body[at]);
        if (p.newOffset < 0 || uint64_t(p.newOffset) > nLength || p.oldOffset < 0 ||
            int64_t(p.oldOffset) + p.length > int64_t(base.size()))
            return false;
        if (p.length <= 0)
            continue;
        if (nLength + uint64_t(p.length) > 0x7FFFFFFF)
            return false;
        if (nLength + uint64_t(p.length) <= nCap)
            out.insert(out.begin() + p.newOffset, base.begin() + p.oldOffset,
                       base.begin() + p.oldOffset + p.length);
        nLength += uint64_t(p.length);
    }
    return true;
}

} // namespace ZvdModel
