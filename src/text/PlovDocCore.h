#pragma once

#include "text/TextStore.h"
#include "text/TextUndo.h"

#include <functional>
#include <vector>

struct CTextBookmark {
    int32_t nRow = 0; // window row at the time it was set
    int32_t nPos = 0;
};

struct CTextSelection {
    int m_nAnchor = 0;
    int m_nCaret = 0;
};

// What the document tells its views.
class CTextDocListener {
public:
    virtual ~CTextDocListener() = default;
    // Repaint document lines [first, last); last -1 means to the bottom.
    virtual void OnRedrawLines(int first, int last) = 0;
    // The whole text or its colouring changed.
    virtual void OnLayoutChanged() = 0;
    virtual void OnChangeCount(int nChanges) = 0;
    virtual void OnFontsChanged() {}
};

// The text document without any window: edit primitives, bookmarks, change counter, undo.
// Text handed to the primitives never holds a NUL byte.
class CPlovDocCore {
public:
    CPlovDocCore();
    virtual ~CPlovDocCore() = default;

    void AddListener(CTextDocListener* l);
    void RemoveListener(CTextDocListener* l);

    bool InsertText(int pos, const char* text, int n);
    bool OverwriteChar(int pos, char ch);
    bool DeleteText(int pos, int n);
    // Many replacements at once (Replace All): [pos, pos + nOld) becomes text[0, n), recorded
    // as one undo group of the old and the new span so that one Undo takes it all back. The
    // bookmarks are moved by fnMapPos (old offset to new) instead of being dropped.
    void ReplaceSpan(int pos, int nOld, const char* text, int n,
                     const std::function<int(int)>& fnMapPos);
    void RedrawLines(int first, int last);
    void UpdateAllViewsLayout();
    void CountChange(bool up);
    // The saved state: counter 0.
    void MarkSaved();

    void PushUndo(CTextUndoRecord&& rec);
    void BeginUndoGroup();
    void EndUndoGroup();
    bool CanUndo() const { return !m_undo.At(m_undo.m_nUndoPos - 1).Empty(); }
    bool CanRedo() const { return !m_undo.At(m_undo.m_nUndoPos).Empty(); }
    // The view's Undo and Redo; sel is the view's selection, a caret afterwards.
    bool Undo(CTextSelection& sel);
    bool Redo(CTextSelection& sel);

    // Command 32784: the next font height of the cycle.
    void EnlargeFont();
    // Command 32846.
    void RemoveAllBookmarks();

    // Replaces the whole text without undo (after a load).
    void SetText(char* bytes, int n);
    // The empty document: no text, bookmarks, undo records or changes.
    void Clear();

    const char* Text() const { return m_store.Text(); }
    int Length() const { return m_store.Length(); }
    int LineStart(int line) const { return m_store.m_buffer.LineStart(line); }
    int LineOfPos(int pos) const { return m_store.m_buffer.LineOfPos(pos); }
    int Lines() const { return m_store.m_buffer.Lines(); }

    std::vector<CTextBookmark> m_bookmarks;
    int m_nChanges = 0;
    CTextStore m_store;
    int m_nFontHeight = -13;
    int m_nUndoMode = 0; // 1 undoing, -1 redoing
    CTextUndoRing m_undo;
    int m_nTabSize = 4;

private:
    uint8_t UndoStep(CTextSelection& sel);
    uint8_t RedoStep(CTextSelection& sel);
    uint8_t UndoTypedWord(const CTextUndoRecord& r, CTextSelection& sel);
    uint8_t RedoTypedWord(const CTextUndoRecord& r, uint8_t flags, CTextSelection& sel);
    void CollapseSelection(CTextSelection& sel, int pos);

    std::vector<CTextDocListener*> m_listeners;
    int m_nGroupSlot = -1; // m_nUndoPos when the open group began
};
