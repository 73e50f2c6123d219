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
    void SetSyntaxList(const CSyntaxList* list) {
        m_pSyntaxes = list;
        m_pScanSyntax = nullptr;
    }
    const CSyntaxList* SyntaxList() const { return m_pSyntaxes; }
    const CSyntax& Syntax() const {
        return m_pSyntaxes ? m_pSyntaxes->At(m_nSyntax) : CSyntax::None();
    }

    // Buffer edits followed by the block structure; true when only the edit's line changed.
    bool Insert(int pos, const char* bytes, int n);
    bool Overwrite(int pos, const char* bytes, int n);
    bool Delete(int pos, int n);

    void Rebuild() { m_blocks.Rebuild(Syntax(), m_buffer.Text(), 0); }
    void Seek(int pos) {
        m_pScanSyntax = &Syntax();
        m_nScanSyntax = m_nSyntax;
        CSynScanner(*this, m_buffer.Text(), m_blocks, *m_pScanSyntax).Seek(pos);
    }
    // The syntax is looked up at the Seek, not for every run; a new m_nSyntax is still taken.
    const CTextStyle* NextRun() {
        if (m_nSyntax != m_nScanSyntax || !m_pScanSyntax) [[unlikely]]
            Resolve();
        return CSynScanner::Step(*this, m_buffer.Text(), m_blocks, *m_pScanSyntax);
    }

    const char* Text() const { return m_buffer.Text(); }
    int Length() const { return m_buffer.Length(); }

private:
    void Resolve();

    const CSyntaxList* m_pSyntaxes = nullptr;
    // What the cursor's index was made from.
    const CSyntax* m_pScanSyntax = nullptr;
    int m_nScanSyntax = 0;
};
