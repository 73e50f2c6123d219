/*
 * Rebuilds new data from a difference body, which holds a literal block followed by piece records
 * that name ranges of the base. Apply reads and checks the body and describes the result as a
 * layout of runs, without copying base bytes. One public overload hands out that layout, and the
 * other runs the first and then copies the runs into a single buffer.
 */
#include "difftool/ZvdRebuild.h"

#include "difftool/ZvdFormat.h"

#include <limits>
#include <new>
#include <utility>

namespace {

// The working data is addressed by signed 32-bit offsets, so it cannot grow beyond them.
constexpr int64_t kMaxWorking = std::numeric_limits<int32_t>::max();

bool Read32(CZvdReader& in, uint32_t& v) {
    uint8_t b[4];
    if (!in.Read(b, 4))
        return false;
    v = ZvdGet32(b);
    return true;
}

EZvdRebuild Apply(CZvdReader& in, const uint8_t* pBase, size_t nBase, CZvdRebuilt& out,
                  const ZvdRecordFn& onRecord) {
    uint32_t nLiteral, nPieces;
    // The length is compared with the input that is left before the buffer is allocated, so a
    // damaged count cannot ask for gigabytes.
    if (!Read32(in, nLiteral) || nLiteral > in.Remaining())
        return EZvdRebuild::ReadError;
    std::vector<uint8_t> literal(nLiteral);
    // The piece count is widened to 64 bits because its product with the record size could wrap in
    // 32.
    if (!in.Read(literal.data(), nLiteral) || !Read32(in, nPieces) ||
        uint64_t(nPieces) * kZvdPieceSize > in.Remaining())
        return EZvdRebuild::ReadError;
    CZvdLayout layout(nLiteral);
    int64_t nWorking = nLiteral;
    for (uint32_t i = 0; i < nPieces; ++i) {
        uint8_t rec[kZvdPieceSize];
        if (!in.Read(rec, sizeof rec))
            return EZvdRebuild::ReadError;
        const CZvdPiece p = ZvdGetPiece(rec);
        // newOffset refers to the data as built so far, not to the finished result. After a
        // 10-byte literal the first piece may go at 0 to 10; if it is 6 bytes long, the next may
        // go at 0 to 16.
        if (p.newOffset < 0 || p.newOffset > nWorking || p.oldOffset < 0 ||
            int64_t(p.oldOffset) + p.length > int64_t(nBase))
            return EZvdRebuild::ReadError;
        if (p.length > 0) {
            if (nWorking + p.length > kMaxWorking)
                return EZvdRebuild::ReadError;
            layout.Insert(uint64_t(p.newOffset), CZvdLayout::Base, uint64_t(p.oldOffset),
                          uint64_t(p.length));
            nWorking += p.length;
        }
        // The percentage is taken before the current record counts as done: four pieces report 0,
        // 25, 50 and 75.
        if (onRecord && !onRecord(int(uint64_t(i) * 100 / nPieces)))
            return EZvdRebuild::Aborted;
    }
    // The caller's object is touched only here, after the last record has passed. It keeps the
    // bare base pointer, not a copy of the bytes.
    out.literal = std::move(literal);
    out.layout = std::move(layout);
    out.pBase = pBase;
    return EZvdRebuild::Ok;
}

} // namespace

EZvdRebuild ZvdRebuild(CZvdReader& in, const uint8_t* pBase, size_t nBase, CZvdRebuilt& out,
                       const ZvdRecordFn& onRecord) {
    try {
        return Apply(in, pBase, nBase, out, onRecord);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like damaged input, so callers need no handler of
        // their own.
        return EZvdRebuild::ReadError;
    }
}

EZvdRebuild ZvdRebuild(CZvdReader& in, const uint8_t* pBase, size_t nBase,
                       std::vector<uint8_t>& out, const ZvdRecordFn& onRecord) {
    CZvdRebuilt rebuilt;
    const EZvdRebuild res = ZvdRebuild(in, pBase, nBase, rebuilt, onRecord);
    if (res != EZvdRebuild::Ok)
        return res;
    try {
        std::vector<uint8_t> result(size_t(rebuilt.Length()));
        rebuilt.layout.CopyTo(result.data(), rebuilt.literal.data(), pBase);
        // The swap comes last, so a failed allocation leaves the caller's buffer as it was.
        out.swap(result);
    } catch (const std::bad_alloc&) {
        return EZvdRebuild::ReadError;
    }
    return EZvdRebuild::Ok;
}
