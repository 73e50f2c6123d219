/*
 * Parses one value into its element bytes, then fills a buffer with copies of it. The text is
 * checked before the count, so bad text fails even for a count of 0.
 */
#include "hex/HexFill.h"

#include "structview/StructDefs.h"
#include "structview/StructValue.h"

#include <algorithm>
#include <cstring>

std::optional<std::vector<uint8_t>> BuildInsertRun(int nType, std::string_view text,
                                                   int64_t nCount) {
    const int nSize = StructTypeSize(nType);
    if (nType < 1 || nSize <= 0)
        return std::nullopt;
    const auto element = ParseValue(nType, text, nSize);
    if (!element)
        return std::nullopt;
    if (nCount <= 0)
        return std::vector<uint8_t>();
    // Dividing the limit avoids an overflow in nCount * nSize.
    if (nCount > kMaxInsertRun / nSize)
        return std::nullopt;
    std::vector<uint8_t> run(size_t(nCount * nSize));
    std::memcpy(run.data(), element->data(), size_t(nSize));
    // Doubling copies: log2(count) memcpy calls instead of one per element.
    size_t nDone = size_t(nSize);
    // Five 4-byte elements grow as 4, 8, 16, then 20 bytes.
    while (nDone < run.size()) {
        const size_t n = std::min(nDone, run.size() - nDone);
        std::memcpy(run.data() + nDone, run.data(), n);
        nDone += n;
    }
    return run;
}
