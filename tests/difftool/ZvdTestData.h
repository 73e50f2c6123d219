#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

// Small generators of inputs for the difference tool's tests.
namespace ZvdTestData {

inline std::vector<uint8_t> Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

// Bytes from a small alphabet in short repeated words: many windows share a hash bucket.
inline std::vector<uint8_t> Structured(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    using namespace std::literals;
    static const std::string_view kWords[] = {"int "sv, "return "sv, "0000"sv,     "\0\0\0\1"sv,
                                              "if ("sv, ");\n"sv,    "abcdefgh"sv, "\xff\xff"sv};
    std::vector<uint8_t> v;
    while (v.size() < n) {
        const std::string_view w = kWords[rng() % 8];
        v.insert(v.end(), w.begin(), w.end());
        if (rng() % 5 == 0)
            v.push_back(uint8_t(rng()));
    }
    v.resize(n);
    return v;
}

// A copy of data with a few insertions, deletions and changes at random places.
inline std::vector<uint8_t> Edited(std::vector<uint8_t> v, int nEdits, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int e = 0; e < nEdits && !v.empty(); ++e) {
        const size_t at = rng() % v.size();
        const size_t len = 1 + rng() % 40;
        switch (rng() % 3) {
        case 0: {
            auto ins = Random(len, rng());
            v.insert(v.begin() + long(at), ins.begin(), ins.end());
            break;
        }
        case 1:
            v.erase(v.begin() + long(at), v.begin() + long(std::min(v.size(), at + len)));
            break;
        default:
            for (size_t i = at; i < std::min(v.size(), at + len); ++i)
                v[i] = uint8_t(rng());
        }
    }
    return v;
}

} // namespace ZvdTestData
