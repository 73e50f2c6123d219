// The edit commands of the Edit menu and the Tab keys on the editing model.
#include "textview/TextEditModel.h"

#include "text/PlovDocCore.h"
#include "textview/TextFormat.h"

namespace {

// Pieces up to this count go to the ring one edit each (two records at most per piece).
constexpr size_t kStepPieces = 256;

// Where p lands after the pieces: a position inside a changed run goes to its start.
int MapThrough(const std::vector<CTextPiece>& pieces, int p) {
    // Pieces must ascend by position in the old text. If one byte at 4 becomes four, position 4
    // stays, while 5 becomes 5 + 3 = 8.
    int growth = 0;
    for (const CTextPiece& piece : pieces) {
        if (piece.nPos >= p)
            break;
        if (piece.nPos + piece.nRemoved > p)
            return piece.nPos + growth;
        growth += piece.Growth();
    }
    return p + growth;
}

} // namespace

// Accepts the line count itself as an index, so an exclusive end after the last line maps to the
// end of the text.
int CTextEditModel::LineStartOrEnd(int nLine) const {
    return nLine < DocCore()->Lines() ? DocCore()->LineStart(nLine) : Length();
}

// Piece positions refer to the text before any edit, in ascending order. Returns the net growth in
// bytes, 0 when nothing is applied.
int CTextEditModel::ApplyPieces(const std::vector<CTextPiece>& pieces) {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc || pieces.empty())
        return 0;
    // While this scope lives, FollowChange ignores the document's notifications; the caller places
    // the caret and anchor itself.
    const auto own = OwnEdit();
    pDoc->BeginUndoGroup();
    int growth = 0;
    if (pieces.size() <= kStepPieces) {
        for (const CTextPiece& p : pieces) {
            // Earlier pieces have already shifted the text, so the old position is corrected by
            // their summed growth.
            const int pos = p.nPos + growth;
            if (p.nRemoved > 0)
                pDoc->DeleteText(pos, p.nRemoved);
            if (p.nCount > 0) {
                const std::string run(size_t(p.nCount), p.ch);
                pDoc->InsertText(pos, run.data(), p.nCount);
            }
            growth += p.Growth();
        }
    } else {
        // Many pieces are merged: the stretch from the first to the last is rebuilt and swapped
        // with one delete and one insert. For 300 pieces that each add one byte, the new span is
        // 300 longer than the old one, so growth is 300.
        const int from = pieces.front().nPos;
        const int to = pieces.back().nPos + pieces.back().nRemoved;
        const std::string span =
            TextFormat::ApplyPieces(std::string_view(Text(), size_t(Length())), from, to, pieces);
        if (to > from)
            pDoc->DeleteText(from, to - from);
        if (!span.empty())
            pDoc->InsertText(from, span.data(), int(span.size()));
        growth = int(span.size()) - (to - from);
    }
    pDoc->EndUndoGroup();
    return growth;
}

// Runs after ApplyPieces with the same pieces: the caret and anchor still hold old positions,
// while Length() is already the new one.
void CTextEditModel::KeepSelectionThrough(const std::vector<CTextPiece>& pieces) {
    const bool forward = m_nCaret >= m_nAnchor;
    const int lo = MapThrough(pieces, SelStart());
    int hi = SelEnd();
    for (const CTextPiece& p : pieces)
        hi += p.Growth();
    // Needed when a piece lies at the selection itself: with the caret at 10 and a tab removed at
    // 10, hi falls to 9 and is brought back to lo, 10.
    hi = std::clamp(hi, lo, Length());
    m_nAnchor = forward ? lo : hi;
    m_nCaret = forward ? hi : lo;
    m_nCaretX = PosToX(m_nCaret);
    RepaintAll();
    UpdateCaret(true);
}

// Needs a document. Gives lines [first, end) when the selection spans several; otherwise returns
// false with only first set, which Unindent relies on.
bool CTextEditModel::SelectedLines(int& first, int& end) const {
    CPlovDocCore* pDoc = DocCore();
    const int lo = SelStart(), hi = SelEnd();
    first = pDoc->LineOfPos(lo);
    const int last = pDoc->LineOfPos(hi);
    if (first == last)
        return false;
    end = (hi == 0 || Text()[hi - 1] == '\n') ? last : last + 1;
    return true;
}

void CTextEditModel::Indent() {
    if (!DocCore())
        return;
    int first = 0, end = 0;
    if (!SelectedLines(first, end)) {
        const char tab = '\t';
        InsertAtCaret(&tab, 1);
        return;
    }
    std::vector<int> starts;
    for (int line = first; line < end; ++line)
        starts.push_back(DocCore()->LineStart(line));
    // Taken before the edit: all pieces lie ahead of this old position, so adding the growth gives
    // its new place.
    const int caret = LineStartOrEnd(end);
    const int growth = ApplyPieces(TextFormat::IndentLines(starts));
    SetSelection(DocCore()->LineStart(first), caret + growth);
}

void CTextEditModel::Unindent() {
    CPlovDocCore* pDoc = DocCore();
    if (!pDoc)
        return;
    int first = 0, end = 0;
    const std::string_view text(Text(), size_t(Length()));
    if (!SelectedLines(first, end)) {
        // Inside one line: that line loses a leading tab, when it has one.
        const std::vector<CTextPiece> pieces =
            TextFormat::UnindentLines(text, {pDoc->LineStart(first)});
        // The pieces are complete by now; the text view they were made from is not used after the
        // edit.
        ApplyPieces(pieces);
        KeepSelectionThrough(pieces);
        return;
    }
    std::vector<int> starts;
    for (int line = first; line < end; ++line)
        starts.push_back(pDoc->LineStart(line));
    const int caret = LineStartOrEnd(end);
    const int growth = ApplyPieces(TextFormat::UnindentLines(text, starts));
    SetSelection(pDoc->LineStart(first), caret + growth);
}

void CTextEditModel::RewriteSelection(const CPieceMaker& fnPieces) {
    if (!DocCore() || !HasSelection())
        return;
    const auto pieces = fnPieces(std::string_view(Text(), size_t(Length())), SelStart(), SelEnd());
    ApplyPieces(pieces);
    KeepSelectionThrough(pieces);
}

void CTextEditModel::Tabify() {
    // The 0 is never used as a tab size, because RewriteSelection returns early without a
    // document.
    const int ts = DocCore() ? DocCore()->m_nTabSize : 0;
    RewriteSelection([ts, e = Encoding()](std::string_view t, int lo, int hi) {
        return TextFormat::Tabify(t, lo, hi, ts, e);
    });
}

void CTextEditModel::Untabify() {
    const int ts = DocCore() ? DocCore()->m_nTabSize : 0;
    RewriteSelection([ts, e = Encoding()](std::string_view t, int lo, int hi) {
        return TextFormat::Untabify(t, lo, hi, ts, e);
    });
}

void CTextEditModel::TrimLeft() {
    RewriteSelection(TextFormat::TrimLeft);
}

void CTextEditModel::TrimRight() {
    RewriteSelection(TextFormat::TrimRight);
}

void CTextEditModel::ReplaceSelectionCase(bool bUpper) {
    if (!DocCore() || !HasSelection())
        return;
    const std::string_view sel(Text() + SelStart(), size_t(SelEnd() - SelStart()));
    // The result is a separate string, so it survives InsertAtCaret deleting the selection that
    // sel points into.
    const std::string text =
        bUpper ? TextFormat::MakeUpper(sel, Encoding()) : TextFormat::MakeLower(sel, Encoding());
    InsertAtCaret(text.data(), int(text.size()));
}

void CTextEditModel::MakeUpper() {
    ReplaceSelectionCase(true);
}

void CTextEditModel::MakeLower() {
    ReplaceSelectionCase(false);
}

void CTextEditModel::ReplaceRange(int lo, int hi, std::string_view text) {
    if (!DocCore())
        return;
    // A hi below lo yields an empty range at lo, never a reversed one.
    m_nAnchor = std::clamp(lo, 0, Length());
    m_nCaret = std::clamp(hi, m_nAnchor, Length());
    // InsertAtCaret ignores empty text, so the removal is done here. The selection test matters:
    // without one, DeleteSelection would remove the next character.
    if (text.empty()) {
        if (HasSelection())
            DeleteSelection();
        return;
    }
    InsertAtCaret(text.data(), int(text.size()));
}
