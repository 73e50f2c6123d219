/*
 * Builds the scanner's lookup tables for one syntax and tells when they have gone stale. For hands
 * back the current tables if Matches finds the syntax equal to the copies kept in them, and
 * otherwise runs Make on a new object. Make and Matches both walk the lists through EachList, so
 * the recorded counts and words line up with a later comparison. The keywords go into an
 * open-addressed hash table, with a bit mask of lengths in front of it that settles most lookups.
 */
#include "syntax/SyntaxTables.h"

#include <algorithm>
#include <cstring>

std::shared_ptr<const CSyntaxTables>
CSyntaxTables::For(const CSyntax& syntax, std::shared_ptr<const CSyntaxTables> current) {
    if (current && current->Matches(syntax))
        return current;
    // Make appends to its vectors, so it needs a fresh object; holders of the old tables keep them
    // unchanged through their shared_ptr.
    auto made = std::make_shared<CSyntaxTables>();
    made->Make(syntax);
    return made;
}

// Calls f(list) for every keyword list, counted as the scanner counts them, in the order
// they are looked through; stops when f returns false.
template <typename F> bool CSyntaxTables::EachList(const CSyntax& syntax, F&& f) {
    // An empty group still uses up its number, so the answer stays the group's index in m_groups.
    int answer = 0;
    for (const auto& g : syntax.m_groups) {
        const uint32_t count = std::min<uint32_t>(g.nKeywords, uint32_t(g.keywords.size()));
        if (!f(CList{kPlain, answer++, g.keywords.data(), count}))
            return false;
    }
    int part = kBlocks;
    for (const auto& b : syntax.m_blocks) {
        // The keywords follow the not-end and end sequences; counts may overstate the strings.
        const size_t first = std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd);
        const auto count = uint32_t(std::min<size_t>(b.nKeywords, b.strings.size() - first));
        if (!f(CList{part++, 0, b.strings.data() + first, count}))
            return false;
    }
    return true;
}

int CSyntaxTables::Look(int part, char* word, int n) const {
    return m_nMode ? FindAs<true>(part, word, n) : FindAs<false>(part, word, n);
}

// The not-end and end sequences of b, as the scanner counts them.
static std::pair<const CSynString*, size_t> Sequences(const CSynBlock& b) {
    return {b.strings.data(), std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd)};
}

bool CSyntaxTables::SameSequences(const CSyntax& syntax) const {
    const CSynString* copy = m_sequences.data();
    const CSynString* end = copy + m_sequences.size();
    for (const auto& b : syntax.m_blocks) {
        const auto [seq, n] = Sequences(b);
        // The room left is tested before memcmp, so a syntax that gained sequences does not read
        // past the copy.
        if (size_t(end - copy) < n || (n && std::memcmp(seq, copy, n * 32) != 0))
            return false;
        copy += n;
    }
    return copy == end;
}

// The cheap tests run first. Equal group and block counts also mean that EachList makes as many
// calls as m_counts has entries, so i stays in range below.
bool CSyntaxTables::Matches(const CSyntax& syntax) const {
    if (m_pSyntax != &syntax || m_nMode != syntax.KeywordMode() ||
        m_operators != syntax.m_szOperators || m_nGroups != syntax.m_groups.size() ||
        m_nBlocks != syntax.m_blocks.size() || !SameSequences(syntax))
        return false;
    size_t i = 0;
    const CSynString* copy = m_copy.data();
    return EachList(syntax, [&](const CList& l) {
        // The count is compared before the words, which keeps copy within m_copy. All 32 bytes of
        // a string count, so a difference after its terminator also leads to new tables.
        if (l.count != m_counts[i++] ||
            (l.count && std::memcmp(l.words, copy, size_t(l.count) * 32) != 0))
            return false;
        copy += l.count;
        return true;
    });
}

void CSyntaxTables::Make(const CSyntax& syntax) {
    m_pSyntax = &syntax;
    m_nMode = syntax.KeywordMode();
    m_operators = syntax.m_szOperators;
    m_nGroups = syntax.m_groups.size();
    m_nBlocks = syntax.m_blocks.size();
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        m_class[c] = static_cast<unsigned char>(
            (CharClass::IsSpace(u) ? kSpace : 0) | (CharClass::IsWord(u) ? kWord : 0) |
            (CharClass::IsDigit(u) ? kDigit : 0) | (u == '$' || u == '#' ? kSign : 0) |
            (syntax.IsOperator(u) ? kOperator : 0));
    }
    for (const auto& b : syntax.m_blocks) {
        const auto [seq, n] = Sequences(b);
        m_sequences.insert(m_sequences.end(), seq, seq + n);
        auto& starts = m_sequenceStarts.emplace_back();
        starts.fill(0);
        for (size_t i = 0; i < n; ++i)
            if (const auto c = static_cast<unsigned char>(seq[i][0]))
                starts[c >> 6] |= uint64_t(1) << (c & 63);
    }
    size_t total = 0;
    EachList(syntax, [&](const CList& l) {
        m_counts.push_back(l.count);
        m_copy.insert(m_copy.end(), l.words, l.words + l.count);
        total += l.count;
        return true;
    });
    // Without keywords m_nParts stays 0, and Find answers -1 before it touches the empty tables.
    if (total == 0)
        return;
    m_nParts = kBlocks + m_nBlocks;
    m_lengths.assign(m_nParts * 256, 0);
    // A power of two lets m_nMask stand in for a modulo, and at least four slots per keyword leave
    // empty ones for a probe to stop at. For 100 keywords size goes from 64 to 512 and the mask is
    // 511.
    uint32_t size = 64;
    while (size < 4 * total)
        size *= 2;
    m_slots.assign(size, 0);
    m_nMask = size - 1;
    EachList(syntax, [&](const CList& l) {
        for (uint32_t i = 0; i < l.count; ++i)
            Add(l, i);
        return true;
    });
}

// Enters keyword i of the list as its own lookup answers for it; the lists are walked in
// order, so the first list to find a word keeps it.
void CSyntaxTables::Add(const CList& list, uint32_t i) {
    const char* k = list.words[i].data();
    const int n = int(strnlen(k, 32));
    // A length must fit a bit number of the 32-bit masks in m_lengths, and Find turns away the
    // same lengths.
    if (n == 0 || n > 31)
        return;
    const bool fold = m_nMode != 0;
    // The text kept is that of the string the bisection lands on, which need not be string i when
    // case is ignored. A keyword the bisection can't find is left out, as a search of the list
    // would miss it too.
    const CSynString* at = KeywordBisect(list.words, list.count, k, n, fold);
    if (!at || (fold ? Probe<true>(list.part, k, n) : Probe<false>(list.part, k, n)) >= 0)
        return;
    CEntry e{};
    e.hash = fold ? Hash<true>(list.part, k, n) : Hash<false>(list.part, k, n);
    e.part = list.part;
    e.answer = list.answer;
    e.len = n;
    for (int j = 0; j < n; ++j)
        e.key[j] = char(Key(k[j], fold));
    std::memcpy(e.text, at->data(), size_t(n));
    m_entries.push_back(e);
    // Each part has a row of 256 masks, one per first byte. In part 0 with case kept, "while" sets
    // bit 5 in the mask of 'w'.
    m_lengths[size_t(e.part) * 256 + static_cast<unsigned char>(e.key[0])] |= 1u << n;
    Insert(uint32_t(m_entries.size()));
}

// Takes the entry's number plus one, as 0 marks an empty slot. It steps forward and wraps just as
// Probe does, so Probe meets the entry before an empty slot.
void CSyntaxTables::Insert(uint32_t entry) {
    uint32_t at = m_entries[entry - 1].hash & m_nMask;
    while (m_slots[at] != 0)
        at = (at + 1) & m_nMask;
    m_slots[at] = entry;
}
