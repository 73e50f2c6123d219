#pragma once

#include <cstdint>

// Kind bits of an undo record; 0x20 and 0x40 mark the ends of a group.
enum : uint8_t {
    HEXUNDO_INSERT1 = 0x01,
    HEXUNDO_DELETE1 = 0x02,
    HEXUNDO_INSERTN = 0x04,
    HEXUNDO_DELETEN = 0x08,
    HEXUNDO_OVERWRITE = 0x10,
    HEXUNDO_GROUPFIRST = 0x20,
    HEXUNDO_GROUPLAST = 0x40,
    HEXUNDO_KINDMASK = 0x1F,
};

#pragma pack(push, 1)
// One packed 14-byte record of the binary undo ring. For the multi-byte
// kinds the value field holds the ring slot whose side buffer owns the copy
// (a pointer does not fit four bytes on a 64-bit build).
struct CHexUndoRecord {
    int32_t nPos;
    uint8_t nFlags;
    uint8_t value[4];
    uint8_t nOld;
    int32_t nLen;

    uint8_t Kind() const { return nFlags & HEXUNDO_KINDMASK; }
    bool IsEmpty() const { return Kind() == 0; }
    uint8_t Byte() const { return value[0]; }
};
#pragma pack(pop)

static_assert(sizeof(CHexUndoRecord) == 14, "undo records are packed to 14 bytes");
