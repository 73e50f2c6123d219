// Search: the matcher tried at each start position in turn. Since the matcher never
// backtracks, some positions can be ruled out without an attempt; the plans below skip
// only positions whose attempt is certain to fail the same way.
#include "regexp/RegExp.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"
#include "regexp/FindText.h"

#include <algorithm>
#include <cstring>

struct CRegExp::CPlan {
    enum EKind { EACH, LITERAL, LEADING_RUN } nKind = EACH;
    bool bFilter = false; // an attempt needs its first byte in first[]
    unsigned char first[256] = {};
    bool bRestFilter = false; // leading run: the rest needs its first byte in rest[]
    unsigned char rest[256] = {};
    bool bRestAnchor = false;      // leading run: no byte starts the rest and extends the run
    ByteScan::CByteSet firstScan;  // over first[]
    ByteScan::CByteSet memberScan; // leading run: over the members of its set
    ByteScan::CByteSet restScan;   // leading run: over rest[]
};

// Plans depend on the case setting, which callers may change after compiling.
const CRegExp::CPlan& CRegExp::Plan() {
    if (!m_pPlan || m_bPlanCase != m_bMatchCase) {
        auto pPlan = std::make_shared<CPlan>();
        MakePlan(*pPlan);
        m_pPlan = std::move(pPlan);
        m_bPlanCase = m_bMatchCase;
    }
    return *m_pPlan;
}

// The bytes the test item nItem can start with.
void CRegExp::FirstBytes(int nItem, unsigned char* flags) const {
    const CRegItem& item = m_items[nItem];
    if (item.nType == REG_SET) {
        std::memcpy(flags, item.data, 256);
        return;
    }
    std::memset(flags, 0, 256);
    flags[item.data[0]] = 1;
    if (!m_bMatchCase)
        flags[CharClass::OtherCase(item.data[0])] = 1;
}

// Whether the attempt fails when test item nItem fails on its first try.
bool CRegExp::FailureEnds(int nItem) const {
    if (nItem + 1 >= static_cast<int>(m_items.size()))
        return true;
    const CRegItem& next = m_items[nItem + 1];
    switch (next.nType) {
    case REG_STRING:
    case REG_SET:
    case REG_OPEN:
    case REG_EOL:
        return true;
    case REG_REPEAT:
        return next.nMin > 0;
    default:
        return false; // an or, a start of line or a close group may carry on
    }
}

void CRegExp::MakePlan(CPlan& plan) const {
    const int n = static_cast<int>(m_items.size());
    if (m_bOrTrap || n == 0)
        return; // every attempt is made, so the or's report comes where it should
    if (m_bAllStrings) {
        plan.nKind = CPlan::LITERAL;
        return;
    }
    const CRegItem& first = m_items[0];
    if (n >= 2 && first.nType == REG_SET && m_items[1].nType == REG_REPEAT &&
        (n == 2 || m_items[2].nType != REG_REPEAT)) {
        plan.nKind = CPlan::LEADING_RUN;
        plan.memberScan.AddFlags(first.data);
        if (n > 2 && m_items[2].IsTest() && FailureEnds(2)) {
            plan.bRestFilter = true;
            FirstBytes(2, plan.rest);
            plan.restScan.AddFlags(plan.rest);
            plan.bRestAnchor = true;
            for (int c = 0; c < 256; ++c)
                if (plan.rest[c] && first.data[c])
                    plan.bRestAnchor = false;
        }
    }
    if (first.IsTest() && FailureEnds(0)) {
        plan.bFilter = true;
        FirstBytes(0, plan.first);
        plan.firstScan.AddFlags(plan.first);
    }
}

int CRegExp::Search(const char* pszText, int nPos, int& nLength, int nOptions) {
    return Search(std::string_view(pszText), nPos, nLength, nOptions);
}

int CRegExp::Search(std::string_view text, int nPos, int& nLength, int nOptions) {
    m_bMatchError = false;
    nLength = 0;
    const int nLen = static_cast<int>(text.size());
    if (!m_bCompiled || nPos < 0 || nPos >= nLen)
        return -1;
    const bool bForward = (nOptions & REG_OPT_FORWARD) != 0;
    const CPlan& plan = Plan();
    if (plan.nKind == CPlan::LITERAL)
        return SearchLiteral(text.data(), nLen, nPos, nLength, bForward);
    if (plan.nKind == CPlan::LEADING_RUN && bForward && plan.bRestAnchor)
        return SearchRestAnchor(text.data(), nLen, nPos, nLength, plan);
    if (plan.nKind == CPlan::LEADING_RUN && bForward)
        return SearchLeadingRun(text.data(), nLen, nPos, nLength, plan);
    return SearchEach(text.data(), nLen, nPos, nLength, bForward, plan);
}

int CRegExp::SearchLiteral(const char* s, int nLen, int nPos, int& nLength, bool bForward) {
    const int nAt =
        FindPlain(std::string_view(s, nLen), m_strLiteral, nPos, bForward, m_bMatchCase, false);
    if (nAt < 0)
        return -1;
    for (CRegItem& item : m_items)
        item.nVisits = 0;
    m_captures.clear();
    m_nItem = static_cast<int>(m_items.size());
    m_nCur = nAt + static_cast<int>(m_strLiteral.size());
    StoreResults(s, nAt, m_nCur);
    nLength = m_nCur - nAt;
    return nAt;
}

int CRegExp::SearchEach(const char* s, int nLen, int nPos, int& nLength, bool bForward,
                        const CPlan& plan) {
    const ByteScan::CByteSet& scan = plan.firstScan;
    while (nPos >= 0 && nPos < nLen) {
        if (plan.bFilter) {
            nPos = bForward ? scan.Next(s, nPos, nLen) : scan.Prev(s, nPos, 0);
            if (nPos < 0 || nPos >= nLen)
                break;
        }
        const int nMatch = Walk(s, nLen, nPos, 0, nPos);
        if (nMatch >= 0) {
            nLength = nMatch;
            return nPos;
        }
        if (m_bMatchError)
            return -1;
        nPos += bForward ? 1 : -1;
    }
    return -1;
}

// A set under a repeat leads the pattern. From any start inside a run of its members the
// repeat stops at the run's end (unless it reaches its maximum first), and the rest of the
// pattern then starts from that same offset: when it fails once it fails for the whole run,
// and for the byte ending the run too.
int CRegExp::SearchLeadingRun(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan) {
    const unsigned char* members = m_items[0].data;
    const CRegItem& repeat = m_items[1];
    const ByteScan::CByteSet& scan = plan.memberScan;
    while (nPos < nLen) {
        int nMatch = -1;
        if (!members[static_cast<unsigned char>(s[nPos])]) {
            if (repeat.nMin > 0) {
                nPos = scan.Next(s, nPos + 1, nLen);
                continue;
            }
            nMatch = TryRest(s, nLen, nPos, nPos, plan);
        } else {
            int nEnd = nPos + 1;
            const int nCap = repeat.nMax == REG_NO_MAX ? nLen + 1 : repeat.nMax;
            while (nEnd < nLen && nEnd - nPos < nCap &&
                   members[static_cast<unsigned char>(s[nEnd])])
                ++nEnd;
            if (nEnd - nPos >= nCap) {
                nMatch = Walk(s, nLen, nPos, 0, nPos);
            } else {
                if (nEnd - nPos >= repeat.nMin)
                    nMatch = TryRest(s, nLen, nPos, nEnd, plan);
                if (nMatch < 0)
                    nPos = nEnd;
            }
        }
        if (nMatch >= 0) {
            nLength = nMatch;
            return nPos;
        }
        ++nPos;
    }
    return -1;
}

int CRegExp::TryRest(const char* s, int nLen, int nStart, int nCur, const CPlan& plan) {
    if (plan.bRestFilter && (nCur >= nLen || !plan.rest[static_cast<unsigned char>(s[nCur])]))
        return -1;
    return Walk(s, nLen, nStart, 2, nCur);
}

// A leading run whose rest starts with a byte outside the run: every match ends its run right
// before such a byte, so the search hops from one of those bytes to the next and looks back
// over the run in front of it. Only the earliest start whose repeat reaches that byte can
// match, and if it does not, no start in that run does.
int CRegExp::SearchRestAnchor(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan) {
    const unsigned char* members = m_items[0].data;
    const CRegItem& repeat = m_items[1];
    const int nMost = repeat.nMax == REG_NO_MAX ? nLen + 1 : std::max(repeat.nMax, 1);
    for (int e = plan.restScan.Next(s, nPos, nLen); e < nLen;
         e = plan.restScan.Next(s, e + 1, nLen)) {
        const int nLow = std::max(nPos, e - nMost);
        int nStart = e;
        while (nStart > nLow && members[static_cast<unsigned char>(s[nStart - 1])])
            --nStart;
        if (e - nStart < repeat.nMin && e - nStart != nMost)
            continue;
        const int nMatch = Walk(s, nLen, nStart, 2, e);
        if (nMatch >= 0) {
            nLength = nMatch;
            return nStart;
        }
    }
    return -1;
}
