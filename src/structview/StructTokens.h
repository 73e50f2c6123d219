// The tokens of the structs language: comments, operators, numbers, keywords and names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class EStructToken { end, comment, op, number, keyword, name };

struct CStructToken {
    EStructToken m_kind = EStructToken::end;
    int m_nPos = 0;       // offset of the token's first character
    char m_chOp = 0;      // op
    int64_t m_nValue = 0; // number, saturated at INT64_MAX
    int m_nType = 0;      // keyword: the type index
    std::string m_text;   // comment text, name
};

// Index of the keyword, or -1 ("struct" is 0, "char" 1, "u1" 2 ... "f8" 11).
int StructKeyword(std::string_view word);

// Reads the text from the start; the text must outlive the tokenizer. An unterminated
// block comment ends at the end of the text.
class CStructTokenizer {
public:
    explicit CStructTokenizer(std::string_view text) : m_text(text) {}

    CStructToken Next();
    // Position and line go back to the start of the last token read.
    void PutBack();
    // Line feeds read so far.
    int Line() const { return m_nLine; }

private:
    void SkipSpace();
    CStructToken Comment(bool bBlock);
    CStructToken Number();

    std::string_view m_text;
    size_t m_nPos = 0;
    int m_nLine = 0;
    size_t m_nLastPos = 0;
    int m_nLastLine = 0;
};
