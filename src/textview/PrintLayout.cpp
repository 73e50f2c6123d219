/*
 * Breaks a text into printed lines and pages, and builds the text of headings, times and dates.
 * WrapPrintLine makes one line and tells how many source bytes it stands for; CPageTable adds
 * these counts up to find where pages start, and keeps only the offsets. The lines of a page are
 * wrapped again when asked for, so the text, the widths and the tab size must stay the same while
 * a table is in use. The table points to the text and the widths and owns neither.
 */
#include "textview/PrintLayout.h"

#include "common/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// An unknown character is measured through m_fnWidth and kept; without that function its width is
// 0.
int CPrintCharWidths::Width(uint32_t cp) {
    auto it = m_widths.find(cp);
    if (it == m_widths.end())
        it = m_widths.emplace(cp, m_fnWidth ? m_fnWidth(cp) : 0).first;
    return it->second;
}

CPrintLine WrapPrintLine(const char* text, int len, int p, int width, const CPrintWidths& widths,
                         int tabSize, CPrintCharWidths* pUtf8) {
    const int tab = std::max(1, tabSize);
    CPrintLine line;
    std::string& out = line.m_strText;
    int used = 0, i = p, column = 0;
    // A tab prints as several bytes but has one source offset, so this map is needed to turn a cut
    // in the source into a cut in the output.
    std::vector<int> sourceOf; // source offset of each printed byte
    while (i < len && text[i] != '\n' && text[i] != '\0') {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int add = 0, n = 1, step = 1;
        if (c == '\t') {
            // Spaces up to the next tab stop: with a tab of 4 at column 5, 4 - 5 % 4 = 3. Columns
            // count from p, so the stops start afresh on a wrapped line.
            n = tab - column % tab;
            add = n * widths[' '];
        } else if (pUtf8 && c >= 0x80) {
            uint32_t cp = 0;
            step = n = Utf8::CharAt(text, i, len, cp);
            add = pUtf8->Width(cp);
        } else {
            add = widths[c];
        }
        if (used + add > width)
            break;
        if (c == '\t')
            out.append(size_t(n), ' ');
        else
            out.append(text + i, size_t(step));
        column += c == '\t' ? n : 1;
        // For a tab, n is its number of spaces; for a UTF-8 sequence, its number of bytes. All n
        // entries hold the offset where the character starts.
        sourceOf.insert(sourceOf.end(), size_t(n), i);
        used += add;
        i += step;
    }
    const bool ended = i >= len || text[i] == '\n' || text[i] == '\0';
    if (ended) {
        // The line feed is consumed but not printed, so an empty line gives an empty string and
        // consumes 1.
        line.m_nConsumed = i - p + (i < len && text[i] == '\n' ? 1 : 0);
        return line;
    }
    // Too long: back to the last white space taken, if any.
    int ws = i - 1;
    while (ws > p && !IsBlank(text[ws]))
        --ws;
    // A blank at p itself counts only when more than one byte was taken; a lone one is handled
    // below as text that fits.
    if (ws > p || (ws == p && IsBlank(text[p]) && i > p + 1)) {
        // With "ab cd", 10 units a character and a width of 40, "ab c" is taken. The blank is at
        // offset 2, so "ab" is printed, 3 bytes are consumed and the next line starts at "cd".
        const auto cut = std::find(sourceOf.begin(), sourceOf.end(), ws) - sourceOf.begin();
        out.resize(size_t(cut));
        int next = ws;
        while (next < len && IsBlank(text[next]))
            ++next;
        line.m_nConsumed = next - p;
        return line;
    }
    // One long word: what fits, at least one character so that the page always moves on.
    if (i == p) {
        // Not even the first character fits. It is printed all the same, and a UTF-8 sequence is
        // taken whole.
        const int step = pUtf8 ? Utf8::NextEnd(text, p, len) - p : 1;
        if (text[p] == '\t')
            out.assign(1, ' ');
        else
            out.assign(text + p, size_t(step));
        line.m_nConsumed = step;
    } else {
        line.m_nConsumed = i - p;
    }
    return line;
}

CPageTable::CPageTable(const char* text, int len, int linesPerPage, int width,
                       const CPrintWidths& widths, int tabSize, CPrintCharWidths* pUtf8)
    : m_pText(text), m_nLen(len), m_nLines(std::max(1, linesPerPage)), m_nWidth(width),
      m_nTab(tabSize), m_widths(widths), m_pUtf8(pUtf8) {}

// Goes on from the last start known, one page of wrapped lines at a time, until page k is found or
// the text ends. With 2 lines a page, "a\nb\nc" gives the starts 0 and 4, and index 2 gives -1.
int CPageTable::PageStart(int k) {
    while (int(m_starts.size()) <= k && !m_bComplete) {
        int p = m_starts.back();
        for (int n = 0; n < m_nLines && p < m_nLen; ++n)
            p += WrapPrintLine(m_pText, m_nLen, p, m_nWidth, m_widths, m_nTab, m_pUtf8).m_nConsumed;
        // A page that ends just at the end of the text adds no start, so no empty page follows it.
        if (p >= m_nLen)
            m_bComplete = true;
        else
            m_starts.push_back(p);
    }
    return k < int(m_starts.size()) ? m_starts[size_t(k)] : -1;
}

int CPageTable::PageCount() {
    // Each turn asks for one page more than is known, until the end has been reached.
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
        // The same arguments as in PageStart, so the lines break where the table counted them.
        CPrintLine line = WrapPrintLine(m_pText, m_nLen, p, m_nWidth, m_widths, m_nTab, m_pUtf8);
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
        // A "$" at the end or before an unknown letter is printed as it is, and the next character
        // is read anew: "$$N" on page 3 gives "$3".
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
            // Only removes the code: left is the default, and "$L" does not undo a "$C" or "$R".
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
    // The clamps keep the table indexes in range; day and year are printed as given.
    std::snprintf(buf, sizeof buf, "%s, %s %02d, %d", days[std::clamp(weekday, 0, 6)],
                  months[std::clamp(month, 1, 12) - 1], day, year);
    return buf;
}
