#pragma once

#include "common/ChangeStream.h"
#include "textview/ViewMetrics.h"

#include <algorithm>

class CPlovDocCore;
class CTextLayout;

// The keys of the editing rules.
enum class ETextKey { Left, Right, Up, Down, Home, End, PageUp, PageDown };

// The editing state of one view of a text document, without a window: the caret, the anchor,
// the caret's x (m_nCaretX: kept through vertical moves, and beyond the line end in virtual
// space), the first line in sight, and the rules of the key table. A window derives from it and
// supplies rows, scrolling and repainting through the virtual functions; the defaults serve a
// model without a window. The model's edits go to the document as typing and place its own
// caret; every other change reaches it through FollowChange.
class CTextEditModel {
public:
    CTextEditModel() = default;
    virtual ~CTextEditModel() = default;
    CTextEditModel(const CTextEditModel&) = delete;
    CTextEditModel& operator=(const CTextEditModel&) = delete;

    // ---- what a window supplies
    virtual CPlovDocCore* DocCore() const { return m_pDoc; }
    virtual int VisibleRows() const { return m_nRows; }
    virtual bool VirtualSpace() const { return m_bVirtualSP; }
    // Makes nLine the first line in sight; a line past the last is refused.
    virtual void SetTopLine(int nLine);
    // Caret or selection moved: keeps them in the text, and with bEnsureVisible brings the
    // caret's line into sight.
    virtual void UpdateCaret(bool bEnsureVisible) { KeepCaretInText(bEnsureVisible); }
    // Document lines [first, last] (either order), or all, must be repainted.
    virtual void RepaintLines(int /*first*/, int /*last*/) {}
    virtual void RepaintAll() {}

    // ---- state
    int SelStart() const { return std::min(m_nAnchor, m_nCaret); }
    int SelEnd() const { return std::max(m_nAnchor, m_nCaret); }
    bool HasSelection() const { return m_nAnchor != m_nCaret; }
    int CaretLine() const;
    int CaretRow() const { return CaretLine() - m_nTopLine; }
    // Left edge of the character at pos in document pixels.
    int PosToX(int pos) const;
    // The offset under document x on window row (a row above the window means the line above
    // the top line); snapX gets the character's left edge.
    int RowXToPos(int nRow, int x, int& snapX) const;

    // ---- the key table
    // A caret move (Shift extends, Ctrl the word and page forms); ends with UpdateCaret(true).
    void MoveKey(ETextKey key, bool bShift, bool bCtrl);
    // A typed character: Enter with auto-indent copies the indent, in one undo step; overwrite
    // replaces the character at the caret; in virtual space the gap is filled first.
    void TypeChar(char ch, bool bOverwrite);
    void Backspace();
    // Replaces the selection (one undo step with it) by the text.
    void InsertAtCaret(const char* text, int n);
    // Replaces the character at the caret (appends at the end); a selection is replaced.
    void OverwriteAtCaret(char ch);
    // Deletes the selection, or the character at the caret.
    void DeleteSelection();
    // Escape: the selection collapses to the caret.
    void CollapseSelection();
    // Ctrl+]: to the partner bracket (bExtend selects to it); false when there is none.
    bool MatchBrace(bool bExtend);
    void SelectAll();
    void SetSelection(int nAnchor, int nCaret);
    // Undo or Redo of the document; the caret goes where the undone edit was.
    bool UndoRedo(bool bUndo);

    // ---- the change stream
    // Keeps caret, anchor and top line on their text through a change made elsewhere.
    void FollowChange(const CChange& change);
    // True while this model makes an edit (its own notices are not followed).
    bool InOwnEdit() const { return m_nOwnEdits > 0; }

    int m_nTopLine = 0;
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nCaretX = kTextLeft;
    CViewMetrics m_metrics;
    // Used by the defaults of the virtual functions.
    CPlovDocCore* m_pDoc = nullptr;
    int m_nRows = 20;
    bool m_bVirtualSP = false;

protected:
    // Edits of this model: reported as typing, caret placed by the model.
    COwnEditScope<CPlovDocCore> OwnEdit();
    void KeepCaretInText(bool bEnsureVisible);
    CTextLayout Layout() const;
    int Length() const;
    const char* Text() const;

private:
    void MoveCaretTo(int nPos, bool bShift, bool bFullRepaint);
    void MoveVertical(int nRow, bool bShift, bool bFullRepaint);
    void MoveHorizontal(ETextKey key, bool bShift, bool bCtrl);

    int m_nOwnEdits = 0;
};
