/*
 * Turns script source into a flat list of tokens for the parser, closed by an end token.
 * VbTokenize makes one CLexer per text; its loop looks at the next character and hands over to the
 * reader for that kind of token, which moves the read position past what it took. Each token gets
 * its line and column from the shared start and line counters, so a token has to be made before
 * the line counter moves on. Spaces, comments and line continuations leave no token, and malformed
 * text throws a compile error with its position.
 */
#include "vbscript/Lexer.h"

#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Expects lowercase text; a word that is not in the table gives kwNone. The table is built once,
// on the first call.
EVbKeyword KeywordOf(const std::string& strLower) {
    static const std::unordered_map<std::string, EVbKeyword> s_map = {
        {"and", kwAnd},         {"byref", kwByRef},
        {"byval", kwByVal},     {"call", kwCall},
        {"case", kwCase},       {"class", kwClass},
        {"const", kwConst},     {"dim", kwDim},
        {"do", kwDo},           {"each", kwEach},
        {"else", kwElse},       {"elseif", kwElseIf},
        {"empty", kwEmpty},     {"end", kwEnd},
        {"eqv", kwEqv},         {"erase", kwErase},
        {"exit", kwExit},       {"false", kwFalse},
        {"for", kwFor},         {"function", kwFunction},
        {"get", kwGet},         {"goto", kwGoTo},
        {"if", kwIf},           {"imp", kwImp},
        {"in", kwIn},           {"is", kwIs},
        {"let", kwLet},         {"loop", kwLoop},
        {"me", kwMe},           {"mod", kwMod},
        {"new", kwNew},         {"next", kwNext},
        {"not", kwNot},         {"nothing", kwNothing},
        {"null", kwNull},       {"on", kwOn},
        {"option", kwOption},   {"or", kwOr},
        {"private", kwPrivate}, {"property", kwProperty},
        {"public", kwPublic},   {"redim", kwReDim},
        {"select", kwSelect},   {"set", kwSet},
        {"sub", kwSub},         {"then", kwThen},
        {"to", kwTo},           {"true", kwTrue},
        {"until", kwUntil},     {"wend", kwWend},
        {"while", kwWhile},     {"with", kwWith},
        {"xor", kwXor},
    };
    auto it = s_map.find(strLower);
    return it == s_map.end() ? kwNone : it->second;
}

// The cast matters because isalpha is undefined for negative char values. An underscore cannot
// start a name, which leaves it free to mark a continuation.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c));
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Good for one run: it keeps a reference to the text, which must outlive it, and Run moves the
// token list out.
class CLexer {
public:
    explicit CLexer(const std::string& str) : m_str(str) {}

    std::vector<CVbToken> Run() {
        while (m_i < m_str.size())
            Next();
        // Places the end token behind the last character, so an error reported there points at the
        // end of the text.
        m_nStart = m_i;
        CVbToken t = Make(CVbToken::tkEnd);
        m_vTokens.push_back(t);
        return std::move(m_vTokens);
    }

private:
    [[noreturn]] void Error(int nNumber, size_t nAt) const {
        CScriptError e(nNumber);
        e.m_bCompile = true;
        e.m_nLine = m_nLine;
        e.m_nColumn = static_cast<int>(nAt - m_nLineStart);
        throw e;
    }

    // The column counts from 0 at the start of the line. m_bSpaceBefore looks only at the
    // character just before the token: for the parenthesis it is true in `f (x)` and false in
    // `f(x)`.
    CVbToken Make(CVbToken::EKind e) const {
        CVbToken t;
        t.m_eKind = e;
        t.m_nLine = m_nLine;
        t.m_nColumn = static_cast<int>(m_nStart - m_nLineStart);
        t.m_bSpaceBefore =
            m_nStart > 0 && (m_str[m_nStart - 1] == ' ' || m_str[m_nStart - 1] == '\t');
        return t;
    }

    // Gives '\0' past the end, so the readers can look ahead without checking the length
    // themselves.
    char At(size_t i) const { return i < m_str.size() ? m_str[i] : '\0'; }

    void NewLine(size_t nAfter) {
        m_i = nAfter;
        ++m_nLine;
        m_nLineStart = m_i;
    }

    // Length of the line end at i (0 when there is none).
    size_t LineEndAt(size_t i) const {
        // A carriage return with a line feed after it is one line end of length 2, so it is not
        // counted as two lines.
        if (At(i) == '\r')
            return At(i + 1) == '\n' ? 2 : 1;
        return At(i) == '\n' ? 1 : 0;
    }

    void SkipToLineEnd() {
        // Stops in front of the line end, so a comment still leaves the newline token that closes
        // its statement.
        while (m_i < m_str.size() && !LineEndAt(m_i))
            ++m_i;
    }

    void Next() {
        char c = m_str[m_i];
        m_nStart = m_i;
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++m_i;
        } else if (size_t n = LineEndAt(m_i)) {
            // Made before NewLine, so that the token carries the number of the line it ends.
            m_vTokens.push_back(Make(CVbToken::tkNewline));
            NewLine(m_i + n);
        } else if (c == '\'') {
            SkipToLineEnd();
        } else if (c == '_' && !IsIdentChar(At(m_i + 1))) {
            Continuation();
        } else if (c == ':') {
            m_vTokens.push_back(Make(CVbToken::tkColon));
            ++m_i;
        } else if (c == '"') {
            String();
        } else if (IsIdentStart(c)) {
            Identifier();
        } else if (c == '[') {
            Bracketed();
        } else if (IsDigit(c) || (c == '.' && IsDigit(At(m_i + 1)) && !AfterOperand())) {
            Number();
        } else if (c == '#') {
            DateLiteral();
        } else if (c == '&' && std::string("hHoO01234567").find(At(m_i + 1)) != std::string::npos) {
            // `&` before h, o or a digit from 0 to 7 starts a number, as in &HFF, &O17 or &17.
            // Before anything else it is the operator.
            Radix();
        } else {
            Operator();
        }
    }

    // A "." after an identifier, ")" or another member is member access, not a number.
    bool AfterOperand() const {
        if (m_vTokens.empty() || m_nStart == 0)
            return false;
        // Looks at the raw character, not the last token: in `a(1).5` the dot follows a
        // parenthesis and is an operator, while the space in `x = .5` makes it a number.
        char p = m_str[m_nStart - 1];
        return IsIdentChar(p) || p == ')' || p == ']';
    }

    void Continuation() {
        size_t j = m_i + 1;
        while (At(j) == ' ' || At(j) == '\t')
            ++j;
        size_t n = LineEndAt(j);
        // Only spaces and tabs may stand between the underscore and the line end. Anything else is
        // an error, and so is the end of the text.
        if (!n)
            Error(vbeInvalidChar, m_i);
        // No newline token is pushed, so both lines read as one statement, yet the line count
        // still advances.
        NewLine(j + n);
    }

    void String() {
        CVbToken t = Make(CVbToken::tkString);
        ++m_i;
        for (;;) {
            if (m_i >= m_str.size() || LineEndAt(m_i))
                Error(vbeUnterminatedString, m_i);
            char c = m_str[m_i++];
            if (c == '"') {
                // A quote directly after a quote stands for one quote character: "a""b" reads as
                // a"b. A quote followed by anything else closes the string.
                if (At(m_i) != '"')
                    break;
                ++m_i;
            }
            t.m_strText += c;
        }
        m_vTokens.push_back(std::move(t));
    }

    void Identifier() {
        size_t j = m_i;
        while (IsIdentChar(At(j)))
            ++j;
        CVbToken t = Make(CVbToken::tkIdent);
        t.m_strText = m_str.substr(m_i, j - m_i);
        t.m_strLower = VbLower(t.m_strText);
        m_i = j;
        // The whole word must be rem for it to start a comment; remark is an ordinary name.
        if (t.m_strLower == "rem") {
            SkipToLineEnd();
            return;
        }
        t.m_eKeyword = KeywordOf(t.m_strLower);
        m_vTokens.push_back(std::move(t));
    }

    void Bracketed() {
        size_t j = m_str.find(']', m_i);
        size_t nEol = m_i;
        while (nEol < m_str.size() && !LineEndAt(nEol))
            ++nEol;
        // The closing bracket has to be on the same line.
        if (j == std::string::npos || j > nEol)
            Error(vbeInvalidChar, m_i);
        CVbToken t = Make(CVbToken::tkIdent);
        // The brackets are dropped and no keyword is looked up, so [end] can serve as a name.
        t.m_strText = m_str.substr(m_i + 1, j - m_i - 1);
        t.m_strLower = VbLower(t.m_strText);
        m_i = j + 1;
        m_vTokens.push_back(std::move(t));
    }

    void Number() {
        size_t j = m_i;
        bool bReal = false;
        while (IsDigit(At(j)))
            ++j;
        if (At(j) == '.') {
            bReal = true;
            for (++j; IsDigit(At(j));)
                ++j;
        }
        // The e belongs to the number only when a digit follows it, with or without a sign. In
        // `2e` it does not, and the check below reports the letter.
        if ((At(j) == 'e' || At(j) == 'E') &&
            (IsDigit(At(j + 1)) ||
             ((At(j + 1) == '+' || At(j + 1) == '-') && IsDigit(At(j + 2))))) {
            bReal = true;
            // Skips the e and the character after it, either the sign or the first digit of the
            // exponent; the loop takes the rest.
            j += 2;
            while (IsDigit(At(j)))
                ++j;
        }
        if (IsIdentChar(At(j)))
            Error(vbeExpectedEndOfStmt, j);
        CVbToken t = Make(CVbToken::tkNumber);
        double d = std::strtod(m_str.substr(m_i, j - m_i).c_str(), nullptr);
        // A number too large for a Double, such as 1e400, comes back as infinity and is refused.
        if (!std::isfinite(d))
            Error(vbeInvalidNumber, m_i);
        // 2147483647 is still a whole number, 2147483648 becomes a Double, and so does anything
        // written with a point or exponent, such as 3.0.
        if (!bReal && d <= 2147483647.0)
            t.m_vValue = CVariant::FromInt64(static_cast<int64_t>(d));
        else
            t.m_vValue = CVariant::Double(d);
        m_i = j;
        m_vTokens.push_back(std::move(t));
    }

    // #2026-12-22#, #12/22/2026 10:30#: a date constant.
    void DateLiteral() {
        // Whichever comes first decides: a `#` closes the date, a line end before it is an error.
        const size_t nEnd = m_str.find_first_of("#\r\n", m_i + 1);
        if (nEnd == std::string::npos || m_str[nEnd] != '#')
            Error(vbeInvalidChar, m_i);
        double d = 0;
        try {
            d = VbToDate(CVariant::String(m_str.substr(m_i + 1, nEnd - m_i - 1)));
        } catch (const CScriptError&) {
            // A failed conversion is reported again as a compile error, placed at the opening `#`.
            Error(vbeSyntax, m_i);
        }
        CVbToken t = Make(CVbToken::tkNumber);
        t.m_vValue = CVariant::Date(d);
        m_i = nEnd + 1;
        m_vTokens.push_back(std::move(t));
    }

    void Radix() {
        size_t j = m_i + 1;
        if (At(j) == 'h' || At(j) == 'H' || At(j) == 'o' || At(j) == 'O')
            ++j;
        // Hex digits are taken after an octal prefix too; VbParseNumber gets the whole run and
        // decides whether it is valid.
        while (std::isxdigit(static_cast<unsigned char>(At(j))))
            ++j;
        double d;
        if (!VbParseNumber(m_str.substr(m_i, j - m_i), d))
            Error(vbeSyntax, m_i);
        CVbToken t = Make(CVbToken::tkNumber);
        // A closing `&` belongs to the number and forces a Long: &H10 is an Integer 16, &H10& a
        // Long 16. Values outside -32768 to 32767 become Long without it.
        bool bLong = At(j) == '&';
        if (bLong)
            ++j;
        t.m_vValue = bLong || d < -32768 || d > 32767 ? CVariant::Long(static_cast<int32_t>(d))
                                                      : CVariant::Integer(static_cast<int32_t>(d));
        m_i = j;
        m_vTokens.push_back(std::move(t));
    }

    void Operator() {
        static const char* const s_two[] = {"<>", "<=", ">=", "=<", "=>"};
        // Pairs are tried first; otherwise `<=` would come out as two tokens.
        for (const char* p : s_two) {
            if (m_str.compare(m_i, 2, p) == 0) {
                CVbToken t = Make(CVbToken::tkOp);
                // The spellings `=<` and `=>` are turned round into `<=` and `>=`, so later code
                // meets one form of each.
                t.m_strText = p[0] == '=' ? std::string{p[1], p[0]} : std::string(p);
                m_i += 2;
                m_vTokens.push_back(std::move(t));
                return;
            }
        }
        char c = m_str[m_i];
        if (std::string("()=<>+-*/\\^&,.").find(c) == std::string::npos)
            Error(vbeInvalidChar, m_i);
        CVbToken t = Make(CVbToken::tkOp);
        t.m_strText = std::string(1, c);
        ++m_i;
        m_vTokens.push_back(std::move(t));
    }

    const std::string& m_str;
    size_t m_i = 0;
    size_t m_nStart = 0;
    size_t m_nLineStart = 0;
    // Lines count from 1; ExecStmt reads a line of 0 in an error as not yet set.
    int m_nLine = 1;
    std::vector<CVbToken> m_vTokens;
};

} // namespace

std::vector<CVbToken> VbTokenize(const std::string& strCode) {
    return CLexer(strCode).Run();
}
