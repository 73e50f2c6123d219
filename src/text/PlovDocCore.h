#pragma once

#include "common/ChangeStream.h"
#include "framework/SettingsValues.h"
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
    // The same bytes are shown in another encoding: widths and carets change, nothing else.
    virtual void OnEncodingChanged() { OnLayoutChanged(); }
    // The text changed: every edit, once per batch (undo group, undo, redo, view edit).
    // Positions and lines held by the listener follow it with change.MapPos and MapLine.
    virtual void OnTextChanged(const CChange& /*change*/) {}
};

// The text document without any window: edit primitives, bookmarks, change counter, undo.
// Text handed to the primitives never holds a NUL byte. Every edit reaches the listeners'
// OnTextChanged; an edit outside a batch is reported as EChangeSource::Automation.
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
    // bookmarks are moved by fnMapPos (old offset to new) instead of being dropped; the
    // group's notice must be delivered within the call (no batch open around it).
    void ReplaceSpan(int pos, int nOld, const char* text, int n,
                     const std::function<int(int)>& fnMapPos);
    void RedrawLines(int first, int last);
    void UpdateAllViewsLayout();
    void CountChange(bool up);
    // The saved state: counter 0.
    void MarkSaved();

    void PushUndo(CTextUndoRecord&& rec);
    // The edits until the matching end are undone in one step and reported as one notice
    // (source Group unless an enclosing batch gave another). Groups nest.
    void BeginUndoGroup();
    void EndUndoGroup();
    // The edits until the matching EndBatch are reported as one notice with the source of the
    // outermost batch; undo is not affected. See CTextBatch.
    void BeginBatch(EChangeSource eSource) { m_recorder.BeginBatch(eSource); }
    void EndBatch();
    bool CanUndo() const { return !m_undo.At(m_undo.m_nUndoPos - 1).Empty(); }
    bool CanRedo() const { return !m_undo.At(m_undo.m_nUndoPos).Empty(); }
    // The view's Undo and Redo; sel is the view's selection, a caret afterwards.
    bool Undo(CTextSelection& sel);
    bool Redo(CTextSelection& sel);

    // Command 32784: the next font height of the cycle.
    void EnlargeFont();
    // Command 32846.
    void RemoveAllBookmarks();

    // Replaces the whole text without undo (after a load); reported as a Bulk change.
    void SetText(char* bytes, int n, std::vector<int32_t>&& lineLen = {});
    // The empty document: no text, bookmarks, undo records or changes (a Bulk change).
    void Clear();

    ETextEncoding Encoding() const { return m_store.m_eEncoding; }
    // Shows the same bytes in another encoding: the views repaint at once where they are.
    void SetEncoding(ETextEncoding e);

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
    int m_nTabSize = CSettings().m_nTabSize; // the document takes the setting's value

private:
    uint8_t UndoStep(CTextSelection& sel);
    uint8_t RedoStep(CTextSelection& sel);
    uint8_t UndoTypedWord(const CTextUndoRecord& r, CTextSelection& sel);
    uint8_t RedoTypedWord(const CTextUndoRecord& r, uint8_t flags, CTextSelection& sel);
    void CollapseSelection(CTextSelection& sel, int pos);
    void CloseUndoGroup();
    // Line fields of an edit at pos that removes n bytes (before the edit).
    CEdit EditAt(int pos, int n) const;
    void Report(CEdit edit, const char* inserted);
    void Deliver(const CChange& change);
    void ReportBulk(int nOldLength, int nOldLines, bool bOldEndsLine);

    std::vector<CTextDocListener*> m_listeners;
    CChangeRecorder m_recorder;
    int m_nGroupDepth = 0;
    int m_nGroupSlot = -1; // m_nUndoPos when the open group began
};

// A batch for the lifetime of the object.
class CTextBatch {
public:
    CTextBatch(CPlovDocCore& doc, EChangeSource eSource) : m_doc(doc) { doc.BeginBatch(eSource); }
    ~CTextBatch() { m_doc.EndBatch(); }
    CTextBatch(const CTextBatch&) = delete;
    CTextBatch& operator=(const CTextBatch&) = delete;

private:
    CPlovDocCore& m_doc;
};
