/*
 * Keeps records and byte copies in two parallel arrays under one masked index, so index 1030 lands
 * in slot 6.
 */
#include "hex/HexUndoRing.h"

#include <cstring>

CHexUndoRing::CHexUndoRing() : m_undo(new CHexUndoRecord[m_nUndoSize]()), m_copies(m_nUndoSize) {}

void CHexUndoRing::Write(int32_t i, const CHexUndoRecord& rec, std::vector<uint8_t> copy) {
    CHexUndoRecord& slot = At(i);
    uint8_t keep = slot.nFlags & HEXUNDO_GROUPFIRST;
    slot = rec;
    slot.nFlags |= keep;
    m_copies[Mask(i)] = std::move(copy);
}

void CHexUndoRing::Clear(int32_t i) {
    std::memset(&At(i), 0, sizeof(CHexUndoRecord));
    // Swapping with a temporary releases the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_copies[Mask(i)]);
}
