#pragma once

#include "hex/HexUndoRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// Fixed ring of undo records. Each slot may own a heap copy of the bytes of
// a multi-byte insert or delete; clearing the slot frees it.
class CHexUndoRing {
public:
    static constexpr int32_t m_nUndoSize = 1024;

    CHexUndoRing();

    int32_t Mask(int32_t i) const { return i & (m_nUndoSize - 1); }
    CHexUndoRecord& At(int32_t i) { return m_undo[Mask(i)]; }
    const CHexUndoRecord& At(int32_t i) const { return m_undo[Mask(i)]; }
    const std::vector<uint8_t>& Copy(int32_t i) const { return m_copies[Mask(i)]; }

    // Writes rec into slot i, keeping a group-first bit already set there.
    void Write(int32_t i, const CHexUndoRecord& rec, std::vector<uint8_t> copy);
    void Clear(int32_t i);

private:
    std::unique_ptr<CHexUndoRecord[]> m_undo;
    std::vector<std::vector<uint8_t>> m_copies;
};
