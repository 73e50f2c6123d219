#pragma once

#include "common/HugePages.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Gathers a long run of entries: into the room the array already has, then into pieces handed
// over in one copy. Growing one long array by doubling would copy and touch about twice its
// final size, and counting first would take a second pass over the text.
template <class T> class CPieceSink {
public:
    explicit CPieceSink(std::vector<T>& out)
        : m_out(out), m_at(out.data() + out.size()), m_end(m_at) {}
    CPieceSink(const CPieceSink&) = delete;
    CPieceSink& operator=(const CPieceSink&) = delete;
    void Push(T item) {
        if (m_at == m_end)
            NextPiece();
        *m_at++ = item;
    }

    // Leaves the array holding exactly what was kept and pushed.
    void Finish() {
        if (m_pieces.empty()) {
            m_out.resize(size_t(m_at - m_out.data()));
            return;
        }
        m_pieces.back().n = size_t(m_at - m_pieces.back().p.get());
        size_t need = m_nInOut;
        for (const Piece& piece : m_pieces)
            need += piece.n;
        m_out.resize(m_nInOut);
        m_out.reserve(m_out.empty() ? need : std::max(need, 2 * m_out.size()));
        HugePages::Advise(m_out.data() + m_out.size(),
                          (m_out.capacity() - m_out.size()) * sizeof(T));
        for (const Piece& piece : m_pieces)
            m_out.insert(m_out.end(), piece.p.get(), piece.p.get() + piece.n);
    }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    struct Piece {
        std::unique_ptr<T[], Free> p;
        size_t n;
    };

    // Full-sized pieces are whole huge pages.
    static std::unique_ptr<T[], Free> Allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        void* p = bytes % HugePages::kSize ? std::malloc(bytes)
                                           : std::aligned_alloc(HugePages::kSize, bytes);
        if (!p)
            throw std::bad_alloc();
        HugePages::Advise(p, bytes);
        return std::unique_ptr<T[], Free>(static_cast<T*>(p));
    }

    void NextPiece() {
        if (m_pieces.empty()) {
            // The array's room is opened a step at a time: a long array with a little room
            // must not be cleared to its end for a rebuild of its last segments.
            const size_t used = size_t(m_at - m_out.data());
            if (used < m_out.capacity()) {
                m_out.resize(used + std::min(m_out.capacity() - used, kStep));
                m_at = m_out.data() + used;
                m_end = m_out.data() + m_out.size();
                return;
            }
            m_nInOut = used;
        } else
            m_pieces.back().n = size_t(m_at - m_pieces.back().p.get());
        const size_t n = std::min(kMaxPiece, std::max<size_t>(256, m_nTotal));
        m_nTotal += n;
        m_pieces.push_back({Allocate(n), 0});
        m_at = m_pieces.back().p.get();
        m_end = m_at + n;
    }
    static constexpr size_t kMaxPiece = HugePages::kSize / sizeof(T);
    static constexpr size_t kStep = 4096;
    std::vector<T>& m_out;
    T* m_at;
    T* m_end;
    size_t m_nInOut = 0;
    size_t m_nTotal = 0;
    std::vector<Piece> m_pieces;
};
