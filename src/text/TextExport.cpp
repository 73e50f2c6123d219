#include "text/TextExport.h"

#include "text/TextStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kFileBlock = size_t(1) << 20;

// Calls f(style, a, b) for every run that meets [start, end), clipped to it, until f returns
// false.
template <typename F> void ForEachRun(CTextStore& store, int start, int end, F&& f) {
    const int stop = std::min(end, store.Length());
    if (start >= stop)
        return;
    // One scanner for the whole walk: the store would look its syntax up for every run.
    CSynScanner scanner(store, store.m_buffer.Text(), store.m_blocks, store.Syntax());
    scanner.Seek(start);
    while (store.m_nPos < stop) {
        const int before = store.m_nPos;
        const CTextStyle* s = scanner.NextRun();
        if (store.m_nPos <= before)
            break;
        const int a = std::max(store.m_nRunStart, start);
        const int b = std::min(store.m_nPos, stop);
        if (a < b && !f(s, a, b))
            break;
    }
}

// A byte's translation, or none: a table so that the scan over plain bytes stays tight.
struct CEscapes {
    const char* rep[256] = {};
    char hex[128][5] = {};
};

const CEscapes& RtfEscapes() {
    static const CEscapes e = [] {
        CEscapes t;
        t.rep[unsigned('\t')] = "\\tab ";
        t.rep[unsigned('\n')] = "\\par ";
        t.rep[unsigned('\\')] = "\\\\";
        t.rep[unsigned('{')] = "\\{";
        t.rep[unsigned('}')] = "\\}";
        // 0x80-0xFF as \'hh, so that every reader takes them as the \ansi code page.
        for (int i = 0; i < 128; ++i) {
            std::snprintf(t.hex[i], sizeof t.hex[i], "\\'%02x", i + 128);
            t.rep[128 + i] = t.hex[i];
        }
        return t;
    }();
    return e;
}

const CEscapes& HtmlEscapes() {
    static const CEscapes e = [] {
        CEscapes t;
        t.rep[unsigned('<')] = "&lt;";
        t.rep[unsigned('>')] = "&gt;";
        t.rep[unsigned('&')] = "&amp;";
        return t;
    }();
    return e;
}

void WriteEscaped(CByteTarget& t, const char* p, int a, int b, const CEscapes& e) {
    int from = a;
    for (int i = a; i < b; ++i) {
        const char* rep = e.rep[static_cast<unsigned char>(p[i])];
        if (!rep)
            continue;
        if (from < i)
            t.Append(p + from, size_t(i - from));
        t.Append(rep, std::strlen(rep));
        from = i + 1;
    }
    if (from < b)
        t.Append(p + from, size_t(b - from));
}

// "\uN?" for one UTF-16 unit, N as a signed 16-bit number; "?" is what a reader without
// Unicode shows.
void AppendRtfUnit(CByteTarget& t, uint32_t unit) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "\\u%d?", int(int16_t(uint16_t(unit))));
    t.Append(buf, size_t(n));
}

void AppendRtfChar(CByteTarget& t, uint32_t cp) {
    if (cp < 0x10000) {
        AppendRtfUnit(t, cp);
        return;
    }
    cp -= 0x10000;
    AppendRtfUnit(t, 0xD800 + (cp >> 10));
    AppendRtfUnit(t, 0xDC00 + (cp & 0x3FF));
}

// The text of the runs. In a UTF-8 document ASCII goes through the escape table, a sequence
// whole (as \\u escapes in RTF, as it is in HTML), and a byte outside any sequence as U+FFFD;
// a sequence may reach past its run, and the next run then starts after it.
class CRunText {
public:
    CRunText(const CTextStore& store, int start, int end, const CEscapes& esc, bool bRtf)
        : m_p(store.Text()), m_nStop(std::min(end, store.Length())), m_esc(esc), m_bRtf(bRtf),
          m_bUtf8(store.m_eEncoding == ETextEncoding::Utf8), m_nNext(start) {
        // The byte order mark is the file's, not a character of the text.
        if (m_bUtf8 && start == 0 && Utf8::HasBom(m_p, size_t(std::max(0, m_nStop))))
            m_nNext = 3;
    }

    // True when a character of the runs before took all of [a, b).
    bool Taken(int b) const { return m_bUtf8 && m_nNext >= b; }

    void Write(CByteTarget& t, int a, int b) {
        if (!m_bUtf8) {
            WriteEscaped(t, m_p, a, b, m_esc);
            return;
        }
        int from = std::max(a, m_nNext), i = from;
        while (i < b) {
            const unsigned char c = static_cast<unsigned char>(m_p[i]);
            if (c < 0x80) {
                if (const char* rep = m_esc.rep[c]) {
                    Flush(t, from, i);
                    t.Append(rep, std::strlen(rep));
                    from = i + 1;
                }
                ++i;
                continue;
            }
            const int n = Utf8::SequenceLength(m_p + i, m_p + m_nStop);
            if (n > 0 && !m_bRtf) {
                i += n;
                continue;
            }
            Flush(t, from, i);
            if (m_bRtf)
                AppendRtfChar(t, n > 0 ? Utf8::Decode(m_p + i, n) : Utf8::kReplacement);
            else
                t.Append("\xEF\xBF\xBD", 3);
            i += n > 0 ? n : 1;
            from = i;
        }
        Flush(t, from, i);
        m_nNext = std::max(m_nNext, i);
    }

private:
    void Flush(CByteTarget& t, int from, int to) {
        if (from < to)
            t.Append(m_p + from, size_t(to - from));
    }

    const char* m_p;
    int m_nStop;
    const CEscapes& m_esc;
    bool m_bRtf;
    bool m_bUtf8;
    int m_nNext;
};

unsigned Red(uint32_t c) {
    return c & 0xFF;
}
unsigned Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
unsigned Blue(uint32_t c) {
    return (c >> 16) & 0xFF;
}

template <typename... A> std::string Format(const char* fmt, A... args) {
    char buf[96];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, size_t(std::max(0, n)));
}

// Every colour the scanner can give with this syntax, each once.
std::vector<uint32_t> SyntaxColours(const CSyntax& syn) {
    std::vector<uint32_t> all;
    auto add = [&](const CTextStyle& s) {
        if (std::find(all.begin(), all.end(), s.color) == all.end())
            all.push_back(s.color);
    };
    add(syn.m_default);
    add(syn.m_number);
    if (syn.m_szOperators[0])
        add(syn.m_operator);
    for (const auto& b : syn.m_blocks) {
        add(b.style);
        add(b.number);
        if (b.nKeywords > 0)
            add(b.keyword);
    }
    for (const auto& g : syn.m_groups)
        if (g.nKeywords > 0)
            add(g.style);
    return all;
}

// The colours of the runs in order of first use. A long text holds every colour of its syntax
// early, so the walk stops once it has found them all.
std::vector<uint32_t> RunColours(CTextStore& store, int start, int end) {
    const size_t possible = SyntaxColours(store.Syntax()).size();
    std::vector<uint32_t> colors;
    ForEachRun(store, start, end, [&](const CTextStyle* s, int, int) {
        if (std::find(colors.begin(), colors.end(), s->color) == colors.end())
            colors.push_back(s->color);
        return colors.size() < possible;
    });
    return colors;
}

// The opening and closing tags of one style record, made once.
struct CHtmlTags {
    const CTextStyle* pStyle = nullptr;
    std::string open, close;
};

CHtmlTags MakeHtmlTags(const CTextStyle* s) {
    CHtmlTags t;
    t.pStyle = s;
    t.open = Format("<font color=#%02x%02x%02x>", Red(s->color), Green(s->color), Blue(s->color));
    if (s->flags & CTextStyle::Bold) {
        t.open += "<b>";
        t.close += "</b>";
    }
    if (s->flags & CTextStyle::Italic) {
        t.open += "<i>";
        t.close += "</i>";
    }
    if (s->flags & CTextStyle::Underline) {
        t.open += "<u>";
        t.close += "</u>";
    }
    t.close += "</font>";
    return t;
}

} // namespace

void WriteRtf(CByteTarget& t, CTextStore& store, int start, int end, const std::string& fontName) {
    const std::vector<uint32_t> colors = RunColours(store, start, end);
    t.Append("{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern ");
    t.Append(fontName);
    t.Append(";}}{\\colortbl;");
    for (uint32_t c : colors)
        t.Append(Format("\\red%u\\green%u\\blue%u;", Red(c), Green(c), Blue(c)));
    t.Append("}\n\\f0\\f20");
    // The group head of each colour and style bits, made once.
    std::vector<std::string> heads(colors.size() * 8);
    CRunText text(store, start, end, RtfEscapes(), true);
    size_t last = 0;
    ForEachRun(store, start, end, [&](const CTextStyle* s, int a, int b) {
        if (text.Taken(b))
            return true;
        if (colors[last] != s->color)
            last = size_t(std::find(colors.begin(), colors.end(), s->color) - colors.begin());
        std::string& head = heads[last * 8 + (s->flags & 7)];
        if (head.empty()) {
            head = Format("{\\cf%zu ", last + 1);
            if (s->flags & CTextStyle::Bold)
                head += "\\b ";
            if (s->flags & CTextStyle::Italic)
                head += "\\i ";
            if (s->flags & CTextStyle::Underline)
                head += "\\ul ";
        }
        t.Append(head);
        text.Write(t, a, b);
        t.Append("}", 1);
        return true;
    });
    t.Append("}", 1);
}

void WriteHtml(CByteTarget& t, CTextStore& store, int start, int end) {
    t.Append("<pre>", 5);
    std::vector<CHtmlTags> tags;
    size_t prev = size_t(-1);
    CRunText text(store, start, end, HtmlEscapes(), false);
    ForEachRun(store, start, end, [&](const CTextStyle* s, int a, int b) {
        if (text.Taken(b))
            return true;
        if (prev == size_t(-1) || tags[prev].pStyle != s) {
            if (prev != size_t(-1))
                t.Append(tags[prev].close);
            prev = size_t(std::find_if(tags.begin(), tags.end(),
                                       [s](const CHtmlTags& x) { return x.pStyle == s; }) -
                          tags.begin());
            if (prev == tags.size())
                tags.push_back(MakeHtmlTags(s));
            t.Append(tags[prev].open);
        }
        text.Write(t, a, b);
        return true;
    });
    if (prev != size_t(-1))
        t.Append(tags[prev].close);
    t.Append("</pre>", 6);
}

void WriteHtmlPage(CByteTarget& t, CTextStore& store) {
    t.Append(store.m_eEncoding == ETextEncoding::Utf8
                 ? "<html><head><meta charset=\"utf-8\"></head><body>"
                 : "<html><head><meta charset=\"windows-1252\"></head><body>");
    WriteHtml(t, store, 0, store.Length());
    t.Append("</body></html>");
}

void CStringTarget::Drain(size_t n) {
    const size_t used = Used();
    m_buf.resize(std::max(m_buf.size() * 2, used + n + 4096));
    m_pNext = m_buf.data() + used;
    m_pEnd = m_buf.data() + m_buf.size();
}

bool CFileTarget::Open(const std::string& path, bool textForm) {
    Close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    m_bTextForm = textForm;
    m_bFailed = false;
    m_block.resize(kFileBlock);
    m_pNext = m_block.data();
    m_pEnd = m_pNext + m_block.size();
    return m_fd >= 0;
}

void CFileTarget::Drain(size_t n) {
    const char* p = m_block.data();
    const char* end = m_pNext;
    if (!m_bTextForm) {
        Write(p, size_t(end - p));
    } else {
        m_crlf.clear();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!lf) {
                m_crlf.append(p, size_t(end - p));
                break;
            }
            m_crlf.append(p, size_t(lf - p));
            m_crlf.append("\r\n", 2);
            p = lf + 1;
        }
        Write(m_crlf.data(), m_crlf.size());
    }
    if (m_block.size() < n)
        m_block.resize(n);
    m_pNext = m_block.data();
    m_pEnd = m_pNext + m_block.size();
}

void CFileTarget::Write(const char* p, size_t left) {
    while (m_fd >= 0 && left > 0 && !m_bFailed) {
        const ssize_t w = ::write(m_fd, p, left);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            m_bFailed = true;
            break;
        }
        p += w;
        left -= size_t(w);
    }
}

bool CFileTarget::Close() {
    if (m_fd < 0)
        return !m_bFailed;
    Drain(0);
    if (::close(m_fd) != 0)
        m_bFailed = true;
    m_fd = -1;
    m_pNext = m_pEnd = nullptr;
    return !m_bFailed;
}
