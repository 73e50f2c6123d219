#pragma once

#include "common/CharClass.h"
#include "syntax/Syntax.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// What the scanner looks up for one syntax, made from it once: the class of every byte, and
// every keyword list in one hash table that answers as looking the word up list after list
// does. It keeps a copy of what it was made from, so a syntax changed in place is noticed.
class CSyntaxTables {
public:
    enum : unsigned char { kSpace = 1, kWord = 2, kDigit = 4, kSign = 8, kOperator = 16 };
    // The part of a word outside any block; block b's keywords are part kBlocks + b.
    static constexpr int kPlain = 0, kBlocks = 1;

    // current when it was made from syntax as it is now, else a new index.
    static std::shared_ptr<const CSyntaxTables> For(const CSyntax& syntax,
                                                    std::shared_ptr<const CSyntaxTables> current);

    const CSyntax* Source() const { return m_pSyntax; }
    unsigned Class(char c) const { return m_class[static_cast<unsigned char>(c)]; }
    // Whether a not-end or end sequence of block b may start with c.
    bool StartsSequence(int b, char c) const {
        const auto u = static_cast<unsigned char>(c);
        return size_t(b) >= m_sequenceStarts.size() ||
               (m_sequenceStarts[size_t(b)][u >> 6] >> (u & 63) & 1);
    }

    // Which list of part holds the n bytes at word: the group's number (0 for a block's
    // keywords), or -1. In mode 2 the word takes the keyword's case.
    int Find(int part, char* word, int n) const {
        if (n <= 0 || n > 31 || size_t(part) >= m_nParts)
            return -1;
        // Most words are no keyword: no keyword of their length starts with their first byte.
        const bool fold = m_nMode != 0;
        if (!(m_lengths[size_t(part) * 256 + Key(word[0], fold)] >> n & 1))
            return -1;
        return Look(part, word, n);
    }

private:
    struct CEntry {
        uint32_t hash;
        int part;
        int answer;
        int len;
        char key[32];  // folded when case is ignored
        char text[32]; // the keyword as the list holds it
    };
    // The lists counted as the scanner counts them, each with its part and answer.
    struct CList {
        int part;
        int answer;
        const CSynString* words;
        uint32_t count;
    };

    static unsigned char Key(char c, bool fold) {
        const auto u = static_cast<unsigned char>(c);
        return fold ? CharClass::Fold(u) : u;
    }
    template <bool Fold> static uint32_t Hash(int part, const char* w, int n) {
        uint32_t h = uint32_t(n) * 0x9E3779B1u ^ uint32_t(part) * 0x85EBCA77u;
        h ^= Key(w[0], Fold) * 0xC2B2AE3Du ^ Key(w[n - 1], Fold) * 0x27D4EB2Fu;
        h ^= Key(w[n >> 1], Fold) * 0x165667B1u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        return h ^ (h >> 12);
    }
    template <bool Fold> int Probe(int part, const char* word, int n) const {
        const uint32_t h = Hash<Fold>(part, word, n);
        for (uint32_t at = h & m_nMask;; at = (at + 1) & m_nMask) {
            const uint32_t slot = m_slots[at];
            if (slot == 0)
                return -1;
            const CEntry& e = m_entries[slot - 1];
            if (e.hash == h && e.len == n && e.part == part && Same<Fold>(e.key, word, n))
                return int(slot - 1);
        }
    }
    template <bool Fold> static bool Same(const char* key, const char* word, int n) {
        for (int i = 0; i < n; ++i)
            if (key[i] != char(Key(word[i], Fold)))
                return false;
        return true;
    }
    template <bool Fold> int FindAs(int part, char* word, int n) const {
        const int at = Probe<Fold>(part, word, n);
        if (at < 0)
            return -1;
        const CEntry& e = m_entries[size_t(at)];
        if (m_nMode == 2)
            for (int i = 0; i < n; ++i)
                word[i] = e.text[i];
        return e.answer;
    }

    // The hash probe; out of line, as the length test above turns most words away.
    int Look(int part, char* word, int n) const;
    template <typename F> static bool EachList(const CSyntax& syntax, F&& f);
    bool Matches(const CSyntax& syntax) const;
    bool SameSequences(const CSyntax& syntax) const;
    void Make(const CSyntax& syntax);
    void Add(const CList& list, uint32_t i);
    void Insert(uint32_t entry);

    const CSyntax* m_pSyntax = nullptr;
    int m_nMode = 0;
    unsigned char m_class[256] = {};
    std::vector<CEntry> m_entries;
    std::vector<uint32_t> m_slots; // entry + 1, 0 when empty
    // Of each part and first byte: bit n set when a keyword of n bytes starts with it.
    std::vector<uint32_t> m_lengths;
    size_t m_nParts = 0;
    uint32_t m_nMask = 0;
    // What the index was made from.
    CSynString m_operators{};
    size_t m_nGroups = 0, m_nBlocks = 0;
    std::vector<uint32_t> m_counts;
    std::vector<CSynString> m_copy;
    std::vector<CSynString> m_sequences; // of every block, one after the other
    std::vector<std::array<uint64_t, 4>> m_sequenceStarts;
};
