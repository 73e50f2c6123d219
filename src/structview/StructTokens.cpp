/*
 * Cuts the text of structure definitions into tokens on demand, keeping one cursor made of an
 * offset and a line count. Next skips white space, remembers where the token starts and either
 * reads an operator or word itself or hands over to Comment and Number, which move the same
 * cursor. PutBack returns to the remembered start, so it undoes one token only.
 */
#include "structview/StructTokens.h"

#include <array>
#include <cstring>
#include <limits>

namespace {

// The order is the type numbering: the index found here goes into m_nType as it stands.
constexpr std::array<std::string_view, 12> kKeywords = {"struct", "char", "u1", "u2", "u4", "u8",
                                                        "s1",     "s2",   "s4", "s8", "f4", "f8"};
constexpr std::string_view kOperators = "*{};:()+-&![]|^%~?.,/=<>";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII only: bytes of other code pages are no letters of the language.
bool IsWordChar(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

int StructKeyword(std::string_view word) {
    for (size_t i = 0; i < kKeywords.size(); ++i)
        if (kKeywords[i] == word)
            return int(i);
    return -1;
}

void CStructTokenizer::SkipSpace() {
    while (m_nPos < m_text.size() && IsSpace(m_text[m_nPos])) {
        if (m_text[m_nPos] == '\n')
            ++m_nLine;
        ++m_nPos;
    }
}

CStructToken CStructTokenizer::Next() {
    SkipSpace();
    // Saved after the white space, so line feeds before the token stay counted when PutBack is
    // followed by another Next.
    m_nLastPos = m_nPos;
    m_nLastLine = m_nLine;
    CStructToken tok;
    tok.m_nPos = int(m_nPos);
    if (m_nPos >= m_text.size())
        return tok;
    const char c = m_text[m_nPos];
    const char next = m_nPos + 1 < m_text.size() ? m_text[m_nPos + 1] : '\0';
    // Must come before the operator test, since '/' is an operator too.
    if (c == '/' && (next == '/' || next == '*'))
        return Comment(next == '*');
    if (kOperators.find(c) != std::string_view::npos) {
        ++m_nPos;
        tok.m_kind = EStructToken::op;
        tok.m_chOp = c;
        return tok;
    }
    if (IsDigit(c))
        return Number();
    size_t nEnd = m_nPos;
    while (nEnd < m_text.size() && IsWordChar(m_text[nEnd]))
        ++nEnd;
    // A character of no kind gives an empty name and stays where it is.
    tok.m_text.assign(m_text.substr(m_nPos, nEnd - m_nPos));
    m_nPos = nEnd;
    tok.m_nType = StructKeyword(tok.m_text);
    tok.m_kind = tok.m_nType >= 0 ? EStructToken::keyword : EStructToken::name;
    return tok;
}

CStructToken CStructTokenizer::Comment(bool bBlock) {
    CStructToken tok;
    tok.m_kind = EStructToken::comment;
    tok.m_nPos = int(m_nPos);
    m_nPos += 2;
    const std::string_view endMark = bBlock ? "*/" : "\n";
    size_t nEnd = m_text.find(endMark, m_nPos);
    if (nEnd == std::string_view::npos)
        nEnd = m_text.size();
    tok.m_text.assign(m_text.substr(m_nPos, nEnd - m_nPos));
    for (char ch : tok.m_text)
        m_nLine += ch == '\n';
    m_nPos = std::min(m_text.size(), nEnd + endMark.size());
    // A line comment's line feed is in the end mark and not in the text, so the loop above missed
    // it.
    if (!bBlock && nEnd < m_text.size())
        ++m_nLine;
    return tok;
}

CStructToken CStructTokenizer::Number() {
    CStructToken tok;
    tok.m_kind = EStructToken::number;
    tok.m_nPos = int(m_nPos);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (; m_nPos < m_text.size() && IsDigit(m_text[m_nPos]); ++m_nPos) {
        const int d = m_text[m_nPos] - '0';
        // Testing before multiplying avoids overflow: 922337203685477580 followed by 7 just fits,
        // followed by 8 it becomes kMax and stays there.
        tok.m_nValue = tok.m_nValue > (kMax - d) / 10 ? kMax : tok.m_nValue * 10 + d;
    }
    return tok;
}

void CStructTokenizer::PutBack() {
    m_nPos = m_nLastPos;
    m_nLine = m_nLastLine;
}
