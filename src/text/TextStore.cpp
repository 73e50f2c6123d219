/*
 * Follows each buffer edit with the matching update of the block structure, and renews the cursor
 * when its syntax is out of date.
 */
#include "text/TextStore.h"

#include <algorithm>

bool CTextStore::Insert(int pos, const char* bytes, int n) {
    bool r = m_buffer.Insert(pos, bytes, n);
    return m_blocks.Update(Syntax(), m_buffer.Text(), pos, r, n);
}

bool CTextStore::Overwrite(int pos, const char* bytes, int n) {
    bool r = m_buffer.Overwrite(pos, bytes, n);
    return m_blocks.Update(Syntax(), m_buffer.Text(), pos, r, 0, n);
}

bool CTextStore::Delete(int pos, int n) {
    // Clamped so that Update gets the length really present: deleting 5 bytes at 8 of a 10-byte
    // text passes -2.
    n = std::min(n, m_buffer.Length() - pos);
    bool r = m_buffer.Delete(pos, n);
    return m_blocks.Update(Syntax(), m_buffer.Text(), pos, r, -n);
}

void CTextStore::Resolve() {
    m_pScanSyntax = &Syntax();
    m_nScanSyntax = m_nSyntax;
    CSynScanner::Refresh(*this, *m_pScanSyntax);
}
