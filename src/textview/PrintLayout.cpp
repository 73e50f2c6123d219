#include "textview/PrintLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

CPrintLine WrapPrintLine(const char* text, int len, int p, int width, const CPrintWidths& widths,
                         int tabSize) {
    const int tab = std::max(1, tabSize);
    CPrintLine line;
    std::string& out = line.m_strText;
    int used = 0, i = p;
    std::vector<int> sourceOf; // source offset of each printed byte
    while (i < len && text[i] != '\n' && text[i] != '\0') {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int add = 0, n = 1;
        if (c == '\t') {
            n = tab - int(out.size()) % tab;
            add = n * widths[' '];
        } else {
            add = widths[c];
        }
        if (used + add > width)
            break;
        out.append(size_t(n), c == '\t' ? ' ' : char(c));
        sourceOf.insert(sourceOf.end(), size_t(n), i);
        used += add;
        ++i;
    }
    const bool ended = i >= len || text[i] == '\n' || text[i] == '\0';
    if (ended) {
        line.m_nConsumed = i - p + (i < len && text[i] == '\n' ? 1 : 0);
        return line;
    }
    // Too long: back to the last white space taken, if any.
    int ws = i - 1;
    while (ws > p && !IsBlank(text[ws]))
        --ws;
    if (ws > p || (ws == p && IsBlank(text[p]) && i > p + 1)) {
        const auto cut = std::find(sourceOf.begin(), sourceOf.end(), ws) - sourceOf.begin();
        out.resize(size_t(cut));
        int next = ws;
        while (next < len && IsBlank(text[next]))
            ++next;
        line.m_nConsumed = next - p;
        return line;
    }
    // One long word: what fits, at least one byte so that the page always moves on.
    if (i == p) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        out.assign(1, c == '\t' ? ' ' : char(c));
        line.m_nConsumed = 1;
    } else {
        line.m_nConsumed = i - p;
    }
    return line;
}

CPageTable::CPageTable(const char* text, int len, int linesPerPage, int width,
                       const CPrintWidths& widths, int tabSize)
    : m_pText(text), m_nLen(len), m_nLines(std::max(1, linesPerPage)), m_nWidth(width),
      m_nTab(tabSize), m_widths(widths) {}

int CPageTable::PageStart(int k) {
    while (int(m_starts.size()) <= k && !m_bComplete) {
        int p = m_starts.back();
        for (int n = 0; n < m_nLines && p < m_nLen; ++n)
            p += WrapPrintLine(m_pText, m_nLen, p, m_nWidth, m_widths, m_nTab).m_nConsumed;
        if (p >= m_nLen)
            m_bComplete = true;
        else
            m_starts.push_back(p);
    }
    return k < int(m_starts.size()) ? m_starts[size_t(k)] : -1;
}

int CPageTable::PageCount() {
    while (!m_bComplete)
        PageStart(int(m_starts.size()));
    return int(m_starts.size());
}

std::vector<std::string> CPageTable::PageLines(int k) {
    std::vector<std::string> lines;
    int p = PageStart(k);
    if (p < 0)
        return lines;
    for (int n = 0; n < m_nLines && p < m_nLen; ++n) {
        CPrintLine line = WrapPrintLine(m_pText, m_nLen, p, m_nWidth, m_widths, m_nTab);
        p += line.m_nConsumed;
        lines.push_back(std::move(line.m_strText));
    }
    return lines;
}

CPrintHeading ExpandPrintCodes(std::string_view pattern, const CPrintFields& f) {
    CPrintHeading h;
    bool center = false, right = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '$' && i + 1 < pattern.size()) {
            const char code = pattern[i + 1];
            std::string value;
            bool known = true;
            switch (code) {
            case 'F':
                value = f.m_strTitle;
                break;
            case 'P':
                value = f.m_strPath;
                break;
            case 'N':
                value = std::to_string(f.m_nPage);
                break;
            case 'T':
                value = f.m_strTime;
                break;
            case 'D':
                value = f.m_strDate;
                break;
            case 'L':
                break;
            case 'C':
                center = true;
                break;
            case 'R':
                right = true;
                break;
            default:
                known = false;
                break;
            }
            if (known) {
                for (char v : value)
                    if (v != '\r' && v != '\n')
                        h.m_strText += v == '\t' ? ' ' : v;
                ++i;
                continue;
            }
        }
        if (c == '\r' || c == '\n')
            continue;
        h.m_strText += c == '\t' ? ' ' : c;
    }
    h.m_align = right ? EPrintAlign::Right : center ? EPrintAlign::Center : EPrintAlign::Left;
    return h;
}

std::string PrintTime(int hour, int minute) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d: %02d", hour, minute);
    return buf;
}

std::string PrintDate(int weekday, int month, int day, int year) {
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %s %02d, %d", days[std::clamp(weekday, 0, 6)],
                  months[std::clamp(month, 1, 12) - 1], day, year);
    return buf;
}
