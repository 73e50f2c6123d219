#pragma once

#include "syntax/BlockStructure.h"
#include "syntax/Syntax.h"
#include "syntax/SyntaxTables.h"
#include "syntax/TextStyle.h"

#include <memory>

// The scanner's cursor; the text store carries one.
struct CSynCursor {
    int m_nSeg = 0;      // current segment
    int m_nSegStart = 0; // where it starts
    int m_nRunStart = 0; // where the last run began
    int m_nPos = 0;      // end of the last run
    // The current segment's end (INT_MAX for the last) and block, as of the structure's
    // change m_nChange.
    int m_nSegEnd = 0;
    int m_nBlock = -1;
    uint32_t m_nChange = 0;
    // Of the syntax last scanned; checked against it at every Seek.
    std::shared_ptr<const CSyntaxTables> m_pIndex;
};

// Length of the number at p, 0 when none starts there.
int SynNumberLength(const char* p);

// Cuts a NUL-terminated text into coloured runs. The text is writable because keywords
// found in auto-case mode are corrected in place.
class CSynScanner {
public:
    CSynScanner(CSynCursor& cursor, char* text, const CBlockStructure& blocks,
                const CSyntax& syntax)
        : m_c(cursor), m_pText(text), m_blocks(blocks), m_syntax(syntax) {}

    // Places the cursor at a restart point at or before pos. A syntax changed in place is
    // taken from here on.
    void Seek(int pos);
    // Style of the run [m_nPos before, m_nPos after); does not advance at the end.
    const CTextStyle* NextRun() {
        if (!m_c.m_pIndex || m_c.m_pIndex->Source() != &m_syntax) [[unlikely]]
            Refresh(m_c, m_syntax);
        return Step(m_c, m_pText, m_blocks, m_syntax);
    }

    // NextRun for a cursor whose index was made from syntax (a Seek with it, or Refresh).
    static const CTextStyle* Step(CSynCursor& c, char* text, const CBlockStructure& blocks,
                                  const CSyntax& syntax);
    // The index made again when the syntax is not the one it was made from.
    static void Refresh(CSynCursor& c, const CSyntax& syntax) {
        c.m_pIndex = CSyntaxTables::For(syntax, std::move(c.m_pIndex));
    }

private:
    static void FindSegment(CSynCursor& c, const CBlockStructure& blocks);
    // The segment of m_nPos entered into the cursor.
    static void Enter(CSynCursor& c, const CBlockStructure& blocks);

    CSynCursor& m_c;
    char* m_pText;
    const CBlockStructure& m_blocks;
    const CSyntax& m_syntax;
};

#include "syntax/ScanStep.h"
