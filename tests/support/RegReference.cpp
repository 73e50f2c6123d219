/*
 * Matches a compiled pattern by walking its items with a cursor in the text and a flag telling
 * whether the last test held. A failed test does not end the match at once, because the next item
 * decides: a repeat accepts it after enough passes, an OR tries its alternative, and a string or
 * set gives up. RefSearch runs this walk from one start position after another.
 */
#include "RegReference.h"

namespace {

struct CRefWalk {
    std::vector<CRegItem> items;
    bool bMatchCase;
    std::string_view text;
    int nCur = 0;

    // Past the end reads as 0, so a NUL byte inside the text counts as its end too.
    int At(int p) const { return p < static_cast<int>(text.size()) ? (unsigned char)text[p] : 0; }
    static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

    bool Test(const CRegItem& it) {
        if (it.nType == REG_SET) {
            const int c = At(nCur);
            if (c == 0 || !it.data[c])
                return false;
            ++nCur;
            return true;
        }
        int i = 0;
        for (; it.data[i]; ++i) {
            const int c = At(nCur + i);
            if (c == 0 || (bMatchCase ? c != it.data[i] : Lower(c) != Lower(it.data[i])))
                return false;
        }
        nCur += i;
        return true;
    }

    // Finds where another pass starts: the item before the repeat, or the opening of its group.
    // Repeats inside the group are cleared so that they count afresh. For open, string, close,
    // repeat, BackFrom(3) walks from 2 down to 0.
    int BackFrom(int nRepeat) {
        if (nRepeat == 0)
            return 0;
        int k = nRepeat - 1;
        if (items[k].nType != REG_CLOSE)
            return k;
        for (int nDepth = 0;; --k) {
            if (items[k].nType == REG_CLOSE)
                ++nDepth;
            else if (items[k].nType == REG_OPEN && --nDepth == 0)
                return k;
            else if (items[k].nType == REG_REPEAT)
                items[k].nVisits = 0;
        }
    }
};

} // namespace

int RefMatch(const std::vector<CRegItem>& compiled, bool bMatchCase, std::string_view text,
             int nStart, std::vector<CRegCapture>& captures, long nMaxSteps) {
    CRefWalk w{compiled, bMatchCase, text, nStart};
    for (CRegItem& it : w.items)
        it.nVisits = 0;
    captures.clear();
    const int n = static_cast<int>(w.items.size());
    int i = 0;
    bool ok = true;
    for (long nSteps = 0; i < n; ++nSteps) {
        // An unlimited repeat over items that consume nothing would otherwise loop forever.
        if (nSteps > nMaxSteps)
            return REF_GAVE_UP;
        CRegItem& it = w.items[i];
        switch (it.nType) {
        case REG_REPEAT:
            if (ok) {
                // nVisits counts the passes before the current one. With nMax 3 it goes 0, 1, 2,
                // and the third pass moves on because 2 + 1 is not below 3.
                if (it.nMax == REG_NO_MAX || it.nVisits + 1 < it.nMax) {
                    ++it.nVisits;
                    i = w.BackFrom(i);
                } else {
                    ++i;
                }
            } else {
                if (it.nVisits < it.nMin)
                    return REF_FAIL;
                ok = true;
                ++i;
            }
            break;
        case REG_STRING:
        case REG_SET:
            if (!ok)
                return REF_FAIL;
            ok = w.Test(it);
            ++i;
            break;
        case REG_OR:
            if (ok) {
                i += 2;
            } else {
                ++i;
                if (i >= n || (w.items[i].nType != REG_STRING && w.items[i].nType != REG_SET))
                    return REF_OR_REPORT;
                ok = w.Test(w.items[i]);
                ++i;
            }
            break;
        case REG_OPEN:
            if (!ok)
                return REF_FAIL;
            // nVisits is a once-only flag here, so a repeated group adds a single capture.
            if (it.nVisits == 0) {
                it.nVisits = 1;
                captures.push_back({w.nCur, w.nCur});
            }
            ++i;
            break;
        case REG_CLOSE:
            if (it.nVisits == 0) {
                it.nVisits = 1;
                for (CRegCapture& c : captures)
                    if (c.nStart == c.nEnd) {
                        c.nEnd = w.nCur;
                        break;
                    }
            }
            ++i;
            break;
        case REG_EOL:
            if (!ok)
                return REF_FAIL;
            ok = w.At(w.nCur) == '\n' || w.At(w.nCur) == 0;
            // A newline is consumed and counts in the match length; at the end of the text nothing
            // is.
            if (w.At(w.nCur) != 0)
                ++w.nCur;
            ++i;
            break;
        case REG_BOL:
            ok = w.nCur == 0 || w.At(w.nCur - 1) == '\n';
            ++i;
            break;
        }
    }
    return ok ? w.nCur - nStart : REF_FAIL;
}

int RefSearch(const std::vector<CRegItem>& compiled, bool bMatchCase, std::string_view text,
              int nPos, bool bForward, int& nLength, std::vector<CRegCapture>& captures) {
    for (; nPos >= 0 && nPos < static_cast<int>(text.size()); nPos += bForward ? 1 : -1) {
        const int r = RefMatch(compiled, bMatchCase, text, nPos, captures);
        if (r >= 0) {
            nLength = r;
            return nPos;
        }
        // Only a plain failure moves on to the next start; the other codes end the search.
        if (r != REF_FAIL)
            return r;
    }
    return REF_FAIL;
}
