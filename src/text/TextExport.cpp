#include "text/TextExport.h"

#include "text/TextStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kFileBlock = size_t(1) << 20;

// Calls f(style, a, b) for every run that meets [start, end), clipped to it.
template <typename F>
void ForEachRun(CTextStore& store, int start, int end, F&& f) {
    const int stop = std::min(end, store.Length());
    if (start >= stop)
        return;
    store.Seek(start);
    while (store.m_nPos < stop) {
        const int before = store.m_nPos;
        const CTextStyle* s = store.NextRun();
        if (store.m_nPos <= before)
            break;
        const int a = std::max(store.m_nRunStart, start);
        const int b = std::min(store.m_nPos, stop);
        if (a < b)
            f(s, a, b);
    }
}

// Bytes that need no translation go out in one piece between the ones that do.
template <typename Escape>
void WriteEscaped(CByteTarget& t, const char* p, int a, int b, Escape&& escape) {
    int from = a;
    for (int i = a; i < b; ++i) {
        const char* rep = escape(static_cast<unsigned char>(p[i]));
        if (!rep)
            continue;
        if (from < i)
            t.Append(p + from, size_t(i - from));
        t.Append(rep, std::char_traits<char>::length(rep));
        from = i + 1;
    }
    if (from < b)
        t.Append(p + from, size_t(b - from));
}

void AppendF(CByteTarget& t, const char* fmt, unsigned a, unsigned b, unsigned c) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, fmt, a, b, c);
    t.Append(buf, size_t(n));
}

unsigned Red(uint32_t c) { return c & 0xFF; }
unsigned Green(uint32_t c) { return (c >> 8) & 0xFF; }
unsigned Blue(uint32_t c) { return (c >> 16) & 0xFF; }

// RTF escapes; 0x80-0xFF as \'hh so every reader takes them as the \ansi code page.
const char* RtfEscape(unsigned char c) {
    static char hex[256][6];
    static const bool ready = [] {
        for (int i = 0x80; i < 0x100; ++i)
            std::snprintf(hex[i], sizeof hex[i], "\\'%02x", i);
        return true;
    }();
    (void)ready;
    switch (c) {
    case '\t': return "\\tab ";
    case '\n': return "\\par ";
    case '\\': return "\\\\";
    case '{': return "\\{";
    case '}': return "\\}";
    default: return c >= 0x80 ? hex[c] : nullptr;
    }
}

const char* HtmlEscape(unsigned char c) {
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return nullptr;
    }
}

void CloseHtmlStyle(CByteTarget& t, const CTextStyle& s) {
    if (s.flags & CTextStyle::Bold)
        t.Append("</b>", 4);
    if (s.flags & CTextStyle::Italic)
        t.Append("</i>", 4);
    if (s.flags & CTextStyle::Underline)
        t.Append("</u>", 4);
    t.Append("</font>", 7);
}

void OpenHtmlStyle(CByteTarget& t, const CTextStyle& s) {
    AppendF(t, "<font color=#%02x%02x%02x>", Red(s.color), Green(s.color), Blue(s.color));
    if (s.flags & CTextStyle::Bold)
        t.Append("<b>", 3);
    if (s.flags & CTextStyle::Italic)
        t.Append("<i>", 3);
    if (s.flags & CTextStyle::Underline)
        t.Append("<u>", 3);
}

} // namespace

void WriteRtf(CByteTarget& t, CTextStore& store, int start, int end, const std::string& fontName) {
    std::vector<uint32_t> colors;
    ForEachRun(store, start, end, [&](const CTextStyle* s, int, int) {
        if (std::find(colors.begin(), colors.end(), s->color) == colors.end())
            colors.push_back(s->color);
    });
    t.Append("{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern ");
    t.Append(fontName);
    t.Append(";}}{\\colortbl;");
    for (uint32_t c : colors)
        AppendF(t, "\\red%u\\green%u\\blue%u;", Red(c), Green(c), Blue(c));
    t.Append("}\n\\f0\\f20");
    const char* text = store.Text();
    // The last colour found is the likeliest next one: runs alternate between few colours.
    size_t last = 0;
    ForEachRun(store, start, end, [&](const CTextStyle* s, int a, int b) {
        if (colors[last] != s->color)
            last = size_t(std::find(colors.begin(), colors.end(), s->color) - colors.begin());
        char head[32];
        t.Append(head, size_t(std::snprintf(head, sizeof head, "{\\cf%zu ", last + 1)));
        if (s->flags & CTextStyle::Bold)
            t.Append("\\b ", 3);
        if (s->flags & CTextStyle::Italic)
            t.Append("\\i ", 3);
        if (s->flags & CTextStyle::Underline)
            t.Append("\\ul ", 4);
        WriteEscaped(t, text, a, b, RtfEscape);
        t.Append("}", 1);
    });
    t.Append("}", 1);
}

void WriteHtml(CByteTarget& t, CTextStore& store, int start, int end) {
    t.Append("<pre>", 5);
    const CTextStyle* prev = nullptr;
    const char* text = store.Text();
    ForEachRun(store, start, end, [&](const CTextStyle* s, int a, int b) {
        if (s != prev) {
            if (prev)
                CloseHtmlStyle(t, *prev);
            OpenHtmlStyle(t, *s);
            prev = s;
        }
        WriteEscaped(t, text, a, b, HtmlEscape);
    });
    if (prev)
        CloseHtmlStyle(t, *prev);
    t.Append("</pre>", 6);
}

void WriteHtmlPage(CByteTarget& t, CTextStore& store) {
    t.Append("<html><head><meta charset=\"windows-1252\"></head><body>");
    WriteHtml(t, store, 0, store.Length());
    t.Append("</body></html>");
}


bool CFileTarget::Open(const std::string& path, bool textForm) {
    Close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    m_bTextForm = textForm;
    m_bFailed = false;
    m_buf.clear();
    m_buf.reserve(kFileBlock + 2);
    return m_fd >= 0;
}

void CFileTarget::Append(const char* bytes, size_t n) {
    if (m_fd < 0)
        return;
    if (!m_bTextForm) {
        m_buf.append(bytes, n);
    } else {
        const char* end = bytes + n;
        while (bytes < end) {
            const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', size_t(end - bytes)));
            const char* stop = lf ? lf : end;
            m_buf.append(bytes, size_t(stop - bytes));
            if (lf)
                m_buf.append("\r\n", 2);
            bytes = lf ? lf + 1 : end;
        }
    }
    if (m_buf.size() >= kFileBlock)
        Flush();
}

void CFileTarget::Flush() {
    const char* p = m_buf.data();
    size_t left = m_buf.size();
    while (left > 0 && !m_bFailed) {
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
    m_buf.clear();
}

bool CFileTarget::Close() {
    if (m_fd < 0)
        return !m_bFailed;
    Flush();
    if (::close(m_fd) != 0)
        m_bFailed = true;
    m_fd = -1;
    return !m_bFailed;
}
