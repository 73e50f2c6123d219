#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One recorded edit. Kinds 4 and 8 own a NUL-terminated copy of the text.
struct CTextUndoRecord {
    enum : uint8_t {
        Typed = 0x01,
        Deleted = 0x02,
        InsertedText = 0x04,
        DeletedText = 0x08,
        Overwritten = 0x10,
        KindMask = 0x1F,
        GroupFirst = 0x20,
        GroupLast = 0x40,
    };

    int32_t nPos = 0;
    uint8_t nFlags = 0;
    char ch = 0;      // kinds 1, 2, 16 (the new character)
    uint8_t nOld = 0; // kind 16: the character overwritten
    std::unique_ptr<char[]> pText;
    int32_t nTextLen = 0; // length of pText (a copy of a Replace All's span is long)

    int Kind() const { return nFlags & KindMask; }
    // Only the kind bits count: a slot marked for a group start holds no edit yet.
    bool Empty() const { return Kind() == 0; }
    int TextLength() const;
    void Clear() { *this = CTextUndoRecord(); }
};

// The fixed ring; the slot after the newest record is always empty.
class CTextUndoRing {
public:
    static constexpr int m_nUndoSize = 1024;

    CTextUndoRing();

    CTextUndoRecord& At(int index) { return m_undo[size_t(index & (m_nUndoSize - 1))]; }
    const CTextUndoRecord& At(int index) const { return m_undo[size_t(index & (m_nUndoSize - 1))]; }
    // Writes at m_nUndoPos keeping a group-start mark, advances and empties the next slot.
    void Write(CTextUndoRecord&& rec);

    int m_nUndoPos = 0;

private:
    std::vector<CTextUndoRecord> m_undo;
};
