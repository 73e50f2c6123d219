/*
 * Makes malloc'd copies that the caller owns, and throws std::bad_alloc when the allocation fails.
 */
#include "OwnedBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

char* MallocText(std::string_view text) {
    char* p = static_cast<char*>(std::malloc(text.size() + 1));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    return p;
}

uint8_t* MallocBytes(std::string_view bytes) {
    // malloc(0) may return null, which would pass for a failed allocation.
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}
