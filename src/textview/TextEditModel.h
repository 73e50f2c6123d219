#pragma once

#include "common/ChangeStream.h"
#include "common/Utf8.h"
#include "textview/ViewMetrics.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

class CPlovDocCore;
class CTextLayout;
struct CTextPiece;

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
    void TypeChar(char ch, bool bOverwrite) { TypeChar(std::string_view(&ch, 1), bOverwrite); }
    // The same for one character of several bytes (UTF-8).
    void TypeChar(std::string_view ch, bool bOverwrite);
    // Deletes the selection, or the character before the caret (a whole UTF-8 sequence).
    void Backspace();
    // Replaces the selection (one undo step with it) by the text.
    void InsertAtCaret(const char* text, int n);
    // Replaces the character at the caret (appends at the end); a selection is replaced. In
    // UTF-8 the whole character goes, whatever the lengths of the two.
    void OverwriteAtCaret(std::string_view ch);
    // Deletes the selection, or the character at the caret (a whole UTF-8 sequence).
    void DeleteSelection();
    // Escape: the selection collapses to the caret.
    void CollapseSelection();
    // Ctrl+]: to the partner bracket (bExtend selects to it); false when there is none.
    bool MatchBrace(bool bExtend);
    void SelectAll();
    void SetSelection(int nAnchor, int nCaret);
    // Undo or Redo of the document; the caret goes where the undone edit was.
    bool UndoRedo(bool bUndo);

    // ---- edit commands on the selection, each one undo step whatever its size (the format
    // commands do nothing without a selection; Indent and Unindent always act). They are
    // the view's Edit menu commands and what the automation object calls on a view.
    // Tab: with the selection inside one line a tab replaces it; otherwise every line from
    // lo's up to hi's (not hi's line when hi is at a line start) gets a tab at its start, and
    // those lines stay selected from the first line's start to the start of the line after.
    void Indent();
    // Shift+Tab and Ctrl+U: one leading tab off each of the lines Indent would take (inside
    // one line, off that line), lines that start otherwise left alone; selected as Indent.
    void Unindent();
    // Runs of spaces that reach a tab stop (document tab size) become tabs, from the start
    // of lo's line; the selection stays on the changed text.
    void Tabify();
    // Tabs become the spaces that reach the same column; the selection stays.
    void Untabify();
    // The Windows-1252 case mapping of the selection; the caret ends after it.
    void MakeUpper();
    void MakeLower();
    // Spaces and tabs off the start of every line starting in the selection, or off the end of
    // every line ending in it; the selection stays.
    void TrimLeft();
    void TrimRight();
    // [lo, hi) replaced by text (one undo step); the caret ends after it.
    void ReplaceRange(int lo, int hi, std::string_view text);
    // The start of line nLine, or the text's end for the line after the last.
    int LineStartOrEnd(int nLine) const;

    // ---- the change stream
    // Keeps caret, anchor and top line on their text through a change made elsewhere.
    void FollowChange(const CChange& change);
    // The same bytes are shown in another encoding: caret and anchor leave the inside of a
    // UTF-8 character for its start, and the caret's x is laid out again.
    void FollowEncoding();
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
    ETextEncoding Encoding() const;

    // Applies pieces of the document's text (front to back) in one undo group; from a few
    // hundred pieces on, as one replacement of the span they cover, so that the ring holds
    // the group whatever its size. Returns the growth of the text.
    int ApplyPieces(const std::vector<CTextPiece>& pieces);
    // The first and end line of the lines a multi-line selection takes (end excluded); false
    // when the selection lies within one line.
    bool SelectedLines(int& first, int& end) const;

private:
    using CPieceMaker = std::function<std::vector<CTextPiece>(std::string_view, int, int)>;
    // The pieces of the selection's text, applied; the selection stays on the changed text.
    void RewriteSelection(const CPieceMaker& fnPieces);
    void ReplaceSelectionCase(bool bUpper);
    void KeepSelectionThrough(const std::vector<CTextPiece>& pieces);
    void MoveCaretTo(int nPos, bool bShift, bool bFullRepaint);
    void MoveVertical(int nRow, bool bShift, bool bFullRepaint);
    void MoveHorizontal(ETextKey key, bool bShift, bool bCtrl);

    int m_nOwnEdits = 0;
};
