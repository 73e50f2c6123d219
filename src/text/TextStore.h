#pragma once

#include "common/Utf8.h"
#include "syntax/BlockStructure.h"
#include "syntax/LineScanner.h"
#include "syntax/SyntaxList.h"
#include "text/TextBuffer.h"

// What the text and its colouring share: the scanner cursor (the base), the buffer, the
// syntax index and the block structure.
class CTextStore : public CSynCursor {
public:
    bool m_bUnix = false;
    // How the bytes are shown and typed; never changes a byte.
    ETextEncoding m_eEncoding = ETextEncoding::Windows1252;
    CTextBuffer m_buffer;
    int m_nSyntax = 0;
    CBlockStructure m_blocks;

    // The list m_nSyntax indexes; none means everything is plain.
    void SetSyntaxList(const CSyntaxList* list) { m_pSyntaxes = list; }
    const CSyntaxList* SyntaxList() const { return m_pSyntaxes; }
    const CSyntax& Syntax() const {
        return m_pSyntaxes ? m_pSyntaxes->At(m_nSyntax) : CSyntax::None();
    }

    // Buffer edits followed by the block structure; true when only the edit's line changed.
    bool Insert(int pos, const char* bytes, int n);
    bool Overwrite(int pos, const char* bytes, int n);
    bool Delete(int pos, int n);

    void Rebuild() { m_blocks.Rebuild(Syntax(), m_buffer.Text(), 0); }
    void Seek(int pos) { Scanner().Seek(pos); }
    const CTextStyle* NextRun() { return Scanner().NextRun(); }

    const char* Text() const { return m_buffer.Text(); }
    int Length() const { return m_buffer.Length(); }

private:
    CSynScanner Scanner() { return CSynScanner(*this, m_buffer.Text(), m_blocks, Syntax()); }

    const CSyntaxList* m_pSyntaxes = nullptr;
};
