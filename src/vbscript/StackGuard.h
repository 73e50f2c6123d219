#pragma once
// Ends deep recursion with "Out of stack space" before the thread's stack runs out.

#include "vbscript/ScriptError.h"

#include <cstddef>
#include <cstdint>

class CVbStackGuard {
public:
    explicit CVbStackGuard(size_t nBudget) : m_nBudget(nBudget) {}

    void SetBudget(size_t nBudget) { m_nBudget = nBudget; }

    // Marks the current depth as the base; nested calls measure from the outermost mark.
    void Enter() {
        if (m_nDepth++ == 0)
            m_nBase = Here();
    }
    void Leave() { --m_nDepth; }

    [[gnu::always_inline]] void Check() const {
        // The stack grows downwards on every platform we build for.
        // Compared without subtracting: a frame a little above the base must not wrap around.
        if (m_nDepth && m_nBase > Here() + m_nBudget) [[unlikely]]
            Overflow();
    }

private:
    [[noreturn, gnu::noinline, gnu::cold]] static void Overflow() {
        CScriptError e(vbeOutOfStack);
        e.m_bFatal = true;
        throw e;
    }
    [[gnu::always_inline]] static uintptr_t Here() {
        return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    }

    size_t m_nBudget;
    uintptr_t m_nBase = 0;
    int m_nDepth = 0;
};

class CVbStackScope {
public:
    explicit CVbStackScope(CVbStackGuard& g) : m_g(g) { m_g.Enter(); }
    ~CVbStackScope() { m_g.Leave(); }
    CVbStackScope(const CVbStackScope&) = delete;
    CVbStackScope& operator=(const CVbStackScope&) = delete;

private:
    CVbStackGuard& m_g;
};
