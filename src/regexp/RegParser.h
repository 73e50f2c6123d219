// Turns a pattern into the flat item list matched by CRegExp, one token at a time.
#pragma once

#include "regexp/RegError.h"
#include "regexp/RegItem.h"

#include <string_view>
#include <vector>

namespace RegMsg {
inline constexpr const char* kOpenBracketMissing = "'[' is missing.";
inline constexpr const char* kCloseBracketMissing = "']' is missing.";
inline constexpr const char* kOpenBraceMissing =
    "'{' is missing.\r Tip: if you want to find a '}' char, type \\}";
inline constexpr const char* kCloseBraceMissing = "'}' is missing.";
inline constexpr const char* kCannotUnderstand = "Cannot understand.";
inline constexpr const char* kTagged = "Tagged expressions are not allowed";
inline constexpr const char* kHexFormat = "Hexa number format is ";
inline constexpr const char* kOctalFormat = "Octal number format is ";
inline constexpr const char* kGroups = "Problem with curly brackets.";
inline constexpr const char* kGroupsWhere = "Brackets";
} // namespace RegMsg

class CRegParser {
public:
    explicit CRegParser(std::string_view strPattern) : m_strPattern(strPattern) {}

    // Appends the items of the whole pattern and, per item, the offset of its token.
    // Stops at the first error, which it leaves in error.
    bool Parse(std::vector<CRegItem>& items, std::vector<int>& sources, CRegError& error);

private:
    bool ParseToken();
    bool ParseRun();
    bool ParseBraces();
    bool ParseBracketSet();
    bool ParseEscape();
    bool ParseNumberEscape(int nBase, const char* pszMessage);
    unsigned char ReadSetMember(size_t& j) const;
    int ReadNumber(size_t& j) const;
    unsigned char At(size_t j) const { return j < m_strPattern.size() ? m_strPattern[j] : 0; }

    CRegItem& Add(int nType);
    void AddRepeat(int nMin, int nMax);
    void AddFoldedChar(unsigned char c);
    void AddExactChar(unsigned char c);
    bool Fail(const char* pszMessage);

    std::string_view m_strPattern;
    size_t m_nPos = 0;   // next byte to read
    size_t m_nToken = 0; // start of the token being read
    std::vector<CRegItem>* m_pItems = nullptr;
    std::vector<int>* m_pSources = nullptr;
    CRegError* m_pError = nullptr;
};
