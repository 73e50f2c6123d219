/*
 * Works out the format commands on plain text, without a document or a view. Tabs, indents and
 * trims come back as pieces, each saying how many bytes go at an offset and which character is put
 * there how often. The offsets are those of the text as it was, in rising order, so that
 * ApplyPieces can build the new text in one pass. Case mapping, sorting and the cleaning of file
 * text return whole strings instead.
 */
#include "textview/TextFormat.h"

#include "common/Ansi.h"
#include "framework/Unescape.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace TextFormat {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Where the column walk of Tabify and Untabify begins for a selection starting at lo.
int WalkStart(std::string_view text, int lo) {
    // With lo on a line end the walk begins on the next line, where the column is 0 again.
    if (lo < int(text.size()) && text[size_t(lo)] == '\n')
        return lo + 1;
    // A tab's width depends on its column, so the walk must count from the line's start even
    // though nothing before lo is changed.
    while (lo > 0 && text[size_t(lo - 1)] != '\n')
        --lo;
    return lo;
}

bool SpacesAt(std::string_view text, int pos, int n, int end) {
    if (pos + n > end)
        return false;
    for (int i = 0; i < n; ++i)
        if (text[size_t(pos + i)] != ' ')
            return false;
    return true;
}

// The bytes of the character at pos that is not a tab or line end, and with cols the columns
// it takes in a fixed-pitch view: one per byte in the code page, one per UTF-8 character (two
// when it is wide).
int CharBytes(std::string_view text, int pos, ETextEncoding e, int& cols) {
    cols = 1;
    if (e != ETextEncoding::Utf8 || static_cast<unsigned char>(text[size_t(pos)]) < 0x80)
        return 1;
    uint32_t cp = 0;
    const int n = Utf8::CharAt(text.data(), pos, int(text.size()), cp);
    cols = Utf8::Cells(cp);
    return n;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// A size of zero or less becomes 4, so the column arithmetic never divides by zero.
int UsableTabSize(int nTabSize) {
    return nTabSize >= 1 ? nTabSize : 4;
}

std::vector<CTextPiece> Tabify(std::string_view text, int lo, int hi, int nTabSize,
                               ETextEncoding e) {
    const int ts = UsableTabSize(nTabSize);
    hi = std::min(hi, int(text.size()));
    std::vector<CTextPiece> out;
    int col = 0;
    for (int pos = WalkStart(text, lo); pos < hi;) {
        const char c = text[size_t(pos)];
        if (c == ' ') {
            // d is the distance to the next tab stop. With tab size 4 and column 2, two spaces
            // become one tab and the column goes to 4. A lone space just before a stop (d is 1)
            // stays a space, and the d spaces must all lie within [lo, hi).
            const int d = ts - col % ts;
            if (d > 1 && pos >= lo && SpacesAt(text, pos, d, hi)) {
                out.push_back({pos, d, '\t', 1});
                col += d;
                pos += d;
                continue;
            }
            ++col;
        } else if (c == '\t') {
            col += ts - col % ts;
        } else if (c == '\n') {
            col = 0;
        } else {
            int cols = 1;
            pos += CharBytes(text, pos, e, cols);
            col += cols;
            continue;
        }
        ++pos;
    }
    return out;
}

std::vector<CTextPiece> Untabify(std::string_view text, int lo, int hi, int nTabSize,
                                 ETextEncoding e) {
    const int ts = UsableTabSize(nTabSize);
    hi = std::min(hi, int(text.size()));
    std::vector<CTextPiece> out;
    int col = 0;
    for (int pos = WalkStart(text, lo); pos < hi;) {
        const char c = text[size_t(pos)];
        int n = 1;
        if (c == '\t') {
            const int d = ts - col % ts;
            // Tabs before lo only move the column. With tab size 4, a tab at column 5 becomes
            // three spaces and the walk goes on at column 8.
            if (pos >= lo)
                out.push_back({pos, 1, ' ', d});
            col += d;
        } else if (c == '\n') {
            col = 0;
        } else {
            int cols = 1;
            n = CharBytes(text, pos, e, cols);
            col += cols;
        }
        pos += n;
    }
    return out;
}

std::vector<CTextPiece> TrimLeft(std::string_view text, int lo, int hi) {
    const int len = int(text.size());
    std::vector<CTextPiece> out;
    // A line starting exactly at hi is left alone.
    for (int p = lo; p < std::min(hi, len); ++p) {
        if (p > 0 && text[size_t(p - 1)] != '\n')
            continue;
        int e = p;
        // Runs to the end of the text rather than to hi, so an indent that begins in the selection
        // goes as a whole.
        while (e < len && IsBlank(text[size_t(e)]))
            ++e;
        if (e > p)
            out.push_back({p, e - p, 0, 0});
        // The loop's own step then lands on e. Without blanks e - 1 lies before p, and the max
        // keeps the loop from going back.
        p = std::max(p, e - 1);
    }
    return out;
}

std::vector<CTextPiece> TrimRight(std::string_view text, int lo, int hi) {
    const int len = int(text.size());
    std::vector<CTextPiece> out;
    // Trailing blanks may begin before lo, so the first line's real start bounds the backward
    // scan.
    int lineStart = lo;
    while (lineStart > 0 && text[size_t(lineStart - 1)] != '\n')
        --lineStart;
    // hi itself is tested too: a line end there, or the end of the text, closes a line whose
    // blanks go.
    for (int e = lo; e <= std::min(hi, len); ++e) {
        if (e < len && text[size_t(e)] != '\n')
            continue;
        int b = e;
        while (b > lineStart && IsBlank(text[size_t(b - 1)]))
            --b;
        if (b < e)
            out.push_back({b, e - b, 0, 0});
        lineStart = e + 1;
    }
    return out;
}

std::vector<CTextPiece> IndentLines(const std::vector<int>& lineStarts) {
    std::vector<CTextPiece> out;
    out.reserve(lineStarts.size());
    // A pure insertion: nothing is removed. The starts need no shifting for the tabs already put
    // in, as they refer to the old text.
    for (int p : lineStarts)
        out.push_back({p, 0, '\t', 1});
    return out;
}

std::vector<CTextPiece> UnindentLines(std::string_view text, const std::vector<int>& lineStarts) {
    std::vector<CTextPiece> out;
    // A line start can equal the text's size, after a final line end, hence the bound before the
    // read.
    for (int p : lineStarts)
        if (p < int(text.size()) && text[size_t(p)] == '\t')
            out.push_back({p, 1, 0, 0});
    return out;
}

// The pieces must be in rising order, must not overlap and must lie within [from, to], because
// each gap is copied from the end of the piece before. A tab at 1 turned into three spaces makes
// "a\tb" into "a   b".
std::string ApplyPieces(std::string_view text, int from, int to,
                        const std::vector<CTextPiece>& pieces) {
    const long growth = std::accumulate(pieces.begin(), pieces.end(), 0L,
                                        [](long n, const CTextPiece& p) { return n + p.Growth(); });
    std::string out;
    out.reserve(size_t(long(to - from) + growth));
    int pos = from;
    for (const CTextPiece& p : pieces) {
        out.append(text.substr(size_t(pos), size_t(p.nPos - pos)));
        out.append(size_t(p.nCount), p.ch);
        pos = p.nPos + p.nRemoved;
    }
    out.append(text.substr(size_t(pos), size_t(to - pos)));
    return out;
}

namespace {
// Letters from..from+25 moved to the other case; nothing else changes.
std::string AsciiCase(std::string_view text, char from) {
    std::string out(text);
    for (char& c : out)
        if (c >= from && c <= from + 25)
            c = char(c ^ 0x20);
    return out;
}
} // namespace

// In UTF-8 only the ASCII letters change, so multi-byte characters and the byte length stay as
// they are.
std::string MakeUpper(std::string_view text, ETextEncoding e) {
    return e == ETextEncoding::Utf8 ? AsciiCase(text, 'a') : AnsiUpper(std::string(text));
}

std::string MakeLower(std::string_view text, ETextEncoding e) {
    return e == ETextEncoding::Utf8 ? AsciiCase(text, 'A') : AnsiLower(std::string(text));
}

std::string SortItems(std::string_view text, const CSortOptions& options, ETextEncoding e) {
    const std::string sep = Unescape(options.strSeparator);
    if (sep.empty())
        return std::string(text);
    std::vector<std::string_view> items;
    size_t start = 0;
    for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
        items.push_back(Trimmed(text.substr(start, at - start)));
        start = at + sep.size();
    }
    // Text that ends in a separator gives no empty last item, while two separators in a row do
    // give an empty one.
    if (start < text.size())
        items.push_back(Trimmed(text.substr(start)));

    // Filled completely before any view of a key is taken, since growth of the vector could move
    // the strings. The items keep their own spelling for the output.
    std::vector<std::string> keys;
    if (!options.bCaseSensitive)
        for (std::string_view item : items)
            keys.push_back(MakeLower(item, e));
    auto key = [&](size_t i) -> std::string_view {
        return options.bCaseSensitive ? items[i] : std::string_view(keys[i]);
    };
    // Equal items go in the reverse of the text's order (each new item went before the first
    // one not less than it). The first eight bytes, big-endian, decide most comparisons
    // without touching the items.
    struct CEntry {
        uint64_t nPrefix;
        size_t nIndex;
    };
    std::vector<CEntry> entries(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        uint64_t prefix = 0;
        const std::string_view k = key(i);
        // Short keys are padded with zero bytes, so a key and the same key followed by a zero byte
        // tie here and are settled by the full comparison.
        for (size_t b = 0; b < 8; ++b)
            prefix = (prefix << 8) | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
        entries[i] = {prefix, i};
    }
    std::sort(entries.begin(), entries.end(), [&](const CEntry& a, const CEntry& b) {
        if (a.nPrefix != b.nPrefix)
            return a.nPrefix < b.nPrefix;
        const int c = key(a.nIndex).compare(key(b.nIndex)); // compares as unsigned char
        // The index makes the order total, so the result doesn't depend on std::sort, which is not
        // stable.
        return c != 0 ? c < 0 : a.nIndex > b.nIndex;
    });
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].nIndex;
    if (options.bRemoveDuplicates) {
        // Of a run of equal items the last in the sorted order came first in the text.
        std::vector<size_t> kept;
        // Equality is that of the keys: "b", "A", "a" without case sort as "a", "A", "b", and "A"
        // is kept. This has to come before the reversal, which would put the first of the text at
        // the front of its run.
        for (size_t k = 0; k < order.size(); ++k)
            if (k + 1 == order.size() || key(order[k]) != key(order[k + 1]))
                kept.push_back(order[k]);
        order.swap(kept);
    }
    if (!options.bAscending)
        std::reverse(order.begin(), order.end());

    // Every item, the last included, is followed by this: "b,a" sorted on a comma gives
    // "a,\nb,\n".
    const std::string outSep = sep.find('\n') == std::string::npos ? sep + "\n" : sep;
    std::string out;
    for (size_t i : order) {
        out.append(items[i]);
        out.append(outSep);
    }
    return out;
}

bool FileTextForInsert(std::string_view bytes, std::string& out) {
    out.clear();
    // A zero byte refuses the whole input, and out is left empty.
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    out.reserve(bytes.size() + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Both CR LF and a lone CR become one '\n'. With the line end added below, "a\r\nb" gives
        // "a\nb\n", while empty input stays empty and still succeeds.
        if (c == '\r') {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return true;
}

} // namespace TextFormat
