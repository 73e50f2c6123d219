// A deterministic program-like text for the pattern engine's benchmarks.
#pragma once

#include <cstdint>
#include <string>

// Whole lines are added until nBytes is reached, so the result may be a little longer and ends in
// a newline. The same size gives the same text.
inline std::string MakeBenchText(size_t nBytes) {
    static const char* const kWords[] = {
        "int",    "return", "value",  "index", "user_id", "count",  "buffer", "if",
        "for",    "while",  "node",   "next",  "item_id", "size",   "data",   "result",
        "=",      "(",      ")",      ";",     "{",       "}",      "0",      "42",
        "+",      "->",     "//",     "the",   "parser",  "token",  "key",    "lock",
        "Window", "m_nPos", "const",  "char*", "std",     "string", "break",  "Width",
        "offset", "line",   "nCount", "&&",    "!=",      "else",   "static", "void"};
    static const char* const kRare[] = {"checkpoint", "Checkpoint", "CHECKPOINT"};
    std::string text;
    // A line has at most 12 spaces of indent and 13 words of up to 11 characters with their space,
    // 155 in all, so 200 covers the last one.
    text.reserve(nBytes + 200);
    uint32_t nSeed = 12345;
    auto next = [&nSeed] {
        nSeed = nSeed * 1103515245u + 12345u;
        // Drops the low bits, which repeat in short cycles in such a generator.
        return nSeed >> 8;
    };
    while (text.size() < nBytes) {
        text.append(4 * (next() % 4), ' ');
        for (int n = 4 + next() % 10; n > 0; --n) {
            const uint32_t r = next();
            // For r = 800 the rare word is number 2, CHECKPOINT; r = 801 gives common word 33,
            // m_nPos.
            text += r % 400 == 0 ? kRare[r / 400 % 3] : kWords[r % std::size(kWords)];
            text += ' ';
        }
        text.back() = '\n';
    }
    return text;
}
