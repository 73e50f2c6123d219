#pragma once

#include "common/HugePages.h"

#include <cstddef>
#include <cstdlib>
#include <memory>

struct CZvdFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <class T> using ZvdBlock = std::unique_ptr<T[], CZvdFreeDeleter>;

// Uninitialised memory for nCount items, on huge pages when large (filling hundreds of
// megabytes through 4 KB pages costs a fault and a TLB miss per page). Null when the memory
// cannot be had.
template <class T> ZvdBlock<T> ZvdAllocate(size_t nCount) {
    if (nCount > HugePages::kMaxBlock / sizeof(T))
        return nullptr;
    return ZvdBlock<T>(static_cast<T*>(HugePages::AllocateLarge(nCount * sizeof(T))));
}
