#pragma once

#include "difftool/ZvdFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr uint32_t kZvdHashSize = 0x20000;
inline constexpr size_t kZvdWindow = 12;
// Candidates compared per window at most; buckets of runs of one byte value hold nearly every
// position and would make the walk quadratic.
inline constexpr size_t kZvdMaxCandidates = 4096;

// Hash of the twelve bytes at p; always below kZvdHashSize.
inline uint32_t ZvdHash(const uint8_t* p) {
    return 0x5BA1u ^ p[0] ^ (uint32_t(p[1]) << 5) ^ (uint32_t(p[2]) << 9) ^ (uint32_t(p[3]) << 8) ^
           (uint32_t(p[4]) << 7) ^ (uint32_t(p[5]) << 2) ^ (uint32_t(p[6]) << 9) ^
           (uint32_t(p[7]) << 1) ^ p[8] ^ (uint32_t(p[9]) << 5) ^ (uint32_t(p[10]) << 8) ^
           (uint32_t(p[11]) << 3);
}

// Leading equal bytes of a and b among n (n >= 1); n - 1 when all n are equal.
size_t ZvdCommon(const uint8_t* a, const uint8_t* b, size_t n);
// Leading equal bytes of a and b among n, n when all are equal.
size_t ZvdEqualPrefix(const uint8_t* a, const uint8_t* b, size_t n);

enum class EZvdGen { Ok, NoMemory, Aborted, WriteFailed, ReadFailed };

// Finds pieces of NEW that occur in OLD and cuts them out of NEW. Called after each piece with
// the progress in percent; returning false aborts.
using ZvdPieceFn = std::function<bool(int nPercent)>;
// Takes the next literal bytes, in order; returning false stops the run with WriteFailed.
using ZvdLiteralFn = std::function<bool(const uint8_t* p, size_t n)>;
// NEW brought in as the generator reads it, front to back.
class CZvdNewSource {
public:
    virtual ~CZvdNewSource() = default;
    // Makes the bytes before nEnd readable; false when they cannot be read.
    virtual bool Ready(size_t nEnd) = 0;
    // The bytes before nEnd are not read again.
    virtual void Done(size_t nEnd) = 0;
};

class CZvdGenerator {
public:
    // nIndexSegment: OLD positions per part of the index build, 0 for its default; tests use
    // small ones.
    explicit CZvdGenerator(size_t nMaxCandidates = kZvdMaxCandidates, size_t nIndexSegment = 0)
        : m_nMaxCandidates(nMaxCandidates), m_nIndexSegment(nIndexSegment) {}

    // On Ok, newData holds the literal bytes and Pieces() the pieces in the order found.
    // Growing the piece list may throw std::bad_alloc.
    EZvdGen Run(const uint8_t* pOld, size_t nOld, std::vector<uint8_t>& newData,
                const ZvdPieceFn& onPiece = {});
    // The same on a NEW buffer that is cut in place; on Ok nNew is the literal length.
    EZvdGen Run(const uint8_t* pOld, size_t nOld, uint8_t* pNew, size_t& nNew,
                const ZvdPieceFn& onPiece = {});
    // The same on a NEW that is only read: the literal goes to onLiteral as it is found. With
    // a source, only the bytes it has made ready are read (ReadFailed when it cannot).
    EZvdGen Run(const uint8_t* pOld, size_t nOld, const uint8_t* pNew, size_t nNew,
                const ZvdLiteralFn& onLiteral, const ZvdPieceFn& onPiece = {},
                CZvdNewSource* pSource = nullptr);

    const std::vector<CZvdPiece>& Pieces() const { return m_pieces; }

    // Hands the body of the difference file to the sink: L, the literal, M, and the pieces
    // from the last found to the first. False when the sink fails.
    using SinkFn = std::function<bool(const void* p, size_t n)>;
    static bool WriteBody(const uint8_t* pLiteral, size_t nLiteral,
                          const std::vector<CZvdPiece>& pieces, const SinkFn& sink);
    static bool WriteBody(const std::vector<uint8_t>& literal, const std::vector<CZvdPiece>& pieces,
                          const SinkFn& sink) {
        return WriteBody(literal.data(), literal.size(), pieces, sink);
    }
    // The part of the body after the literal: M and the pieces from the last found to the first.
    static bool WritePieces(const std::vector<CZvdPiece>& pieces, const SinkFn& sink);

private:
    size_t m_nMaxCandidates;
    size_t m_nIndexSegment;
    std::vector<CZvdPiece> m_pieces;
};
