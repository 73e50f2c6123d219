// Fast scanning for the next (or previous) byte out of a small set: the memory-bound inner
// loop of the plain search and of the pattern search's first-byte filter.
#pragma once

class CByteScan {
public:
    // Scans for the bytes whose flag is set (256 flags indexed by unsigned byte).
    void Init(const unsigned char* flags);
    // Scans for a or b (equal for one byte).
    void Init(unsigned char a, unsigned char b);

    // First offset in [nFrom, nEnd) holding a member, or nEnd.
    int Next(const char* s, int nFrom, int nEnd) const;
    // Last offset in [nLow, nFrom] holding a member, or nLow - 1.
    int Prev(const char* s, int nFrom, int nLow) const;

private:
    int m_nCount = 0; // members; 1 and 2 use the vector loops
    unsigned char m_a = 0, m_b = 0;
    unsigned char m_flags[256] = {};
};
