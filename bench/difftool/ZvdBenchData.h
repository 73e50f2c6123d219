#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// Binary-like data for the benchmarks: machine-code-like bytes with a skewed distribution,
// zero padding, string tables and arrays of small records, in blocks of mixed kinds.
inline std::vector<uint8_t> ZvdBinaryLike(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v;
    v.reserve(n + 65536);
    static const char* kWords[] = {"Initialize", "Buffer",  "Window",  "Error", "Count", "Handle",
                                   "Create",     "Destroy", "Message", "File",  "Path",  "Value"};
    while (v.size() < n) {
        const size_t len = 256 + rng() % 16384;
        switch (rng() % 8) {
        case 0: // padding
            v.insert(v.end(), len % 2048, 0);
            break;
        case 1: // strings
            for (size_t i = 0; i < len / 8; ++i) {
                const char* w = kWords[rng() % 12];
                while (*w)
                    v.push_back(uint8_t(*w++));
                v.push_back(rng() % 3 ? 0 : uint8_t('_'));
            }
            break;
        case 2: // records: small integers and offsets
            for (size_t i = 0; i < len / 8; ++i) {
                const uint32_t a = rng() % 64, b = uint32_t(v.size()) + rng() % 4096;
                for (int k = 0; k < 4; ++k)
                    v.push_back(uint8_t(a >> (8 * k)));
                for (int k = 0; k < 4; ++k)
                    v.push_back(uint8_t(b >> (8 * k)));
            }
            break;
        default: { // code: frequent opcodes, random operands
            static const uint8_t kOps[] = {0x48, 0x89, 0x8B, 0xE8, 0x83,
                                           0xC3, 0x55, 0x5D, 0x0F, 0xFF};
            for (size_t i = 0; i < len; ++i)
                v.push_back(rng() % 3 ? kOps[rng() % 10] : uint8_t(rng()));
        }
        }
    }
    v.resize(n);
    return v;
}

// NEW from OLD: a few hundred scattered insertions, deletions and changes of up to 200 bytes.
inline std::vector<uint8_t> ZvdEditedCopy(const std::vector<uint8_t>& oldData, int nEdits,
                                          uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<size_t> at(static_cast<size_t>(nEdits));
    for (auto& a : at)
        a = rng() % oldData.size();
    std::sort(at.begin(), at.end());
    std::vector<uint8_t> v;
    v.reserve(oldData.size() + 65536);
    size_t from = 0;
    for (size_t a : at) {
        if (a < from)
            continue;
        v.insert(v.end(), oldData.begin() + long(from), oldData.begin() + long(a));
        const size_t len = 1 + rng() % 200;
        switch (rng() % 3) {
        case 0: // insertion
            for (size_t i = 0; i < len; ++i)
                v.push_back(uint8_t(rng()));
            from = a;
            break;
        case 1: // deletion
            from = std::min(oldData.size(), a + len);
            break;
        default: // change
            for (size_t i = 0; i < len; ++i)
                v.push_back(uint8_t(rng()));
            from = std::min(oldData.size(), a + len);
        }
    }
    v.insert(v.end(), oldData.begin() + long(from), oldData.end());
    return v;
}

// A repeating 16-byte pattern of n bytes, and a copy with nOverwrites runs of 100 random bytes
// written over it: every window of OLD falls into one of sixteen buckets.
inline std::vector<uint8_t> ZvdPeriodic(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    uint8_t pattern[16];
    for (uint8_t& b : pattern)
        b = uint8_t(rng());
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = pattern[i % 16];
    return v;
}

inline std::vector<uint8_t> ZvdOverwritten(std::vector<uint8_t> v, int nOverwrites, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int k = 0; k < nOverwrites && v.size() > 100; ++k) {
        const size_t at = rng() % (v.size() - 100);
        for (size_t i = 0; i < 100; ++i)
            v[at + i] = uint8_t(rng());
    }
    return v;
}
