/*
 * Turns the readable form of a syntax definition into a CSyntax. ParseSynSource splits the text
 * into lines and words and hands them to a CParser, which tracks whether it stands in the head, a
 * block or a group and reads the directive accordingly. String lists gather in a draft and reach
 * their block or group when Flush runs, at the next block or group directive or at the end of the
 * text. One bad line ends the parse with its number in the error.
 */
#include "syntax/SynSource.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> r;
    for (std::string w; in >> w;)
        r.push_back(w);
    return r;
}

// Words are split at whitespace, so a space inside a sequence has to come as "\s". The length
// limit applies after decoding: "\s" counts as one of the 31 bytes that fit a slot beside its NUL.
// An unknown escape, a lone backslash at the end and an empty result fail.
bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size())
            return false;
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        default:
            return false;
        }
    }
    return !out.empty() && out.size() <= 31;
}

bool ParseStyle(const std::vector<std::string>& w, CTextStyle& st) {
    if (w.size() < 2 || w[1].size() != 7 || w[1][0] != '#')
        return false;
    unsigned long rgb = std::stoul(w[1].substr(1), nullptr, 16);
    // Swaps the red and blue bytes, as the stored colour has red in the low byte: #FF8000 is read
    // as 0xFF8000 and becomes 0x0080FF.
    st.color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    st.flags = 0;
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "bold")
            st.flags |= CTextStyle::Bold;
        else if (w[i] == "italic")
            st.flags |= CTextStyle::Italic;
        else if (w[i] == "underline")
            st.flags |= CTextStyle::Underline;
        else
            return false;
    }
    return true;
}

bool ParseFlag(const std::vector<std::string>& w, bool& b) {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
        return false;
    b = w[1] == "on";
    return true;
}

struct CBlockDraft {
    std::vector<std::string> notEnd, end, keywords;
};

class CParser {
public:
    CParser(CSyntax& s) : m_s(s) {}

    // Inside a block or group, lines go to that section, so head directives have to precede the
    // first of them: "number" after a "block" line sets the block's number style, not the
    // definition's.
    bool Line(const std::vector<std::string>& w) {
        const std::string& k = w[0];
        if (k == "block") {
            // Has to run before emplace_back, because Flush writes the draft into back(), which
            // must still be the block being closed.
            Flush();
            m_s.m_blocks.emplace_back();
            m_s.m_blocks.back().szName = MakeSynString(Rest(w));
            m_inBlock = true;
            return w.size() >= 2;
        }
        if (k == "group") {
            Flush();
            m_s.m_groups.emplace_back();
            m_s.m_groups.back().szName = MakeSynString(Rest(w));
            m_inBlock = false;
            m_inGroup = true;
            return w.size() >= 2;
        }
        if (m_inBlock)
            return BlockLine(w, m_s.m_blocks.back());
        if (m_inGroup)
            return GroupLine(w, m_s.m_groups.back());
        return HeadLine(w);
    }

    // Clears both flags, and Line then sets one of them, so a block and a group are not open at
    // the same time.
    void Flush() {
        if (m_inBlock)
            m_s.m_blocks.back().SetStrings(m_draft.notEnd, m_draft.end, m_draft.keywords);
        if (m_inGroup)
            m_s.m_groups.back().SetKeywords(m_words);
        m_draft = {};
        m_words.clear();
        m_inBlock = m_inGroup = false;
    }

private:
    static std::string Rest(const std::vector<std::string>& w) {
        std::string r;
        for (size_t i = 1; i < w.size(); ++i)
            r += (i > 1 ? " " : "") + w[i];
        return r;
    }

    // Appends, so several "end" lines add up to one list; a directive without a sequence fails.
    static bool Sequences(const std::vector<std::string>& w, std::vector<std::string>& out) {
        for (size_t i = 1; i < w.size(); ++i) {
            std::string s;
            if (!Unescape(w[i], s))
                return false;
            out.push_back(s);
        }
        return w.size() > 1;
    }

    bool HeadLine(const std::vector<std::string>& w) {
        const std::string& k = w[0];
        if (k == "name" && w.size() == 2 && w[1].size() <= 31) {
            m_s.m_szName = MakeSynString(w[1]);
            return true;
        }
        if (k == "extensions") {
            // "extensions c h" becomes ".c.h.", with a dot on both sides of every extension.
            std::string f = ".";
            for (size_t i = 1; i < w.size(); ++i)
                f += w[i] + ".";
            m_s.m_szExtensions = MakeSynString(f);
            return f.size() <= 31;
        }
        if (k == "operators") {
            std::string ops = Rest(w);
            ops.erase(std::remove(ops.begin(), ops.end(), ' '), ops.end());
            m_s.m_szOperators = MakeSynString(ops);
            return ops.size() <= 31;
        }
        if (k == "case")
            return ParseFlag(w, m_s.m_bCaseSensitive);
        if (k == "autocase")
            return ParseFlag(w, m_s.m_bAutoCase);
        if (k == "autoindent")
            return ParseFlag(w, m_s.m_bAutoIndent);
        if (k == "default")
            return ParseStyle(w, m_s.m_default);
        if (k == "number")
            return ParseStyle(w, m_s.m_number);
        if (k == "operator")
            return ParseStyle(w, m_s.m_operator);
        return false;
    }

    bool BlockLine(const std::vector<std::string>& w, CSynBlock& b) {
        const std::string& k = w[0];
        if (k == "start") {
            std::string s;
            if (w.size() != 2 || !Unescape(w[1], s))
                return false;
            b.szStart = MakeSynString(s);
            return true;
        }
        if (k == "wordstart") {
            bool on = false;
            if (!ParseFlag(w, on))
                return false;
            b.nFlags = on ? b.nFlags | kSynStartsWord : b.nFlags & ~kSynStartsWord;
            return true;
        }
        if (k == "end")
            return Sequences(w, m_draft.end);
        if (k == "notend")
            return Sequences(w, m_draft.notEnd);
        if (k == "keywords")
            return Keywords(w, m_draft.keywords);
        if (k == "style")
            return ParseStyle(w, b.style);
        if (k == "number")
            return ParseStyle(w, b.number);
        if (k == "keyword")
            return ParseStyle(w, b.keyword);
        return false;
    }

    bool GroupLine(const std::vector<std::string>& w, CSynKeywordGroup& g) {
        if (w[0] == "style")
            return ParseStyle(w, g.style);
        if (w[0] == "words")
            return Keywords(w, m_words);
        return false;
    }

    static bool Keywords(const std::vector<std::string>& w, std::vector<std::string>& out) {
        for (size_t i = 1; i < w.size(); ++i) {
            // MakeSynString would cut a longer word silently, and the cut form would then match
            // other text.
            if (w[i].size() > 31)
                return false;
            out.push_back(w[i]);
        }
        return true;
    }

    CSyntax& m_s;
    bool m_inBlock = false;
    bool m_inGroup = false;
    CBlockDraft m_draft;
    std::vector<std::string> m_words;
};

} // namespace

bool ParseSynSource(const std::string& text, CSyntax& out, std::string& error,
                    CSynFileNames* pNames) {
    // Parsed into a local so that out stays as it was on failure; pNames, in contrast, may already
    // have received names from lines before the error.
    CSyntax s;
    CParser parser(s);
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto w = Words(line);
        // Tests the first word, so an indented "#" begins a comment too.
        if (w.empty() || w[0][0] == '#')
            continue;
        // Taken before the parser sees them, so these lines may stand inside a block or group
        // without closing it; without pNames they are accepted and dropped.
        if (w[0] == "names" || w[0] == "interpreters") {
            if (pNames) {
                auto& list = w[0] == "names" ? pNames->m_names : pNames->m_interpreters;
                list.insert(list.end(), w.begin() + 1, w.end());
            }
            continue;
        }
        bool ok = false;
        // std::stoul throws when no hex digits follow the "#" of a colour; that counts as a bad
        // line like any other.
        try {
            ok = parser.Line(w);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(n) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    // No further directive closes the last block or group, so its lists would stay in the draft
    // without this call. Sorting has to come after it.
    parser.Flush();
    if (!s.m_szName[0]) {
        error = "no name";
        return false;
    }
    s.SortKeywords();
    out = std::move(s);
    return true;
}
