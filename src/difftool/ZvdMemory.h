#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

struct CZvdFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <class T> using ZvdBlock = std::unique_ptr<T[], CZvdFreeDeleter>;

// Larger requests are refused outright: no address space holds them, and rounding them up
// could wrap around.
inline constexpr size_t kZvdMaxBlock = size_t(1) << 46;

// Uninitialised memory for nBytes; large blocks are aligned and marked for huge pages, since
// filling hundreds of megabytes through 4 KB pages costs a fault and a TLB miss per page.
// Null when the memory cannot be had.
void* ZvdAllocateLarge(size_t nBytes);

template <class T> ZvdBlock<T> ZvdAllocate(size_t nCount) {
    if (nCount > kZvdMaxBlock / sizeof(T))
        return nullptr;
    return ZvdBlock<T>(static_cast<T*>(ZvdAllocateLarge(nCount * sizeof(T))));
}
