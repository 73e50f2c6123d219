#include "textview/TextCompare.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

uint64_t HashBytes(std::string_view s) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Line i of a and line j of b, where a line past the end counts as empty.
bool LinesEqual(const CCompareLines& a, int i, const CCompareLines& b, int j) {
    const bool ia = i < a.Count(), jb = j < b.Count();
    if (ia && jb)
        return a.Hash(i) == b.Hash(j) && a.Line(i) == b.Line(j);
    return (ia ? a.Line(i).empty() : true) && (jb ? b.Line(j).empty() : true);
}

bool ThreeEqual(const CCompareLines& a, int i, const CCompareLines& b, int j) {
    for (int k = 0; k < 3; ++k)
        if (!LinesEqual(a, i + k, b, j + k))
            return false;
    return true;
}

// The lines of a by hash, each list ascending, so that a re-synchronisation looks only at the
// lines of a that can equal the candidate of b.
class CLineIndex {
public:
    explicit CLineIndex(const CCompareLines& a) {
        m_lines.reserve(size_t(a.Count()));
        for (int i = 0; i < a.Count(); ++i)
            m_lines[a.Hash(i)].push_back(i);
    }
    const std::vector<int>* Find(uint64_t h) const {
        auto it = m_lines.find(h);
        return it == m_lines.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<uint64_t, std::vector<int>> m_lines;
};

// The first i2 >= i where three lines equal those from j2; -1 when none.
int FirstMatch(const CCompareLines& a, const CLineIndex& index, int i, const CCompareLines& b,
               int j2) {
    const std::vector<int>* lines = index.Find(b.Hash(j2));
    if (!lines)
        return -1;
    for (auto it = std::lower_bound(lines->begin(), lines->end(), i); it != lines->end(); ++it)
        if (ThreeEqual(a, *it, b, j2))
            return *it;
    return -1;
}

void MarkRange(std::vector<int>& marks, int from, int to) {
    for (int k = from; k < to; ++k)
        marks.push_back(k);
}

} // namespace

CCompareLines::CCompareLines(std::string_view text) : m_text(text) {
    const int len = int(text.size());
    for (int pos = 0; pos < len;) {
        const void* lf = std::memchr(text.data() + pos, '\n', size_t(len - pos));
        const int end = lf ? int(static_cast<const char*>(lf) - text.data()) : len;
        m_starts.push_back(pos);
        m_ends.push_back(end);
        m_hashes.push_back(HashBytes(text.substr(size_t(pos), size_t(end - pos))));
        pos = end + 1;
    }
}

std::string_view CCompareLines::Line(int line) const {
    const size_t s = size_t(m_starts[size_t(line)]);
    return m_text.substr(s, size_t(m_ends[size_t(line)]) - s);
}

CCompareResult CompareTextLines(const CCompareLines& a, int nStartA, const CCompareLines& b,
                                int nStartB) {
    CCompareResult r;
    const CLineIndex index(a);
    int i = std::max(0, nStartA), j = std::max(0, nStartB);
    while (i < a.Count() && j < b.Count()) {
        if (LinesEqual(a, i, b, j)) {
            ++i;
            ++j;
            continue;
        }
        const int limit = std::min(j + kCompareLookAhead, b.Count());
        int i2 = -1, j2 = j;
        for (; j2 < limit && i2 < 0; ++j2)
            i2 = FirstMatch(a, index, i, b, j2);
        if (i2 >= 0) {
            --j2; // the loop stepped past the candidate that matched
        } else {
            i2 = a.Count();
            j2 = limit;
        }
        MarkRange(r.m_marksA, i, i2);
        MarkRange(r.m_marksB, j, j2);
        i = i2;
        j = j2;
    }
    MarkRange(r.m_marksA, i, a.Count());
    MarkRange(r.m_marksB, j, b.Count());
    return r;
}
