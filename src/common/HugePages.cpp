/*
 * Serves small requests with plain malloc and rounds larger ones up to whole 2 MB pages, advised
 * before anything is written.
 */
#include "common/HugePages.h"

namespace HugePages {

void* AllocateLarge(size_t nBytes) {
    if (nBytes > kMaxBlock)
        return nullptr;
    if (nBytes < kSize)
        return std::malloc(nBytes ? nBytes : 1);
    // aligned_alloc takes a multiple of the alignment: 3 MB becomes 4 MB.
    const size_t nRounded = (nBytes + kSize - 1) & ~(kSize - 1);
    void* p = std::aligned_alloc(kSize, nRounded);
    if (p)
        Advise(p, nRounded);
    return p;
}

} // namespace HugePages
