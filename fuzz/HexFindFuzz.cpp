// Binary find and replace: a pattern in the typed notation, bytes to search, and checks against
// plain models: the search either way and the count against a walk over every offset, Replace
// All against a left-to-right rewrite (one undo brings the bytes back), the walk to the next
// difference against a byte loop, and the notation against patterns built item by item.
#include "FuzzInput.h"
#include "OwnedBuffer.h"
#include "hex/HexDocCore.h"
#include "hex/HexPattern.h"
#include "hex/HexSearch.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

bool At(const std::string& s, int64_t f, const Bytes& pat) {
    return !pat.empty() && f >= 0 && f + int64_t(pat.size()) <= int64_t(s.size()) &&
           std::memcmp(s.data() + f, pat.data(), pat.size()) == 0;
}

int64_t ModelFind(const std::string& s, const Bytes& pat, int64_t from, bool bDown) {
    if (pat.empty())
        return -1;
    const int64_t nLast = int64_t(s.size()) - int64_t(pat.size());
    if (bDown) {
        for (int64_t f = std::max<int64_t>(from, 0); f <= nLast; ++f)
            if (At(s, f, pat))
                return f;
        return -1;
    }
    for (int64_t f = std::min(from, nLast); f >= 0; --f)
        if (At(s, f, pat))
            return f;
    return -1;
}

// Every match inside [from, to), left to right without overlap, becomes rep.
std::string ModelReplace(const std::string& s, int64_t from, int64_t to, const Bytes& pat,
                         const Bytes& rep, int64_t& nCount) {
    std::string out = s.substr(0, size_t(from));
    nCount = 0;
    int64_t i = from;
    while (i < to) {
        if (i + int64_t(pat.size()) <= to && At(s, i, pat)) {
            out.append(rep.begin(), rep.end());
            i += int64_t(pat.size());
            ++nCount;
        } else {
            out += s[size_t(i)];
            ++i;
        }
    }
    return out + s.substr(size_t(to));
}

void CheckSearches(const std::string& s, const Bytes& pat, CFuzzInput& in) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int64_t n = int64_t(s.size());
    for (int k = 0; k < 4; ++k) {
        const int64_t from = int64_t(in.Int(uint32_t(n + 2))) - 1;
        for (bool bDown : {true, false})
            FUZZ_CHECK(FindPattern(p, n, pat, from, bDown) == ModelFind(s, pat, from, bDown));
    }
    int64_t nModel = 0;
    for (int64_t f = 0; f < n; ++f)
        nModel += At(s, f, pat);
    FUZZ_CHECK(CountPattern(p, n, pat) == nModel);
}

void CheckReplace(const std::string& s, const Bytes& pat, const Bytes& rep, CFuzzInput& in) {
    CHexDocCore d;
    d.AssignData(MallocBytes(s), int32_t(s.size()));
    const int32_t n = int32_t(s.size());
    int32_t from = int32_t(in.Int(uint32_t(n))), to = int32_t(in.Int(uint32_t(n)));
    if (from > to)
        std::swap(from, to);
    int64_t nModel = 0;
    const std::string want = pat.empty() ? s : ModelReplace(s, from, to, pat, rep, nModel);
    FUZZ_CHECK(ReplaceAllBytes(d, from, to, pat, rep) == nModel);
    FUZZ_CHECK(std::string(reinterpret_cast<const char*>(d.Data()), size_t(d.Size())) == want);
    if (nModel) {
        d.Undo();
        FUZZ_CHECK(std::string(reinterpret_cast<const char*>(d.Data()), size_t(d.Size())) == s);
    }
}

void CheckDifference(const std::string& a, const std::string& b, CFuzzInput& in) {
    int64_t p = in.Int(uint32_t(a.size())), q = in.Int(uint32_t(b.size()));
    const CHexDiff got =
        NextDifference(reinterpret_cast<const uint8_t*>(a.data()), int64_t(a.size()), p,
                       reinterpret_cast<const uint8_t*>(b.data()), int64_t(b.size()), q);
    while (p < int64_t(a.size()) && q < int64_t(b.size()) && a[size_t(p)] == b[size_t(q)])
        ++p, ++q;
    FUZZ_CHECK(got.p == p && got.q == q);
}

// Bytes written as u1(0x..) items, and as char() items where the byte is no white space,
// read back as those bytes.
void CheckNotation(const std::string& raw) {
    const std::string bytes = raw.substr(0, 200);
    std::string hex, chars;
    Bytes want;
    for (unsigned char c : bytes) {
        char item[16];
        std::snprintf(item, sizeof item, "u1(0x%02x) ", c);
        hex += item;
        want.push_back(c);
    }
    FUZZ_CHECK(ParsePattern(hex) == want);
    Bytes wantChars;
    for (unsigned char c : bytes)
        if (c && !std::isspace(c)) {
            chars += std::string("char(") + char(c) + ") ";
            wantChars.push_back(c);
        }
    FUZZ_CHECK(ParsePattern(chars) == wantChars);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    Bytes pat = ParsePattern(in.Bytes(60));
    const Bytes rep = ParsePattern(in.Bytes(40));
    std::string text = in.Bytes(2000);
    const uint8_t mask = in.Byte();
    // A four-letter alphabet makes matches, overlapping ones too, likely.
    auto fold = [](auto& bytes) {
        for (auto& c : bytes)
            c = std::remove_reference_t<decltype(c)>('a' + (static_cast<unsigned char>(c) & 3));
    };
    if (mask & 1) {
        fold(text);
        fold(pat);
    }
    CheckSearches(text, pat, in);
    CheckReplace(text, pat, rep, in);
    // The other side: the same bytes with a few changed, or bytes of their own.
    std::string other = text;
    if (mask & 2)
        other = in.Bytes(2000);
    else
        for (int k = int(in.Int(3)); k > 0 && !other.empty(); --k)
            other[in.Int(uint32_t(other.size() - 1))] ^= char(1 + in.Int(254));
    CheckDifference(text, other, in);
    CheckNotation(in.Bytes(200));
    return 0;
}
