/*
 * Searches a text for a literal string by scanning for one byte of it, the anchor, and comparing
 * the whole string only where that byte turns up. FindText unpacks the option bits and calls
 * FindPlain, which picks the anchor through CPlainSearch, walks its occurrences in the search
 * direction and returns the first start that At accepts.
 */
#include "regexp/FindText.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"
#include "regexp/RegExp.h"

#include <algorithm>
#include <cstring>

namespace {

// Rough share of a byte in program text and prose, per mille: the search scans for the
// rarest byte of what it looks for.
int Commonness(unsigned char c) {
    static const int kLetters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                     67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
    if (c >= 'a' && c <= 'z')
        return kLetters[c - 'a'];
    if (c >= 'A' && c <= 'Z')
        return kLetters[c - 'A'] / 8 + 1;
    if (c == ' ' || c == '\n' || c == '\t')
        return 1000;
    if (CharClass::IsDigit(c) || c == '_')
        return 20;
    return c < 0x80 ? 15 : 1;
}

// Borrows both the text and the string sought, so it must not outlive them. FindPlain fills it by
// position, which ties it to the field order.
struct CPlainSearch {
    const char* s;
    int nLen;
    std::string_view what;
    bool bMatchCase;
    bool bWholeWord;

    bool At(int p) const {
        const int n = static_cast<int>(what.size());
        if (p < 0 || p + n > nLen)
            return false;
        if (bMatchCase ? std::memcmp(s + p, what.data(), n) != 0 : !FoldedAt(p))
            return false;
        // The ends of the text count as word boundaries, so s[-1] and s[nLen] are not read.
        return !bWholeWord || ((p == 0 || !CharClass::IsWord(s[p - 1])) &&
                               (p + n >= nLen || !CharClass::IsWord(s[p + n])));
    }

    bool FoldedAt(int p) const {
        for (size_t i = 0; i < what.size(); ++i)
            if (CharClass::Fold(s[p + i]) != CharClass::Fold(what[i]))
                return false;
        return true;
    }

    // Index of the byte with the lowest score, the first one on a tie. For "size" with exact case
    // the scores are 63, 70, 1 and 127, so the anchor is the z at 2.
    int AnchorOffset() const {
        int nBest = 0, nBestScore = 1 << 30;
        for (int i = 0; i < static_cast<int>(what.size()); ++i) {
            const unsigned char c = what[i];
            const unsigned char o = CharClass::OtherCase(c);
            // Ignoring case, the scan stops at both forms of a letter, so both shares count.
            const int nScore = Commonness(c) + (bMatchCase || o == c ? 0 : Commonness(o));
            if (nScore < nBestScore) {
                nBest = i;
                nBestScore = nScore;
            }
        }
        return nBest;
    }
};

} // namespace

int FindPlain(std::string_view text, std::string_view strWhat, int nPos, bool bForward,
              bool bMatchCase, bool bWholeWord) {
    const int nLen = static_cast<int>(text.size());
    const int n = static_cast<int>(strWhat.size());
    if (nPos < 0 || nPos >= nLen)
        return -1;
    const CPlainSearch search{text.data(), nLen, strWhat, bMatchCase, bWholeWord};
    if (n > nLen)
        return -1;
    // An empty string still goes through At, since whole-word search accepts only places with no
    // word character on either side.
    if (n == 0) { // nothing to anchor on
        for (; nPos >= 0 && nPos < nLen; nPos += bForward ? 1 : -1)
            if (search.At(nPos))
                return nPos;
        return -1;
    }
    // Candidates are the places of the anchor byte; each is checked where what would start.
    const int k = search.AnchorOffset();
    const unsigned char a = strWhat[k];
    ByteScan::CByteSet scan;
    scan.Add(a);
    scan.Add(bMatchCase ? a : CharClass::OtherCase(a));
    if (bForward) {
        // The anchor sits at a fixed distance k from the start, so anchors in order give starts in
        // order and the first accepted one is the nearest.
        for (int q = scan.Next(text.data(), nPos + k, nLen); q < nLen;
             q = scan.Next(text.data(), q + 1, nLen))
            if (search.At(q - k))
                return q - k;
    } else {
        // The last start that fits is nLen - n: with nLen 10, n 4, k 2 and nPos 9 the start is
        // capped at 6 and the scan begins at 8.
        const int nFirst = std::min(nPos, nLen - n) + k;
        for (int q = scan.Prev(text.data(), nFirst, k); q >= k;
             q = scan.Prev(text.data(), q - 1, k))
            if (search.At(q - k))
                return q - k;
    }
    return -1;
}

int FindText(std::string_view text, std::string_view strWhat, int nPos, int nOptions) {
    return FindPlain(text, strWhat, nPos, (nOptions & REG_OPT_FORWARD) != 0,
                     (nOptions & REG_OPT_MATCHCASE) != 0, (nOptions & REG_OPT_WHOLEWORD) != 0);
}

int FindText(const char* pszText, std::string_view strWhat, int nPos, int nOptions) {
    return FindText(std::string_view(pszText), strWhat, nPos, nOptions);
}
