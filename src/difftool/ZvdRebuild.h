#pragma once

#include "difftool/ZvdIo.h"
#include "difftool/ZvdLayout.h"

#include <cstdint>
#include <functional>
#include <vector>

enum class EZvdRebuild { Ok, ReadError, Aborted };

// Called after each applied record with the progress in percent; returning false aborts.
using ZvdRecordFn = std::function<bool(int nPercent)>;

// The rebuilt NEW data as runs of the literal and of the base, which must outlive it.
struct CZvdRebuilt {
    std::vector<uint8_t> literal;
    CZvdLayout layout{0};
    const uint8_t* pBase = nullptr;

    uint64_t Length() const { return layout.Length(); }
    bool Emit(const CZvdLayout::SinkFn& sink) const {
        return layout.Emit(literal.data(), pBase, sink);
    }
};

// Rebuilds the NEW data from the body of a difference file (read from offset 76 on) and the
// base bytes. Every count and record is checked against what the input and the base can hold
// before it is used; any failure is ReadError and leaves out unchanged.
EZvdRebuild ZvdRebuild(CZvdReader& in, const uint8_t* pBase, size_t nBase, CZvdRebuilt& out,
                       const ZvdRecordFn& onRecord = {});
// The same, assembled into one buffer.
EZvdRebuild ZvdRebuild(CZvdReader& in, const uint8_t* pBase, size_t nBase,
                       std::vector<uint8_t>& out, const ZvdRecordFn& onRecord = {});
