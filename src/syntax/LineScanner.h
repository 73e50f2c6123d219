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
    const CTextStyle* NextRun();

private:
    void FindSegment();
    // The index made again when the syntax is not the one it was made from.
    void Refresh();

    CSynCursor& m_c;
    char* m_pText;
    const CBlockStructure& m_blocks;
    const CSyntax& m_syntax;
};
