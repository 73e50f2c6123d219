// Line by line comparison of two texts: the lines of each that have no counterpart, found by
// walking both and, after a difference, looking for three equal lines in a row within the
// next 20 lines of the second text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct CCompareResult {
    std::vector<int> m_marksA; // line indices from 0, ascending
    std::vector<int> m_marksB;
};

// The lines of a text as spans without their line feeds; a final line feed does not begin
// another line, so "x" and "x\n" have the same single line.
class CCompareLines {
public:
    explicit CCompareLines(std::string_view text);
    int Count() const { return int(m_starts.size()); }
    int Start(int line) const { return m_starts[size_t(line)]; }
    std::string_view Line(int line) const;
    uint64_t Hash(int line) const { return m_hashes[size_t(line)]; }

private:
    std::string_view m_text;
    std::vector<int> m_starts;
    std::vector<int> m_ends;
    std::vector<uint64_t> m_hashes;
};

constexpr int kCompareLookAhead = 20;

// Compares a from line nStartA with b from line nStartB.
CCompareResult CompareTextLines(const CCompareLines& a, int nStartA, const CCompareLines& b,
                                int nStartB);
