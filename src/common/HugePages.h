#pragma once

// Large tables filled right after they are allocated: asking for 2 MB pages spares a page
// fault for every 4 KB, which costs more than writing the page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace HugePages {

constexpr size_t kSize = size_t(2) << 20;

// Advice only: the whole 2 MB pages inside [p, p + bytes) are backed by huge pages when the
// system has them. Call before the memory is first written.
inline void Advise(const void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t begin = (uintptr_t(p) + kSize - 1) & ~(kSize - 1);
    const uintptr_t end = (uintptr_t(p) + bytes) & ~(kSize - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// Larger requests are refused outright: no address space holds them, and rounding them up
// could wrap around.
inline constexpr size_t kMaxBlock = size_t(1) << 46;

// Uninitialised memory for nBytes (at least one byte), freed with std::free; blocks of a huge
// page or more are aligned to it and advised. Null when the memory cannot be had.
void* AllocateLarge(size_t nBytes);

} // namespace HugePages
