// Reads a fuzzer's input as a sequence of small decisions and byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class CFuzzInput {
public:
    CFuzzInput(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    bool Empty() const { return m_n == 0; }
    uint8_t Byte() {
        if (!m_n)
            return 0;
        --m_n;
        return *m_p++;
    }
    // A number in [0, nMax].
    uint32_t Int(uint32_t nMax) {
        const uint32_t v = uint32_t(Byte()) | uint32_t(Byte()) << 8;
        return nMax == 0 ? 0 : v % (nMax + 1);
    }
    // A string whose length comes first, at most nMax bytes.
    std::string Bytes(size_t nMax) {
        const size_t n = Int(uint32_t(nMax));
        return Take(n);
    }
    // Everything still unread.
    std::string Rest() { return Take(m_n); }

private:
    std::string Take(size_t n) {
        n = n < m_n ? n : m_n;
        std::string s(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        m_n -= n;
        return s;
    }

    const uint8_t* m_p;
    size_t m_n;
};

// A fault that the model found: print what differs and stop, so the fuzzer keeps the input.
[[noreturn]] inline void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            FuzzFail(#cond);                                                                       \
    } while (0)
