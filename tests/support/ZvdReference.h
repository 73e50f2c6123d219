#pragma once

// The generator written out step by step as the format's rules state it: the NEW data shrinks
// by erasing each cut piece, and every window walks its whole bucket. Slow, but it is the yard
// stick the fast generator is held against.

#include "difftool/ZvdFormat.h"

#include <algorithm>
#include <vector>

struct ZvdReferenceResult {
    std::vector<uint8_t> literal;
    std::vector<CZvdPiece> pieces; // in the order found
};

inline ZvdReferenceResult ZvdReferenceGenerate(const std::vector<uint8_t>& oldData,
                                               std::vector<uint8_t> cur) {
    const int nOld = int(oldData.size());
    auto hash = [](const uint8_t* p) {
        static const int S[12] = {0, 5, 9, 8, 7, 2, 9, 1, 0, 5, 8, 3};
        int h = 23457;
        for (int k = 0; k < 12; ++k)
            h ^= p[k] << S[k];
        return h;
    };
    std::vector<int> table(0x20000, -1), chain(std::max(nOld, 1), -1);
    for (int j = 0; j < nOld - 12; ++j) {
        const int h = hash(&oldData[j]);
        chain[j] = table[h];
        table[h] = j;
    }
    auto common = [](const uint8_t* a, const uint8_t* b, int n) {
        int i = 0;
        while (i < n && a[i] == b[i])
            ++i;
        return i == n ? n - 1 : i;
    };
    ZvdReferenceResult res;
    for (int j = 0; j < int(cur.size()) - 12; ++j) {
        int pos = table[hash(&cur[j])];
        if (pos == -1)
            continue;
        const int nCur0 = int(cur.size());
        int best = common(&oldData[pos], &cur[j], std::min(nCur0 - j, nOld - pos));
        for (int q = pos; q != -1; q = chain[q]) {
            int c = common(&oldData[q], &cur[j], std::min(int(cur.size()) - j, nOld - q));
            if (c > best) {
                best = c;
                if (c > 12) {
                    res.pieces.push_back({q, j, c});
                    cur.erase(cur.begin() + j, cur.begin() + j + c);
                }
            }
        }
    }
    res.literal = cur;
    return res;
}
