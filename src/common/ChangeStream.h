#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The change stream of a document: every edit of its content is reported to its listeners as
// one notice, which views, bookmarks and marks use to keep their positions on their text.

// Where a change came from.
enum class EChangeSource : uint8_t {
    Typing,     // keys, paste and drops in a view
    Undo,       // the Undo command
    Redo,       // the Redo command
    Automation, // an edit through the document alone (macros, commands without a view)
    Group,      // an undo group made outside a view
    Bulk,       // the whole content replaced (load, reload, clear)
};

// How a position at the very point of an insertion moves.
enum class EAssoc : uint8_t {
    After,  // past the inserted bytes (a caret)
    Before, // stays before them (a bookmark)
};

// One primitive edit, in the positions of the content just before it: [nPos, nPos+nRemoved)
// became nInserted bytes. The line fields are kept by text documents (line feeds).
struct CEdit {
    int nPos = 0;
    int nRemoved = 0;
    int nInserted = 0;
    int nLine = 0;                 // line of nPos
    int nLinesRemoved = 0;         // line feeds in the removed bytes
    int nLinesInserted = 0;        // line feeds in the inserted bytes
    bool bRemovedEndsLine = false; // the removed bytes end with a line feed

    // A position inside the removed bytes keeps its distance from nPos as far as the
    // inserted bytes reach.
    int MapPos(int p, EAssoc eAssoc = EAssoc::After) const;
    // The same for the line a first character sits on.
    int MapLine(int nLineNo) const;
    // True when p pointed at a byte that is gone: removed, and beyond the bytes put in place of
    // the removed ones (an overwrite removes nothing in this sense).
    bool Removes(int p) const { return p >= nPos + nInserted && p < nPos + nRemoved; }
};

// One notice. [nPos, nPos+nRemoved) of the content before became [nPos, nPos+nInserted) of the
// content after; m_edits are the primitive edits inside it, in order, so that a position outside
// the touched bytes but inside the span (between two edits of one group) maps exactly.
struct CChange {
    EChangeSource eSource = EChangeSource::Automation;
    int nPos = 0;
    int nRemoved = 0;
    int nInserted = 0;
    std::vector<CEdit> m_edits;

    int MapPos(int p, EAssoc eAssoc = EAssoc::After) const;
    int MapLine(int nLineNo) const;
    // MapPos of a mark; false when an edit removed its byte.
    bool MapMark(int& p) const;

    // Kept by CChangeRecorder while the edits run front to back without overlapping (a
    // Replace All): for each edit the end of its removed bytes in the content before, and the
    // growth of the edits before it. A position then skips the edits wholly before it in one
    // search. Left empty, every edit is applied in turn.
    std::vector<int> m_oldEnds;
    std::vector<int> m_growthBefore;
    bool Indexed() const { return !m_edits.empty() && m_oldEnds.size() == m_edits.size(); }

private:
    // The first edit that may touch p, and p moved past the edits before it.
    size_t Skip(int& p) const;
};

// Marks (bookmarks, search marks) kept at a byte: a mark whose byte is removed goes, the others
// keep their byte; a mark at the point of an insertion stays before it.
template <class TMark, class TPos>
void FollowMarks(std::vector<TMark>& marks, TPos TMark::*pPos, const CChange& change) {
    std::erase_if(marks, [&](TMark& m) {
        int p = int(m.*pPos);
        const bool kept = change.MapMark(p);
        m.*pPos = TPos(p);
        return !kept;
    });
}

// Collects the edits of a document into notices. Edits outside a batch make a notice each;
// the edits between the outermost BeginBatch and its EndBatch make one notice, with the source
// of that outermost batch.
class CChangeRecorder {
public:
    void BeginBatch(EChangeSource eSource);
    // True when the outermost batch ended with edits; the notice is then in Pending().
    bool EndBatch();
    // Records an edit; true when it makes a notice of its own (no batch open).
    bool Record(const CEdit& edit, EChangeSource eSource);
    bool InBatch() const { return m_nDepth > 0; }
    EChangeSource BatchSource() const { return m_pending.eSource; }
    // The notice to deliver; taken once.
    CChange TakePending();

private:
    void Add(const CEdit& edit);

    int m_nDepth = 0;
    int m_nSpanEnd = 0; // end of the span in the content as it is now
    int m_nGrowth = 0;  // inserted minus removed bytes of the edits so far
    CChange m_pending;
};

// The edits a view makes itself: while one lives, they go to the document as one batch of
// typing, and the view's counter tells it to place its own caret rather than follow the
// notices (which reach it before the scope ends). TDoc has BeginBatch and EndBatch.
template <class TDoc> class COwnEditScope {
public:
    COwnEditScope(TDoc* pDoc, int& nCount) : m_pDoc(pDoc), m_nCount(nCount) {
        ++m_nCount;
        if (m_pDoc)
            m_pDoc->BeginBatch(EChangeSource::Typing);
    }
    ~COwnEditScope() {
        if (m_pDoc)
            m_pDoc->EndBatch();
        --m_nCount;
    }
    COwnEditScope(const COwnEditScope&) = delete;
    COwnEditScope& operator=(const COwnEditScope&) = delete;

private:
    TDoc* m_pDoc;
    int& m_nCount;
};
