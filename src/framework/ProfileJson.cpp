/*
 * Writes a key tree as indented JSON text and reads it back. Writing descends through AppendKey
 * and AppendKeyMembers, which call each other once per subkey level. Reading is a recursive
 * descent by CReader, whose methods share one position: a successful read moves it past what was
 * accepted, a failed one returns false. That false travels straight up to ReadStore, which drops
 * the partly filled tree, so the caller gets a complete store or nothing.
 */
#include "framework/ProfileJson.h"

#include <charconv>
#include <cstdint>

namespace {

// Compared in full when reading, so a store written under another name is rejected.
constexpr std::string_view kFormatName = "zandrel-profile-1";
// Bounds the recursion in ReadKey, so that deeply nested text cannot exhaust the stack. Subkeys of
// the root have depth 1, so 200 levels are read and the 201st fails the whole store.
constexpr int kMaxDepth = 200;

void AppendQuoted(std::string& out, std::string_view str) {
    out += '"';
    // Must be unsigned: where char is signed, the UTF-8 bytes from 0x80 up would be negative, pass
    // the test for control characters below and be escaped.
    for (unsigned char c : str) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendIndent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

void AppendKeyMembers(std::string& out, const CProfileKey& key, int depth, bool bFirst);

void AppendKey(std::string& out, const CProfileKey& key, int depth) {
    out += '{';
    AppendKeyMembers(out, key, depth + 1, true);
    out += '\n';
    AppendIndent(out, depth);
    out += '}';
}

// bFirst is false when the caller has already written a member into the same object, as
// ProfileToJson does with "format"; "values" then starts with a comma.
void AppendKeyMembers(std::string& out, const CProfileKey& key, int depth, bool bFirst) {
    auto separate = [&] {
        out += bFirst ? "\n" : ",\n";
        bFirst = false;
        AppendIndent(out, depth);
    };
    separate();
    out += "\"values\": {";
    bool bFirstValue = true;
    // The map iterates in name order, so equal trees give identical text.
    for (const auto& [name, value] : key.m_values) {
        out += bFirstValue ? "\n" : ",\n";
        bFirstValue = false;
        AppendIndent(out, depth + 1);
        AppendQuoted(out, name);
        out += ": ";
        if (const auto* pInt = std::get_if<std::int32_t>(&value))
            out += std::to_string(*pInt);
        else
            AppendQuoted(out, std::get<std::string>(value));
    }
    // An object without entries stays {} on one line, as no line break was written after its
    // opening brace.
    if (!bFirstValue) {
        out += '\n';
        AppendIndent(out, depth);
    }
    out += '}';
    separate();
    out += "\"keys\": {";
    bool bFirstKey = true;
    for (const auto& [name, sub] : key.m_keys) {
        out += bFirstKey ? "\n" : ",\n";
        bFirstKey = false;
        AppendIndent(out, depth + 1);
        AppendQuoted(out, name);
        out += ": ";
        AppendKey(out, sub, depth + 1);
    }
    if (!bFirstKey) {
        out += '\n';
        AppendIndent(out, depth);
    }
    out += '}';
}

// A strict reader of exactly the shape ProfileToJson writes (member order free).
class CReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit CReader(std::string_view text) : m_text(text) {}

    std::optional<CProfileKey> ReadStore() {
        CProfileKey root;
        bool bFormat = false;
        bool ok = ReadObject([&](const std::string& name) {
            if (name == "format") {
                std::string value;
                if (!ReadString(value) || value != kFormatName)
                    return false;
                bFormat = true;
                return true;
            }
            return ReadKeyMember(name, root, 0);
        });
        SkipSpace();
        // The format flag is checked at the end because the member may stand anywhere in the
        // object. Comparing the position with the size rejects text after the closing brace.
        if (!ok || !bFormat || m_pos != m_text.size())
            return std::nullopt;
        return root;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;

    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    // Moves on only when the character matches, so it serves both for required characters and for
    // trying optional ones such as a comma.
    bool Expect(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool Peek(char c) {
        SkipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    // Calls onMember for each member name, positioned at its value.
    template <class F> bool ReadObject(F&& onMember) {
        if (!Expect('{'))
            return false;
        // The empty object is handled here because the loop below demands a member on each pass.
        // For the same reason a comma before the closing brace fails.
        if (Expect('}'))
            return true;
        do {
            std::string name;
            if (!ReadString(name) || !Expect(':') || !onMember(name))
                return false;
        } while (Expect(','));
        return Expect('}');
    }

    // The [] operator creates the entry before its content is read, which is harmless because a
    // failure discards the whole tree. A value name that occurs twice keeps the last value; a
    // repeated key name merges both contents into one key.
    bool ReadKeyMember(const std::string& name, CProfileKey& key, int depth) {
        if (name == "values")
            return ReadObject(
                [&](const std::string& valueName) { return ReadValue(key.m_values[valueName]); });
        if (name == "keys")
            return ReadObject([&](const std::string& keyName) {
                return ReadKey(key.m_keys[keyName], depth + 1);
            });
        return false;
    }

    bool ReadKey(CProfileKey& key, int depth) {
        if (depth > kMaxDepth)
            return false;
        return ReadObject([&](const std::string& name) { return ReadKeyMember(name, key, depth); });
    }

    bool ReadValue(CProfileValue& value) {
        // Peek has also skipped the blanks, which from_chars would not do for the number below.
        if (Peek('"')) {
            std::string str;
            if (!ReadString(str))
                return false;
            value = std::move(str);
            return true;
        }
        std::int32_t n = 0;
        const char* pBegin = m_text.data() + m_pos;
        const char* pEnd = m_text.data() + m_text.size();
        auto [ptr, ec] = std::from_chars(pBegin, pEnd, n);
        // Numbers outside 32 bits fail here: 2147483648 sets ec to result_out_of_range.
        if (ec != std::errc() || ptr == pBegin)
            return false;
        m_pos += static_cast<size_t>(ptr - pBegin);
        // from_chars stops at the first character that does not fit, so 1.5 would have been taken
        // as 1. Other trailing characters fail in ReadObject, which expects a comma or a closing
        // brace next.
        if (m_pos < m_text.size() &&
            (m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            return false;
        value = n;
        return true;
    }

    // The lead byte tells the length and each following byte carries six bits. 0x20AC takes the
    // three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool ReadHex4(std::uint32_t& cp) {
        // Checked once for all four digits, so the loop can read without testing the end again.
        if (m_pos + 4 > m_text.size())
            return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_pos++];
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Entered with the backslash already consumed. It accepts more forms than AppendQuoted writes,
    // such as \/ and \b.
    bool ReadEscape(std::string& out) {
        if (m_pos >= m_text.size())
            return false;
        char c = m_text[m_pos++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        std::uint32_t cp = 0;
        if (!ReadHex4(cp))
            return false;
        if (cp >= 0xD800 && cp < 0xDC00 && m_text.substr(m_pos, 2) == "\\u") {
            m_pos += 2;
            std::uint32_t low = 0;
            if (!ReadHex4(low) || low < 0xDC00 || low >= 0xE000)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    bool ReadString(std::string& out) {
        if (!Expect('"'))
            return false;
        out.clear();
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return true;
            // JSON forbids raw control characters in strings, and AppendQuoted escapes them. The
            // cast keeps UTF-8 bytes from being taken for negative values.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\')
                out += c;
            else if (!ReadEscape(out))
                return false;
        }
        // The text ended before the closing quote.
        return false;
    }
};

} // namespace

std::string ProfileToJson(const CProfileKey& root) {
    std::string out = "{\n  \"format\": ";
    AppendQuoted(out, kFormatName);
    // Depth 1 matches the two spaces already written before "format". The root's members go
    // straight into the outer object, which is why AppendKey is not used here.
    AppendKeyMembers(out, root, 1, false);
    out += "\n}\n";
    return out;
}

std::optional<CProfileKey> ProfileFromJson(std::string_view strText) {
    return CReader(strText).ReadStore();
}
