#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The whole text in one NUL-terminated array, with a table of line lengths (LF included; the
// last line's entry counts the terminating NUL as well).
class CTextBuffer {
public:
    CTextBuffer();
    ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    void Init();
    // Takes ownership of a malloc'ed array of n characters and a NUL; lineLen, when it adds up
    // to the text, becomes the line table, and the text is counted otherwise.
    void Assign(char* bytes, int n, std::vector<int32_t>&& lineLen = {});

    int LineStart(int line) const;
    int LineOfPos(int pos) const;

    // Each is true when the line table was adjusted in place (no LF involved).
    bool Insert(int pos, const char* bytes, int n);
    bool Overwrite(int pos, const char* bytes, int n);
    bool Delete(int pos, int n);

    char* Text() { return m_pText; }
    const char* Text() const { return m_pText; }
    int Length() const { return m_nLength; }
    int Lines() const { return m_nLines; }
    int LineLen(int line) const { return m_lineLen[size_t(line)]; }
    int Alloc() const { return m_nAlloc; }
    int LinePeak() const { return m_nLinePeak; }
    // Bytes held by the buffer and its tables.
    size_t MemoryUsed() const;

    static constexpr int m_nGrowBy = 300;

private:
    // Replaces the entries of lines [a, b] by a count of the text from the start of line a to
    // the old end of line b moved by delta.
    void Recount(int a, int b, int delta);
    void Grow(int n);
    void ExtendStarts(int line) const;

    int m_nAlloc = 0;
    int m_nLength = 0;
    int m_nLines = 1;
    std::vector<int32_t> m_lineLen;
    int m_nLinePeak = 1;
    char* m_pText = nullptr;
    // Start of each line, valid for lines below m_nStartValid; filled on demand so that lookups
    // near the edited line stay cheap in long texts.
    mutable std::vector<int32_t> m_lineStart;
    mutable int m_nStartValid = 1;
};
