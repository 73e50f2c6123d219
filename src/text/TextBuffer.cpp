/*
 * Keeps the text and its line table in step through each edit. An edit without a line feed adjusts
 * one line's length, while one that adds or removes line feeds recounts just the lines it touches.
 * Line starts are sums of the lengths before them, computed on lookup, and an edit cuts the valid
 * prefix back to the edited line. Edits look up their lines before they change the table, because
 * Recount combines old line lengths with the text already edited.
 */
#include "text/TextBuffer.h"

#include "common/ByteScan.h"
#include "common/HugePages.h"
#include "syntax/PieceSink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

CTextBuffer::CTextBuffer() {
    Init();
}

CTextBuffer::~CTextBuffer() {
    std::free(m_pText);
}

void CTextBuffer::Init() {
    // Allocated before the old array is freed, so a failed allocation throws with the old text
    // still in place.
    char* p = static_cast<char*>(std::malloc(500));
    if (!p)
        throw std::runtime_error("alloc");
    std::free(m_pText);
    m_pText = p;
    m_pText[0] = 0;
    m_nAlloc = 500;
    m_nLength = 0;
    m_nLines = 1;
    m_lineLen.assign(1, 1);
    m_lineLen.reserve(100);
    m_nLinePeak = 1;
    m_lineStart.assign(1, 0);
    m_nStartValid = 1;
}

namespace {

// The terminating NUL is counted too: "ab\ncd" has n = 5 and lengths 3 and 3, which add up to 6.
bool AddsUpTo(const std::vector<int32_t>& lineLen, int n) {
    int64_t sum = 0;
    for (const int32_t len : lineLen)
        sum += len;
    return !lineLen.empty() && sum == int64_t(n) + 1;
}

} // namespace

void CTextBuffer::Assign(char* bytes, int n, std::vector<int32_t>&& lineLen) {
    std::free(m_pText);
    m_pText = bytes;
    m_nLength = n;
    m_nAlloc = n + 1;
    m_lineStart.clear();
    m_nStartValid = 0;
    if (AddsUpTo(lineLen, n)) {
        m_lineLen.swap(lineLen);
        m_nLines = int(m_lineLen.size());
        m_nLinePeak = std::max(m_nLinePeak, m_nLines);
        return;
    }
    // With an empty table, Recount takes its whole-table path and needs no old line starts.
    m_lineLen.clear();
    m_nLines = 0;
    Recount(0, -1, 0);
}

size_t CTextBuffer::MemoryUsed() const {
    return size_t(m_nAlloc) + m_lineLen.capacity() * 4 + m_lineStart.capacity() * 4;
}

void CTextBuffer::ExtendStarts(int line) const {
    // The start table is made on the first lookup: opening a text does not need it.
    if (m_lineStart.size() < m_lineLen.size()) {
        if (m_lineStart.capacity() < m_lineLen.size()) {
            // The growth resize itself would choose.
            m_lineStart.reserve(std::max(m_lineLen.size(), 2 * m_lineStart.size()));
            HugePages::Advise(m_lineStart.data(), m_lineStart.capacity() * sizeof(int32_t));
        }
        m_lineStart.resize(m_lineLen.size());
    }
    // Each start builds on the one before, so the gap up to the requested line has to be filled as
    // well.
    for (int l = std::max(m_nStartValid, 1); l <= line; ++l)
        m_lineStart[size_t(l)] = m_lineStart[size_t(l - 1)] + m_lineLen[size_t(l - 1)];
    m_lineStart[0] = 0;
    m_nStartValid = std::max(m_nStartValid, line + 1);
}

int CTextBuffer::LineStart(int line) const {
    if (line < 0)
        return 0;
    if (line >= m_nLines)
        return m_nLength;
    if (line >= m_nStartValid)
        ExtendStarts(line);
    return m_lineStart[size_t(line)];
}

int CTextBuffer::LineOfPos(int pos) const {
    if (pos < 0)
        return -1;
    // Extend the start table until it reaches past pos, then bisect.
    int last = m_nStartValid - 1;
    if (last < 0) {
        ExtendStarts(0);
        last = 0;
    }
    // The table grows by up to 4096 lines a round, so a lookup near the top of a long text doesn't
    // sum all its lines. The end position itself belongs to the last line, whose entry includes
    // the NUL.
    while (last + 1 < m_nLines && m_lineStart[size_t(last)] + m_lineLen[size_t(last)] <= pos) {
        const int step = std::min(m_nLines - 1, last + 4096);
        ExtendStarts(step);
        last = step;
    }
    if (m_lineStart[size_t(last)] + m_lineLen[size_t(last)] <= pos)
        return m_nLines - 1; // beyond the text
    auto first = m_lineStart.begin();
    auto it = std::upper_bound(first, first + last + 1, pos);
    return int(it - first) - 1;
}

void CTextBuffer::Grow(int n) {
    // Strictly less, to leave room for the NUL: length 400 plus 100 does not fit in 500, and the
    // array grows to 800.
    if (m_nLength + n < m_nAlloc)
        return;
    const int64_t want = int64_t(m_nAlloc) + std::max(m_nGrowBy, n);
    if (want > INT32_MAX)
        throw std::runtime_error("Realloc");
    char* p = static_cast<char*>(std::realloc(m_pText, size_t(want)));
    if (!p)
        throw std::runtime_error("Realloc");
    m_pText = p;
    m_nAlloc = int(want);
}

void CTextBuffer::Recount(int a, int b, int delta) {
    // Text range to count, in the edited text.
    const int from = a > 0 ? LineStart(a) : 0;
    const bool toEnd = b < 0 || b >= m_nLines - 1;
    // The table still describes the text before the edit, so delta moves the old end of line b to
    // its new place. Inserting "x\ny" at 4 in "ab\ncd\nef" gives 3 + 3 + 3 = 9, and bytes 3 to 8
    // are counted as two lines of 3.
    const int to = toEnd ? m_nLength : LineStart(b) + m_lineLen[size_t(b)] + delta;
    const char* p = m_pText + from;
    const char* end = m_pText + to;
    std::vector<int32_t> fresh;
    CPieceSink<int32_t> lengths(fresh);
    const char* lineStart = p;
    ByteScan::ForEach(p, end, '\n', [&](const char* lf) {
        lengths.Push(int32_t(lf + 1 - lineStart));
        lineStart = lf + 1;
    });
    p = lineStart;
    if (toEnd)
        lengths.Push(int32_t(end - p) + 1);
    lengths.Finish();
    const size_t first = size_t(a);
    const size_t last = toEnd ? m_lineLen.size() : size_t(b) + 1;
    if (first == 0 && last == m_lineLen.size()) {
        m_lineLen.swap(fresh);
    } else {
        auto at = m_lineLen.begin() + std::ptrdiff_t(first);
        at = m_lineLen.erase(at, m_lineLen.begin() + std::ptrdiff_t(last));
        m_lineLen.insert(at, fresh.begin(), fresh.end());
    }
    m_nLines = int(m_lineLen.size());
    m_nLinePeak = std::max(m_nLinePeak, m_nLines);
    // The start of line a depends only on earlier lengths and stays valid; later ones may have
    // moved.
    m_nStartValid = std::min(m_nStartValid, a + 1);
}

// Needs pos between 0 and the length, and bytes outside this buffer, since Grow may move the
// array.
bool CTextBuffer::Insert(int pos, const char* bytes, int n) {
    if (n <= 0)
        return true;
    const int line = LineOfPos(pos);
    const bool lf = std::memchr(bytes, '\n', size_t(n)) != nullptr;
    Grow(n);
    // The extra byte carries the NUL along.
    std::memmove(m_pText + pos + n, m_pText + pos, size_t(m_nLength - pos + 1));
    std::memcpy(m_pText + pos, bytes, size_t(n));
    m_nLength += n;
    if (lf) {
        Recount(line, line, n);
        return false;
    }
    m_lineLen[size_t(line)] += n;
    m_nStartValid = std::min(m_nStartValid, line + 1);
    return true;
}

bool CTextBuffer::Overwrite(int pos, const char* bytes, int n) {
    if (n <= 0 || pos + n > m_nLength)
        return true;
    // A line feed being overwritten matters as much as one being written, as it joins two lines.
    const bool lf =
        std::memchr(bytes, '\n', size_t(n)) || std::memchr(m_pText + pos, '\n', size_t(n));
    if (!lf) {
        std::memcpy(m_pText + pos, bytes, size_t(n));
        return true;
    }
    const int a = LineOfPos(pos), b = LineOfPos(pos + n);
    std::memcpy(m_pText + pos, bytes, size_t(n));
    Recount(a, b, 0);
    return false;
}

bool CTextBuffer::Delete(int pos, int n) {
    if (pos < 0 || pos >= m_nLength || n <= 0)
        return true;
    n = std::min(n, m_nLength - pos);
    // Searched before the move below overwrites the deleted bytes.
    const bool lf = std::memchr(m_pText + pos, '\n', size_t(n)) != nullptr;
    const int a = LineOfPos(pos), b = lf ? LineOfPos(pos + n) : a;
    std::memmove(m_pText + pos, m_pText + pos + n, size_t(m_nLength - pos - n + 1));
    m_nLength -= n;
    if (lf) {
        Recount(a, b, -n);
        return false;
    }
    m_lineLen[size_t(a)] -= n;
    m_nStartValid = std::min(m_nStartValid, a + 1);
    return true;
}
