/*
 * Computes caret targets, word bounds and bracket matches by scanning the text directly, with no
 * state between calls. Character steps go through NextChar and PrevChar, which move a byte or, in
 * UTF-8, a sequence, while the word functions classify single bytes with IsWordAt. Lines end at a
 * line feed, and functions that take lineStart trust the caller to pass a real line start.
 */
#include "textview/TextMoves.h"

#include "common/CharClass.h"

#include <algorithm>

namespace TextMoves {

namespace {
bool IsWordAt(const char* text, int p) {
    return CharClass::IsWord(static_cast<unsigned char>(text[p]));
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

int LineEndOf(const char* text, int len, int pos) {
    while (pos < len && text[pos] != '\n')
        ++pos;
    return pos;
}

int FirstNonBlank(const char* text, int len, int lineStart) {
    int p = lineStart;
    while (p < len && IsBlank(text[p]))
        ++p;
    return p;
}

// For a line at 10 with four leading blanks, a caret at 20 goes to 14, from 14 to 10, and from 10
// back to 14.
int HomeTarget(const char* text, int len, int lineStart, int caret) {
    int p = FirstNonBlank(text, len, lineStart);
    return p == caret ? lineStart : p;
}

int NextChar(const char* text, int len, int pos, ETextEncoding e) {
    if (pos >= len)
        return len;
    if (e != ETextEncoding::Utf8)
        return pos + 1;
    return Utf8::NextEnd(text, pos, len);
}

int PrevChar(const char* text, int pos, ETextEncoding e) {
    if (pos <= 0)
        return 0;
    if (e != ETextEncoding::Utf8)
        return pos - 1;
    // A UTF-8 sequence has at most four bytes, so the search for its start need not look back
    // further.
    return Utf8::PrevStart(text, std::max(0, pos - 4), pos);
}

int CharColumn(const char* text, int lineStart, int pos, ETextEncoding e) {
    if (e != ETextEncoding::Utf8)
        return pos - lineStart;
    int n = 0;
    for (int p = lineStart; p < pos; p = Utf8::NextEnd(text, p, pos))
        ++n;
    return n;
}

// In "foo, bar" the caret goes from 8 to 5, then singly to 4 and 3 over the space and comma, then
// to 0.
int WordLeft(const char* text, int caret, ETextEncoding e) {
    if (caret <= 0)
        return 0;
    if (!IsWordAt(text, caret - 1))
        return PrevChar(text, caret, e);
    int p = caret - 1;
    while (p > 0 && IsWordAt(text, p - 1))
        --p;
    return p;
}

int WordRight(const char* text, int len, int caret, ETextEncoding e) {
    if (caret >= len)
        return len;
    if (!IsWordAt(text, caret))
        return NextChar(text, len, caret, e);
    int p = caret;
    while (p < len && IsWordAt(text, p))
        ++p;
    return p;
}

void WordAt(const char* text, int len, int pos, int& lo, int& hi, ETextEncoding e) {
    // This is the result for a non-word character, and at the end of the text the range is empty.
    lo = pos;
    hi = NextChar(text, len, pos, e);
    if (pos >= len || !IsWordAt(text, pos))
        return;
    while (lo > 0 && IsWordAt(text, lo - 1))
        --lo;
    while (hi < len && IsWordAt(text, hi))
        ++hi;
}

std::string_view IndentOf(const char* text, int len, int lineStart) {
    int p = FirstNonBlank(text, len, lineStart);
    return std::string_view(text + lineStart, size_t(p - lineStart));
}

int MatchBrace(const char* text, int len, int caret) {
    static constexpr std::string_view kPairs = "{}()[]";
    if (len <= 0)
        return -1;
    // A caret at the end of the text looks at the last byte, so the read stays inside the buffer.
    // A bracket at the caret wins over one before it.
    int at = std::min(caret, len - 1);
    size_t k = kPairs.find(text[at]);
    if (k == std::string_view::npos && caret > 0) {
        at = caret - 1;
        k = kPairs.find(text[at]);
    }
    if (k == std::string_view::npos)
        return -1;
    const char self = kPairs[k];
    // Openers sit at even indexes with their closers next to them, so flipping the low bit gives
    // the partner. For '(' k is 2, the partner is at 3 and the scan runs forward; for ')' it runs
    // back. Only this kind of bracket changes the depth.
    const char partner = kPairs[k ^ 1];
    const int step = (k % 2 == 0) ? 1 : -1;
    int depth = 1;
    for (int p = at + step; p >= 0 && p < len; p += step) {
        if (text[p] == self)
            ++depth;
        else if (text[p] == partner && --depth == 0)
            return p;
    }
    return -1;
}

std::string VirtualFiller(int targetX, int endX, int tabWidth, int cellWidth) {
    if (tabWidth <= 0 || cellWidth <= 0 || targetX <= endX)
        return {};
    // Counts the tab stops crossed. With tabs of 32 and cells of 8, going from 40 to 80 crosses
    // one stop, at 64, and the remaining 16 become two spaces. A remainder smaller than a cell is
    // dropped.
    int tabs = targetX / tabWidth - endX / tabWidth;
    int from = tabs > 0 ? targetX / tabWidth * tabWidth : endX;
    int spaces = (targetX - from) / cellWidth;
    return std::string(size_t(std::max(tabs, 0)), '\t') +
           std::string(size_t(std::max(spaces, 0)), ' ');
}

int NameAtPos(const char* text, int len, int pos, const std::vector<std::string>& names) {
    // The order of names decides, not the distance from pos: an earlier name wins even if a later
    // one also matches.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const int n = int(name.size());
        if (n == 0)
            continue;
        // Occurrences start in [pos - n, pos).
        for (int s = std::max(0, pos - n); s < pos && s + n <= len; ++s) {
            bool same = std::equal(name.begin(), name.end(), text + s, [](char a, char b) {
                return CharClass::Fold(static_cast<unsigned char>(a)) ==
                       CharClass::Fold(static_cast<unsigned char>(b));
            });
            if (same && (s + n >= len || !IsWordAt(text, s + n)))
                return int(i);
        }
    }
    return -1;
}

} // namespace TextMoves
