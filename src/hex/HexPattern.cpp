#include "hex/HexPattern.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kItemLimit = 200;

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads a number as scanf's %x (base 16), %u (base 10) or %i (base 0) would: leading blanks
// and a sign are taken; false without a digit.
bool ReadNumber(const std::string& s, size_t at, int nBase, uint64_t& value) {
    const char* p = s.c_str() + at;
    char* pEnd = nullptr;
    errno = 0;
    if (nBase == 0) {
        const long long v = std::strtoll(p, &pEnd, 0);
        value = static_cast<uint64_t>(v);
    } else {
        value = std::strtoull(p, &pEnd, nBase);
    }
    return pEnd != p;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint64_t v, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct STyped {
    const char* pszName;
    int nBytes;
    bool bSigned;
};

constexpr STyped kTyped[] = {
    {"u1(", 1, false}, {"u2(", 2, false}, {"u4(", 4, false}, {"u8(", 8, false},
    {"s1(", 1, true},  {"s2(", 2, true},  {"s4(", 4, true},  {"s8(", 8, true},
};

// The typed item at i; on success its bytes are added and true is returned, i stays.
bool ReadTyped(const std::string& s, size_t i, std::vector<uint8_t>& out) {
    for (const STyped& t : kTyped) {
        if (s.compare(i, 3, t.pszName) != 0)
            continue;
        const size_t at = i + 3;
        uint64_t v = 0;
        bool bOk;
        if (t.bSigned)
            bOk = ReadNumber(s, at, 0, v);
        else if (s.compare(at, 2, "0x") == 0 && ReadNumber(s, at + 2, 16, v))
            bOk = true;
        else
            bOk = ReadNumber(s, at, 10, v);
        if (!bOk)
            return false;
        // The 1- to 4-byte forms read a 32-bit value; the bytes are its low ones either way.
        PutLittleEndian(out, v, t.nBytes);
        return true;
    }
    if (s.compare(i, 5, "char(") == 0 && i + 5 < s.size()) {
        out.push_back(static_cast<uint8_t>(s[i + 5]));
        return true;
    }
    return false;
}

} // namespace

std::vector<uint8_t> ParsePattern(std::string_view text) {
    const std::string s(text);
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < s.size() && out.size() < kItemLimit) {
        if (IsSpace(s[i])) {
            ++i;
            continue;
        }
        if (ReadTyped(s, i, out)) {
            // A char item's own character may be ')' itself.
            const size_t from = s.compare(i, 5, "char(") == 0 ? i + 6 : i + 3;
            const size_t close = s.find(')', from);
            i = close == std::string::npos ? s.size() : close + 1;
            continue;
        }
        while (i < s.size() && !IsSpace(s[i]))
            out.push_back(static_cast<uint8_t>(s[i++]));
    }
    return out;
}
