#pragma once

#include "common/ChangeStream.h"
#include "hex/HexBookmark.h"
#include "hex/HexUndoRing.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// What the byte document tells the windows around it.
class IHexDocListener {
public:
    virtual ~IHexDocListener() = default;
    // Document rows [first, last); last == -1 means to the bottom of the window.
    virtual void RedrawRows(int32_t first, int32_t last) = 0;
    // A size-changing edit was refused because the size is fixed.
    virtual void ResizeRefused() = 0;
    // The change counter reached zero (false) or left it (true).
    virtual void ModifiedChanged(bool bModified) = 0;
    // The bytes changed: every edit, once per batch (undo group, undo, redo, view edit).
    virtual void BytesChanged(const CChange& /*change*/) {}
};

// The bytes of a binary document with its edit primitives, undo ring,
// bookmarks and change counter. Knows nothing of windows. Every edit reaches the listener's
// BytesChanged; an edit outside a batch is reported as EChangeSource::Automation.
class CHexDocCore {
public:
    static constexpr int32_t BytesPerRow = 16;

    CHexDocCore() = default;
    virtual ~CHexDocCore() = default;
    CHexDocCore(const CHexDocCore&) = delete;
    CHexDocCore& operator=(const CHexDocCore&) = delete;

    void SetListener(IHexDocListener* pListener) { m_pListener = pListener; }

    // Takes a buffer from std::malloc holding size bytes (may be null for 0).
    void AssignData(uint8_t* pData, int32_t nSize);
    void EmptyData();

    const uint8_t* Data() const { return m_pData.get(); }
    int32_t Size() const { return m_nSize; }
    int32_t Alloc() const { return m_nAlloc; }
    uint8_t ByteAt(int32_t pos) const { return pos >= 0 && pos < m_nSize ? m_pData.get()[pos] : 0; }

    bool InsertBytes(int32_t pos, const uint8_t* pBytes, int32_t len);
    bool OverwriteByte(int32_t pos, uint8_t value);
    bool DeleteBytes(int32_t pos, int32_t len);

    // The edits until the matching end are undone in one step and reported as one notice.
    void BeginUndoGroup();
    void EndUndoGroup();
    // The edits until the matching EndBatch are reported as one notice with the source of the
    // outermost batch; undo is not affected.
    void BeginBatch(EChangeSource eSource) { m_recorder.BeginBatch(eSource); }
    void EndBatch();
    bool CanUndo() const { return !m_undo.At(m_nUndoPos - 1).IsEmpty(); }
    bool CanRedo() const { return !m_undo.At(m_nUndoPos).IsEmpty(); }
    // Each returns the offset the caret should take, or -1 when nothing was done.
    int32_t Undo();
    int32_t Redo();

    void CountChange(bool bUp);
    int32_t Changes() const { return m_nChanges; }
    bool HasChanges() const { return m_nChanges != 0; }
    void ResetChanges() { m_nChanges = 0; }
    // After a successful save: -1 and one step up, so undo past it marks modified again.
    void MarkSaved();

    // Removes the bookmark on the caret's row, or appends one; returns true when appended.
    bool ToggleBookmark(int32_t nCaret, int32_t nTopRow);
    // The bookmark after the one at nCaret (the first when none is there); null when none.
    const CHexBookmark* NextBookmark(int32_t nCaret) const;
    const std::vector<CHexBookmark>& Bookmarks() const { return m_bookmarks; }

    bool m_bCanResize = true;
    bool m_bOverwrite = true;
    int32_t m_nHScroll = 0;
    int32_t m_nUndoMode = 0;

    const CHexUndoRing& UndoRing() const { return m_undo; }
    int32_t UndoPos() const { return m_nUndoPos; }

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    bool Grow(int32_t len);
    void PushUndo(CHexUndoRecord rec, std::vector<uint8_t> copy);
    bool CheckResize();
    bool ApplyUndo(const CHexUndoRecord& rec, const std::vector<uint8_t>& copy);
    bool ApplyRedo(const CHexUndoRecord& rec, const std::vector<uint8_t>& copy);
    void Redraw(int32_t first, int32_t last);
    void Report(int32_t pos, int32_t nRemoved, int32_t nInserted);
    void Deliver();
    void CloseUndoGroup();

    std::unique_ptr<uint8_t, FreeDeleter> m_pData;
    int32_t m_nSize = 0;
    int32_t m_nAlloc = 0;
    std::vector<CHexBookmark> m_bookmarks;
    int32_t m_nChanges = 0;
    CHexUndoRing m_undo;
    int32_t m_nUndoPos = 0;
    int32_t m_nGroupStart = -1;
    int32_t m_nGroupDepth = 0;
    IHexDocListener* m_pListener = nullptr;
    CChangeRecorder m_recorder;
};
