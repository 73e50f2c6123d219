/*
 * Allocates blocks for std::free; from 2 MB up they are aligned and rounded to 2 MB, so 3 MB takes
 * 4 MB, and huge pages are requested.
 */
#include "difftool/ZvdMemory.h"

#include <sys/mman.h>

void* ZvdAllocateLarge(size_t nBytes) {
    constexpr size_t kHuge = size_t(2) << 20;
    if (nBytes > kZvdMaxBlock)
        return nullptr;
    if (nBytes < kHuge)
        return std::malloc(nBytes ? nBytes : 1);
    const size_t nRounded = (nBytes + kHuge - 1) & ~(kHuge - 1);
    void* p = std::aligned_alloc(kHuge, nRounded);
#if defined(MADV_HUGEPAGE)
    if (p)
        ::madvise(p, nRounded, MADV_HUGEPAGE);
#endif
    return p;
}
