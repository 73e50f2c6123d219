/*
 * Stores definitions as fixed 32-byte string slots, converts them to and from the .syn file image
 * and finds keywords in sorted lists. Load reads the file and LoadBytes decodes it through
 * CReader; Save encodes through CWriter in SaveBytes, and both sides must keep the same field
 * order and sizes. Lookup is a binary search, so the lists must be in the order SortKeywords gives
 * them for the current case setting. Loading keeps the order found in the file, and a change of
 * m_bCaseSensitive calls for a new sort.
 */
#include "syntax/Syntax.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"
#include "common/SafeFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

CSynString MakeSynString(std::string_view s) {
    CSynString r{};
    std::memcpy(r.data(), s.data(), std::min<size_t>(s.size(), r.size() - 1));
    return r;
}

std::string_view SynView(const CSynString& s) {
    return std::string_view(s.data(), strnlen(s.data(), s.size()));
}

static std::vector<CSynString> MakeSlots(const std::vector<std::string>& words) {
    std::vector<CSynString> r;
    r.reserve(words.size());
    for (const auto& w : words)
        r.push_back(MakeSynString(w));
    return r;
}

void CSynBlock::SetStrings(const std::vector<std::string>& notEnd,
                           const std::vector<std::string>& end,
                           const std::vector<std::string>& keywords) {
    // NotEnds, Ends and Keywords find their lists by adding up the counts, so the order not-end,
    // end, keywords and the three counts must change together.
    strings = MakeSlots(notEnd);
    auto e = MakeSlots(end), k = MakeSlots(keywords);
    strings.insert(strings.end(), e.begin(), e.end());
    strings.insert(strings.end(), k.begin(), k.end());
    nNotEnd = uint32_t(notEnd.size());
    nEnd = uint32_t(end.size());
    nKeywords = uint32_t(keywords.size());
}

void CSynKeywordGroup::SetKeywords(const std::vector<std::string>& words) {
    keywords = MakeSlots(words);
    nKeywords = uint32_t(words.size());
}

const CSyntax& CSyntax::None() {
    static const CSyntax none;
    return none;
}

bool CSyntax::IsOperator(unsigned char c) const {
    return ByteScan::InSlot(m_szOperators.data(), c);
}

// ---- keyword comparison and lookup

template <bool Fold> static int CompareKeywordAs(const char* key, const char* word, int n) {
    // key is a NUL-terminated slot, word is n bytes of text that need no terminator. For the text
    // "int" with n = 3, key "int" gives 0, "integer" gives 1 because key[3] is 'e', and "in" gives
    // -1.
    for (int i = 0; i < n; ++i) {
        unsigned char a = key[i], b = word[i];
        if (a == 0)
            return -1; // key is a prefix of the word
        if (Fold) {
            a = CharClass::Fold(a);
            b = CharClass::Fold(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    return key[n] == 0 ? 0 : 1;
}

static int CompareKeyword(const char* key, const char* word, int n, bool fold) {
    return fold ? CompareKeywordAs<true>(key, word, n) : CompareKeywordAs<false>(key, word, n);
}

static bool KeywordLess(const CSynString& a, const CSynString& b, bool fold) {
    // Takes b as the key and a as the word, hence > 0 for a below b. Sharing CompareKeyword with
    // the lookup keeps sort order and search order the same.
    return CompareKeyword(b.data(), a.data(), int(strnlen(a.data(), 32)), fold) > 0;
}

const CSynString* KeywordBisect(const CSynString* list, uint32_t count, const char* word, int n,
                                bool fold) {
    // partition_point relies on the keywords below word standing before the rest, which holds if
    // the list was sorted with the same fold. Among keywords equal under folding it finds the
    // first in the list.
    const CSynString* it = std::partition_point(list, list + count, [&](const CSynString& k) {
        return CompareKeyword(k.data(), word, n, fold) < 0;
    });
    if (it == list + count || CompareKeyword(it->data(), word, n, fold) != 0)
        return nullptr;
    return it;
}

bool KeywordLookup(const CSynString* list, uint32_t count, char* word, int n, int mode) {
    // No slot holds more than 31 characters, so longer text cannot match.
    if (n <= 0 || n > 31 || count == 0)
        return false;
    const CSynString* it = KeywordBisect(list, count, word, n, mode != 0);
    if (!it)
        return false;
    // The match has exactly n characters, so the text keeps its length: "INT" becomes "int" when
    // the list has "int". Modes 0 and 1 leave the text alone.
    if (mode == 2)
        std::memcpy(word, it->data(), size_t(n));
    return true;
}

void CSyntax::SortKeywords() {
    const bool fold = !m_bCaseSensitive;
    auto less = [fold](const CSynString& a, const CSynString& b) {
        return KeywordLess(a, b, fold);
    };
    for (auto& g : m_groups)
        std::sort(g.keywords.begin(), g.keywords.end(), less);
    for (auto& b : m_blocks) {
        // Sorts the keyword part alone; the not-end and end sequences before it keep the order
        // they were given in.
        auto first = b.strings.begin() + b.nNotEnd + b.nEnd;
        std::sort(first, b.strings.end(), less);
    }
}

// ---- file image

namespace {

class CReader {
public:
    CReader(const unsigned char* p, size_t n) : m_p(p), m_n(n) {}
    // m_at does not exceed m_n, so the subtraction cannot wrap, whereas m_at + n could overflow
    // for a huge n.
    bool Fits(size_t n) const { return n <= m_n - m_at; }
    bool Bytes(void* out, size_t n) {
        if (!Fits(n))
            return false;
        std::memcpy(out, m_p + m_at, n);
        m_at += n;
        return true;
    }
    bool U32(uint32_t& v) {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        // Low byte first whatever the machine's byte order: bytes 01 02 00 00 give 0x0201, which
        // is 513.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool Str(CSynString& s) {
        if (!Bytes(s.data(), s.size()))
            return false;
        s[31] = 0; // a field without its NUL must not run into the next one
        return true;
    }
    bool Style(CTextStyle& s) { return U32(s.color) && U32(s.flags); }
    bool Bool(bool& b) {
        unsigned char c;
        if (!Bytes(&c, 1))
            return false;
        b = c != 0;
        return true;
    }
    bool Skip(size_t n) {
        if (!Fits(n))
            return false;
        m_at += n;
        return true;
    }
    size_t Left() const { return m_n - m_at; }

private:
    const unsigned char* m_p;
    size_t m_n;
    size_t m_at = 0;
};

class CWriter {
public:
    std::vector<unsigned char> out;
    void Bytes(const void* p, size_t n) {
        auto b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back((v >> (8 * i)) & 0xFF);
    }
    void Str(const CSynString& s) { Bytes(s.data(), s.size()); }
    void Style(const CTextStyle& s) {
        U32(s.color);
        U32(s.flags);
    }
    void Bool(bool b) { out.push_back(b ? 1 : 0); }
};

// Reads a list of count 32-byte slots after checking that the file holds them.
bool ReadSlots(CReader& r, uint64_t count, std::vector<CSynString>& out) {
    // Dividing what is left avoids an overflow in count * 32 and limits the resize: 100 bytes left
    // allow 3 slots.
    if (count > r.Left() / 32)
        return false;
    out.resize(size_t(count));
    for (auto& s : out)
        if (!r.Str(s))
            return false;
    return true;
}

// A block is stored twice: 104 bytes of name, start, flags, counts and styles, then 68 bytes of
// name, styles and counts, 172 in all before the strings. The 12 skipped bytes are the first
// copy's counts; the second copy's are used.
bool ReadBlock(CReader& r, CSynBlock& b) {
    CSynString name1;
    uint32_t n;
    CTextStyle st;
    // First copy: only the start sequence is taken from it.
    if (!r.Str(name1) || !r.Str(b.szStart) || !r.U32(n) || !r.Skip(12) || !r.Style(st) ||
        !r.Style(st) || !r.Style(st))
        return false;
    if (!r.Str(b.szName) || !r.Style(b.style) || !r.Style(b.number) || !r.Style(b.keyword) ||
        !r.U32(b.nNotEnd) || !r.U32(b.nEnd) || !r.U32(b.nKeywords))
        return false;
    // The flags sit in the string-array field. Older writers left 0 or an aligned heap address
    // there, never a small odd value.
    b.nFlags = n < 0x100 ? n & kSynStartsWord : 0;
    // Added in 64 bits, because three 32-bit counts could wrap to a small sum that passes the size
    // check while the block's counts stay huge.
    uint64_t total = uint64_t(b.nNotEnd) + b.nEnd + b.nKeywords;
    return ReadSlots(r, total, b.strings);
}

// Two copies again, of 48 and 44 bytes, which make up the 92 that LoadBytes takes as a group's
// least size.
bool ReadGroup(CReader& r, CSynKeywordGroup& g) {
    CTextStyle st;
    CSynString name1;
    uint32_t n;
    if (!r.Style(st) || !r.Str(name1) || !r.U32(n) || !r.Skip(4))
        return false;
    if (!r.Str(g.szName) || !r.Style(g.style) || !r.U32(g.nKeywords))
        return false;
    return ReadSlots(r, g.nKeywords, g.keywords);
}

void WriteBlock(CWriter& w, const CSynBlock& b) {
    w.Str(b.szName);
    w.Str(b.szStart);
    w.U32(b.nFlags & kSynStartsWord);
    w.U32(b.nEnd);
    w.U32(b.nNotEnd);
    w.U32(b.nKeywords);
    w.Style(b.style);
    w.Style(b.number);
    w.Style(b.keyword);
    w.Str(b.szName);
    w.Style(b.style);
    w.Style(b.number);
    w.Style(b.keyword);
    // The second copy has the not-end count before the end count, the reverse of the first;
    // ReadBlock depends on this order.
    w.U32(b.nNotEnd);
    w.U32(b.nEnd);
    w.U32(b.nKeywords);
    // strings must hold as many slots as the counts say, or the reader would take the fields that
    // follow for strings.
    for (const auto& s : b.strings)
        w.Str(s);
}

void WriteGroup(CWriter& w, const CSynKeywordGroup& g) {
    w.Style(g.style);
    w.Str(g.szName);
    w.U32(g.nKeywords);
    w.U32(0);
    w.Str(g.szName);
    w.Style(g.style);
    w.U32(g.nKeywords);
    for (const auto& k : g.keywords)
        w.Str(k);
}

} // namespace

bool CSyntax::LoadBytes(const unsigned char* data, size_t size) {
    CReader r(data, size);
    char magic[4];
    if (!r.Bytes(magic, 4) || std::memcmp(magic, "syn2", 4) != 0)
        return false;
    CSyntax s;
    // The image holds no name, so the current one is carried over before s replaces *this. Until
    // then a failure leaves the object unchanged.
    s.m_szName = m_szName;
    uint32_t nBlocks, nGroups;
    if (!r.Str(s.m_szExtensions) || !r.Str(s.m_szOperators) || !r.Style(s.m_default) ||
        !r.Style(s.m_number) || !r.Style(s.m_operator) || !r.Bool(s.m_bCaseSensitive) ||
        !r.Bool(s.m_bAutoCase) || !r.U32(nBlocks))
        return false;
    // Each block takes at least 172 bytes, each group 92: a count larger than that is a lie.
    if (nBlocks > r.Left() / 172)
        return false;
    s.m_blocks.resize(nBlocks);
    for (auto& b : s.m_blocks)
        if (!ReadBlock(r, b))
            return false;
    if (!r.U32(nGroups) || nGroups > r.Left() / 92)
        return false;
    s.m_groups.resize(nGroups);
    for (auto& g : s.m_groups)
        if (!ReadGroup(r, g))
            return false;
    if (!r.Bool(s.m_bAutoIndent))
        return false;
    *this = std::move(s);
    return true;
}

std::vector<unsigned char> CSyntax::SaveBytes() const {
    CWriter w;
    w.Bytes("syn2", 4);
    w.Str(m_szExtensions);
    w.Str(m_szOperators);
    w.Style(m_default);
    w.Style(m_number);
    w.Style(m_operator);
    w.Bool(m_bCaseSensitive);
    w.Bool(m_bAutoCase);
    w.U32(uint32_t(m_blocks.size()));
    for (const auto& b : m_blocks)
        WriteBlock(w, b);
    w.U32(uint32_t(m_groups.size()));
    for (const auto& g : m_groups)
        WriteGroup(w, g);
    w.Bool(m_bAutoIndent);
    // w.out is a member of a local, not a local itself, so without std::move it would be copied.
    return std::move(w.out);
}

static std::string SynPath(const std::string& dir, std::string_view name) {
    std::string p = dir;
    if (!p.empty() && p.back() != '/')
        p += '/';
    p += name;
    p += ".syn";
    return p;
}

bool CSyntax::Load(const std::string& dir, const std::string& name) {
    std::ifstream f(SynPath(dir, name), std::ios::binary);
    if (!f)
        return false;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)),
                                    std::istreambuf_iterator<char>());
    m_szName = MakeSynString(name);
    if (!LoadBytes(data.data(), data.size()))
        return false;
    m_szName = MakeSynString(name);
    return true;
}

bool CSyntax::Save(const std::string& dir) const {
    const auto bytes = SaveBytes();
    // A new file renamed over the old one: a failed write leaves the old definition whole.
    return SaveFileSafely(SynPath(dir, SynView(m_szName)), [&bytes](std::FILE* f) {
        // fwrite returns a smaller count when it cannot write everything, and the callback then
        // returns false.
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}
