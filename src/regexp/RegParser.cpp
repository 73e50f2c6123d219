/*
 * Reads a pattern from left to right and appends one flat item after another; groups, alternatives
 * and repeats are not nested or resolved here, only recorded in order. Parse marks where each
 * token starts and ParseToken picks a handler by its first byte. Handlers share the read position:
 * each must move it past what it consumed, or the loop would not end. Items go in through Add,
 * which keeps the source offsets in step, and errors go out through Fail, whose false travels
 * straight back to the caller.
 */
#include "regexp/RegParser.h"

#include "common/CharClass.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool IsRepeatToken(unsigned char c) {
    return c == '*' || c == '+' || c == '?' || c == '{';
}

bool IsHexDigit(unsigned char c) {
    return CharClass::IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a byte that already passed a digit test. With B, folding gives b, and 'b' - 'a' + 10 is
// 11.
int DigitValue(unsigned char c) {
    if (CharClass::IsDigit(c))
        return c - '0';
    return CharClass::Fold(c) - 'a' + 10;
}

// Comparing with bNegate flips the test for a negated class. Counting from 1 keeps NUL out of the
// set in both cases.
void FillClass(CRegItem& item, bool (*fnIn)(unsigned char), bool bNegate) {
    for (int c = 1; c < 256; ++c)
        item.data[c] = fnIn(static_cast<unsigned char>(c)) != bNegate;
}

bool IsSpaceByte(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsAlnumByte(unsigned char c) {
    return CharClass::IsLetter(c) || CharClass::IsDigit(c);
}
bool IsDigitByte(unsigned char c) {
    return CharClass::IsDigit(c);
}

// Returns 0 for a letter that names no control character; no real result is 0, so callers can test
// for it.
unsigned char ControlEscape(unsigned char c) {
    switch (c) {
    case 't':
        return '\t';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    default:
        return 0;
    }
}

} // namespace

bool CRegParser::Parse(std::vector<CRegItem>& items, std::vector<int>& sources, CRegError& error) {
    // These point at the caller's objects and are set anew on each call. After an error the
    // vectors keep the items added before it.
    m_pItems = &items;
    m_pSources = &sources;
    m_pError = &error;
    m_nPos = 0;
    while (m_nPos < m_strPattern.size()) {
        m_nToken = m_nPos;
        if (!ParseToken())
            return false;
    }
    return true;
}

bool CRegParser::ParseToken() {
    const unsigned char c = m_strPattern[m_nPos];
    switch (c) {
    case '^':
        Add(REG_BOL);
        break;
    case '$':
        Add(REG_EOL);
        break;
    case '(':
        Add(REG_OPEN);
        break;
    case ')':
        Add(REG_CLOSE);
        break;
    case '|':
        Add(REG_OR);
        break;
    case '*':
        AddRepeat(0, REG_STAR_MAX);
        break;
    case '+':
        AddRepeat(1, REG_STAR_MAX);
        break;
    case '?':
        AddRepeat(0, 1);
        break;
    case '{':
        return ParseBraces();
    case '}':
        return Fail(RegMsg::kOpenBraceMissing);
    case '[':
        return ParseBracketSet();
    case ']':
        return Fail(RegMsg::kOpenBracketMissing);
    case '\\':
        return ParseEscape();
    case '.': {
        CRegItem& item = Add(REG_SET);
        // Starts at data + 1 so that NUL stays out; the LF is then removed, so a dot does not
        // cross lines.
        std::memset(item.data + 1, 1, 255);
        item.data[static_cast<unsigned char>('\n')] = 0;
        break;
    }
    default:
        // Only two word characters in a row make a string item. A single one becomes a set, which
        // is also the form a repeated character takes.
        if (CharClass::IsWord(c) && CharClass::IsWord(At(m_nPos + 1)))
            return ParseRun();
        AddFoldedChar(c);
        break;
    }
    // Reached by the one-byte tokens only; the longer ones have returned after moving m_nPos
    // themselves.
    ++m_nPos;
    return true;
}

// A run of two or more word characters; its last one stays a token of its own when a repeat
// follows. Runs longer than one item holds go into consecutive string items.
bool CRegParser::ParseRun() {
    size_t nEnd = m_nPos;
    while (CharClass::IsWord(At(nEnd)))
        ++nEnd;
    // In abc* the star applies to c alone, so ab becomes the string and c is read as the next
    // token. The run has at least two characters, so something is left for the string.
    if (IsRepeatToken(At(nEnd)))
        --nEnd;
    while (m_nPos < nEnd) {
        const size_t n = std::min<size_t>(nEnd - m_nPos, REG_STRING_MAX);
        // Each piece gets its own source offset. A run of 300 characters gives items of 255 and
        // 45; the 256th byte of data stays 0 as the terminator.
        m_nToken = m_nPos;
        CRegItem& item = Add(REG_STRING);
        std::memcpy(item.data, m_strPattern.data() + m_nPos, n);
        m_nPos += n;
    }
    return true;
}

// {3} gives 3 and 3, {2,5} gives 2 and 5, and {2,} gives 2 and REG_NO_MAX. The minimum cannot be
// left out.
bool CRegParser::ParseBraces() {
    size_t j = m_nPos + 1;
    if (!CharClass::IsDigit(At(j)))
        return Fail(RegMsg::kCannotUnderstand);
    const int nMin = ReadNumber(j);
    int nMax = nMin;
    if (At(j) == ',') {
        ++j;
        if (At(j) == '}')
            nMax = REG_NO_MAX;
        else if (CharClass::IsDigit(At(j)))
            nMax = ReadNumber(j);
        else
            return Fail(RegMsg::kCloseBraceMissing);
    }
    if (At(j) != '}')
        return Fail(RegMsg::kCloseBraceMissing);
    AddRepeat(nMin, nMax);
    m_nPos = j + 1;
    return true;
}

// Decimal number at j, saturated at the largest count an item holds.
int CRegParser::ReadNumber(size_t& j) const {
    long long n = 0;
    while (CharClass::IsDigit(At(j))) {
        // The sum is formed in long long and clamped at every digit, so a long row of digits
        // cannot overflow.
        n = std::min<long long>(n * 10 + (At(j) - '0'), INT_MAX);
        ++j;
    }
    return static_cast<int>(n);
}

bool CRegParser::ParseBracketSet() {
    size_t j = m_nPos + 1;
    const bool bNegate = At(j) == '^';
    if (bNegate)
        ++j;
    // Built apart from the list, so an unclosed bracket adds no item.
    CRegItem item;
    item.nType = REG_SET;
    for (;;) {
        if (j >= m_strPattern.size())
            return Fail(RegMsg::kCloseBracketMissing);
        if (At(j) == ']')
            break;
        const unsigned char x = ReadSetMember(j);
        unsigned char y = x;
        // A hyphen makes a range only when a member follows: [a-z] is a range, while in [a-] the
        // hyphen is read as a member on the next pass.
        if (At(j) == '-' && j + 1 < m_strPattern.size() && At(j + 1) != ']') {
            ++j;
            y = ReadSetMember(j);
        }
        // The ends may come in either order, so [z-a] equals [a-z]. The counter is an int because
        // an unsigned char could never pass 255 and end the loop.
        for (int c = std::min(x, y); c <= std::max(x, y); ++c)
            item.data[c] = 1;
    }
    if (bNegate)
        for (int c = 1; c < 256; ++c)
            item.data[c] = !item.data[c];
    item.data[0] = 0;
    Add(REG_SET) = item;
    m_nPos = j + 1;
    return true;
}

// Inside brackets a backslash only escapes ']'; elsewhere it is a member itself.
unsigned char CRegParser::ReadSetMember(size_t& j) const {
    if (At(j) == '\\' && At(j + 1) == ']') {
        j += 2;
        return ']';
    }
    return At(j++);
}

// Tests run from specific to general: numbers, refused digits, punctuation, control letters, then
// classes. An upper-case class letter negates, so \D holds every byte except the digits and NUL.
bool CRegParser::ParseEscape() {
    if (m_nPos + 1 >= m_strPattern.size())
        return Fail(RegMsg::kCannotUnderstand);
    const unsigned char c = m_strPattern[m_nPos + 1];
    if (c == 'x')
        return ParseNumberEscape(16, RegMsg::kHexFormat);
    if (c == 'o')
        return ParseNumberEscape(8, RegMsg::kOctalFormat);
    if (CharClass::IsDigit(c))
        return Fail(RegMsg::kTagged);
    if (std::strchr("$()+.?[\\]^{|}", c) != nullptr) {
        AddExactChar(c);
    } else if (ControlEscape(c) != 0) {
        AddExactChar(ControlEscape(c));
    } else {
        bool (*fnClass)(unsigned char) = nullptr;
        switch (CharClass::Fold(c)) {
        case 'd':
            fnClass = IsDigitByte;
            break;
        case 's':
            fnClass = IsSpaceByte;
            break;
        case 'w':
            fnClass = IsAlnumByte;
            break;
        default:
            return Fail(RegMsg::kCannotUnderstand);
        }
        FillClass(Add(REG_SET), fnClass, c >= 'A' && c <= 'Z');
    }
    m_nPos += 2;
    return true;
}

// \x and \o: as many digits of the base as follow; at least one, value below 256.
bool CRegParser::ParseNumberEscape(int nBase, const char* pszMessage) {
    size_t j = m_nPos + 2;
    int nValue = 0;
    const size_t nFirst = j;
    while (nBase == 16 ? IsHexDigit(At(j)) : (At(j) >= '0' && At(j) <= '7')) {
        // Clamping at 256 marks the value as too large without overflow, and further digits keep
        // it there. Digits are taken greedily: \x41B goes 4, 65, then 1051 clamped to 256, and
        // fails rather than reading as \x41 and B.
        nValue = std::min(nValue * nBase + DigitValue(At(j)), 256);
        ++j;
    }
    if (j == nFirst || nValue > 255)
        return Fail(pszMessage);
    AddExactChar(static_cast<unsigned char>(nValue));
    m_nPos = j;
    return true;
}

// The reference is good only until the next Add, which may move the vector's storage.
CRegItem& CRegParser::Add(int nType) {
    m_pItems->emplace_back();
    m_pItems->back().nType = nType;
    m_pSources->push_back(static_cast<int>(m_nToken));
    return m_pItems->back();
}

void CRegParser::AddRepeat(int nMin, int nMax) {
    CRegItem& item = Add(REG_REPEAT);
    item.nMin = nMin;
    item.nMax = nMax;
}

// Both cases go into the set here, so an unescaped single letter matches either case by its flags
// alone.
void CRegParser::AddFoldedChar(unsigned char c) {
    CRegItem& item = Add(REG_SET);
    item.data[c] = 1;
    item.data[CharClass::OtherCase(c)] = 1;
}

// NUL never occurs in a text, so \x0 is a set without members.
void CRegParser::AddExactChar(unsigned char c) {
    CRegItem& item = Add(REG_SET);
    if (c != 0)
        item.data[c] = 1;
}

// strWhere runs from the failing token to the end of the pattern: for ab{x it is {x.
bool CRegParser::Fail(const char* pszMessage) {
    m_pError->strWhere = std::string(m_strPattern.substr(m_nToken));
    m_pError->strMessage = pszMessage;
    return false;
}
