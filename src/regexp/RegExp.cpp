/*
 * Compiles a pattern into a flat item list and matches it at a given offset. Compile parses,
 * checks that groups balance and has Prepare build the tables; Match then lets Walk step through
 * the items with one offset and one success flag. A failed test does not end the walk at once: the
 * next item decides, so a repeat or an alternative can still rescue it. Walk keeps its counters in
 * the items and members, so one object can run only one match at a time.
 */
#include "regexp/RegExp.h"

#include "common/CharClass.h"
#include "regexp/RegParser.h"

#include <cstring>

bool CRegExp::Compile(std::string_view strPattern, const CRegReporter& fnReport) {
    // The pattern ends at its first NUL; without one, find returns npos and substr keeps it whole.
    strPattern = strPattern.substr(0, strPattern.find('\0'));
    m_bCompiled = false;
    m_bMatchError = false;
    m_error = {};
    m_items.clear();
    m_sources.clear();
    m_strPattern = std::string(strPattern);
    m_pPlan.reset();
    CRegParser parser(m_strPattern);
    if (!parser.Parse(m_items, m_sources, m_error) || !CheckGroups()) {
        ReportRegError(fnReport, m_error);
        m_items.clear();
        return false;
    }
    Prepare();
    m_bCompiled = true;
    return true;
}

bool CRegExp::CheckGroups() {
    int nDepth = 0;
    for (const CRegItem& item : m_items) {
        nDepth += item.nType == REG_OPEN ? 1 : item.nType == REG_CLOSE ? -1 : 0;
        // Stopping at -1 makes a close that comes before its open an error, even if a later open
        // would bring the sum back to 0.
        if (nDepth < 0)
            break;
    }
    if (nDepth == 0)
        return true;
    m_error.strWhere = RegMsg::kGroupsWhere;
    m_error.strMessage = RegMsg::kGroups;
    return false;
}

// Derived tables the matcher and the search plans use.
void CRegExp::Prepare() {
    const int n = static_cast<int>(m_items.size());
    m_partners.assign(n, -1);
    // No offset is negative, so -1 never equals nCur and the first pass of a repeat is not taken
    // for an empty one.
    m_passCur.assign(n, -1);
    std::vector<int> opens;
    m_bOrTrap = false;
    m_bAllStrings = n > 0;
    m_strLiteral.clear();
    for (int i = 0; i < n; ++i) {
        const CRegItem& item = m_items[i];
        if (item.nType == REG_OPEN)
            opens.push_back(i);
        if (item.nType == REG_CLOSE) {
            // opens cannot be empty here, because CheckGroups has already refused a close without
            // an earlier open.
            m_partners[i] = opens.back();
            opens.pop_back();
        }
        if (item.nType == REG_OR && (i + 1 >= n || !m_items[i + 1].IsTest()))
            m_bOrTrap = true;
        if (item.nType == REG_STRING)
            m_strLiteral += reinterpret_cast<const char*>(item.data);
        else
            m_bAllStrings = false;
    }
}

int CRegExp::Match(const char* pszText, int nStart) {
    return Match(std::string_view(pszText), nStart);
}

int CRegExp::Match(std::string_view text, int nStart) {
    m_bMatchError = false;
    const int nLen = static_cast<int>(text.size());
    if (!m_bCompiled || nStart < 0 || nStart > nLen)
        return -1;
    return Walk(text.data(), nLen, nStart, 0, nStart);
}

// One match attempt from item nItem at offset nCur, as if the items before it had just
// succeeded there; the match is reported as starting at nStart.
int CRegExp::Walk(const char* s, int nLen, int nStart, int nItem, int nCur) {
    // Counts left by the previous attempt would distort the limits of repeats and keep groups from
    // being captured.
    for (CRegItem& item : m_items)
        item.nVisits = 0;
    std::fill(m_passCur.begin(), m_passCur.end(), -1);
    m_captures.clear();
    const int n = static_cast<int>(m_items.size());
    bool bOk = true;
    while (nItem < n) {
        CRegItem& item = m_items[nItem];
        switch (item.nType) {
        // The repeated item stands before its repeat and has been tested once on arrival, so
        // nVisits counts the successes before that test. With nMax 3 the repeat steps back at 0
        // and 1 visits and moves on at 2, after three successes. On a failure nVisits is the exact
        // number of successes, to be held against nMin.
        case REG_REPEAT:
            if (!bOk) {
                if (item.nVisits < item.nMin)
                    return -1;
                bOk = true;
                ++nItem;
            } else if ((item.nMax == REG_NO_MAX || item.nVisits + 1 < item.nMax) &&
                       m_passCur[nItem] != nCur) {
                // A pass that consumed nothing would repeat itself until the maximum (or for
                // ever), so the repeat moves on once it sees one.
                ++item.nVisits;
                m_passCur[nItem] = nCur;
                nItem = StepBack(nItem);
            } else {
                ++nItem;
            }
            break;
        case REG_STRING:
        case REG_SET:
            if (!bOk)
                return -1;
            // A failure is only noted here; the following item turns it into -1, or a repeat or an
            // or takes it up.
            bOk = Test(item, s, nLen, nCur);
            ++nItem;
            break;
        case REG_OR:
            if (bOk) {
                // The first alternative matched, so the item after the or is skipped. For an or at
                // the end this leaves nItem at n + 1, which also ends the loop.
                nItem += 2;
                break;
            }
            if (nItem + 1 >= n || !m_items[nItem + 1].IsTest()) {
                ReportOr(nItem);
                return -1;
            }
            bOk = Test(m_items[nItem + 1], s, nLen, nCur);
            nItem += 2;
            break;
        case REG_OPEN:
            if (!bOk)
                return -1;
            // Only the first pass through a repeated group records a capture. StepBack resets the
            // counts of repeats, not of groups, so later passes leave it alone.
            if (item.nVisits == 0) {
                item.nVisits = 1;
                m_captures.push_back({nCur, nCur});
            }
            ++nItem;
            break;
        // A failure passes through a close untouched, so that a repeat or an or behind the group
        // can deal with it.
        case REG_CLOSE:
            if (item.nVisits == 0) {
                item.nVisits = 1;
                for (CRegCapture& capture : m_captures)
                    if (capture.nStart == capture.nEnd) {
                        capture.nEnd = nCur;
                        break;
                    }
            }
            ++nItem;
            break;
        case REG_EOL:
            if (!bOk)
                return -1;
            // The newline is consumed and counts towards the match length; at the end of the text
            // the item succeeds without consuming anything.
            if (nCur < nLen)
                bOk = s[nCur++] == '\n';
            ++nItem;
            break;
        case REG_BOL:
            bOk = nCur == 0 || s[nCur - 1] == '\n';
            ++nItem;
            break;
        default:
            ++nItem;
            break;
        }
    }
    m_nItem = nItem;
    m_nCur = nCur;
    if (!bOk)
        return -1;
    // Reached on success only, so a failed attempt leaves the previous m_results in place, though
    // m_captures has been cleared.
    StoreResults(s, nStart, nCur);
    return nCur - nStart;
}

// Where a repeat goes to test its item again: the item before it, or the open group of the
// group before it, whose inner repeats start counting afresh.
int CRegExp::StepBack(int nRepeat) {
    // A repeat with nothing before it returns to itself; Walk then finds m_passCur equal to nCur
    // and moves on.
    if (nRepeat == 0)
        return 0;
    const int nPrev = nRepeat - 1;
    if (m_items[nPrev].nType != REG_CLOSE)
        return nPrev;
    const int nOpen = m_partners[nPrev];
    for (int i = nOpen + 1; i < nPrev; ++i)
        if (m_items[i].nType == REG_REPEAT) {
            m_items[i].nVisits = 0;
            m_passCur[i] = -1;
        }
    return nOpen;
}

bool CRegExp::Test(const CRegItem& item, const char* s, int nLen, int& nCur) const {
    if (item.nType == REG_SET) {
        // For a set, data is a table indexed by byte value; the cast keeps bytes from 0x80 up from
        // becoming negative indexes.
        if (nCur >= nLen || !item.data[static_cast<unsigned char>(s[nCur])])
            return false;
        ++nCur;
        return true;
    }
    int i = 0;
    for (; item.data[i] != 0; ++i) {
        if (nCur + i >= nLen)
            return false;
        const unsigned char c = static_cast<unsigned char>(s[nCur + i]);
        if (m_bMatchCase ? c != item.data[i] : CharClass::Fold(c) != CharClass::Fold(item.data[i]))
            return false;
    }
    // nCur moves only after the whole string has matched, so an alternative after a failed string
    // is tried at the same offset.
    nCur += i;
    return true;
}

void CRegExp::ReportOr(int nOr) {
    m_bMatchError = true;
    // The message quotes the pattern from the or onwards, by way of its token offset.
    m_error.strWhere = m_strPattern.substr(m_sources[nOr]);
    m_error.strMessage = RegMsg::kCannotUnderstand;
}

void CRegExp::StoreResults(const char* s, int nStart, int nEnd) {
    m_results.resize(m_captures.size() + 1);
    m_results[0].assign(s + nStart, nEnd - nStart);
    for (size_t i = 0; i < m_captures.size(); ++i) {
        const CRegCapture& capture = m_captures[i];
        // A negative length would convert to a huge size_t in assign, so it is cut to 0.
        m_results[i + 1].assign(s + capture.nStart, std::max(0, capture.nEnd - capture.nStart));
    }
}

// One pass over the template: a backslash and a digit d stand for result d when there is one;
// the results go in as they are, so a tag inside captured text is data, not another tag.
std::string CRegExp::ExpandReplacement(std::string_view strTemplate) const {
    std::string strOut;
    strOut.reserve(strTemplate.size());
    for (size_t i = 0; i < strTemplate.size(); ++i) {
        const char c = strTemplate[i];
        // Only one digit belongs to a tag: "\12" gives result 1 followed by "2". A tag without a
        // result is copied unchanged, and a backslash does not escape another one.
        if (c == '\\' && i + 1 < strTemplate.size() &&
            CharClass::IsDigit(static_cast<unsigned char>(strTemplate[i + 1]))) {
            const size_t d = size_t(strTemplate[i + 1] - '0');
            if (d < m_results.size()) {
                strOut += m_results[d];
                ++i;
                continue;
            }
        }
        strOut += c;
    }
    return strOut;
}
