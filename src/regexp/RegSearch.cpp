// Search: the matcher tried at each start position in turn. Since the matcher never
// backtracks, some positions can be ruled out without an attempt; the plans below skip
// only positions whose attempt is certain to fail the same way.
#include "regexp/RegExp.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"
#include "regexp/FindText.h"

#include <algorithm>
#include <cstring>

namespace {

// The first line start at or after nPos (nLen when none is left).
int NextLineStart(const char* s, int nLen, int nPos) {
    if (nPos == 0 || s[nPos - 1] == '\n')
        return nPos;
    const void* p = std::memchr(s + nPos, '\n', size_t(nLen - nPos));
    return p ? static_cast<int>(static_cast<const char*>(p) - s) + 1 : nLen;
}

// The last line start at or before nPos.
int PrevLineStart(const char* s, int nPos) {
    const void* p = memrchr(s, '\n', size_t(nPos));
    return p ? static_cast<int>(static_cast<const char*>(p) - s) + 1 : 0;
}

} // namespace

struct CRegExp::CPlan {
    enum EKind { EACH, LITERAL, LEADING_RUN } nKind = EACH;
    bool bFilter = false; // an attempt needs its first byte in first[]
    unsigned char first[256] = {};
    bool bRestFilter = false; // leading run: the rest needs its first byte in rest[]
    unsigned char rest[256] = {};
    bool bRestAnchor = false;   // leading run: no byte starts the rest and extends the run
    bool bRestAtEnd = false;    // leading run: the rest may start at the end of the text ($)
    bool bRestDisjoint = false; // leading run: no member of the run starts the rest
    bool bLineStart = false;    // an attempt needs a line start (a leading ^)
    // Every match holds the string item nLiteral, nMinPre to nMaxPre bytes after its start.
    int nLiteral = -1;
    int nMinPre = 0, nMaxPre = 0;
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
        if (n > 2 && m_items[2].IsTest() && FailureStops(3)) {
            plan.bRestFilter = true;
            FirstBytes(2, plan.rest);
            plan.restScan.AddFlags(plan.rest);
            plan.bRestAnchor = true;
        } else if (n > 2 && m_items[2].nType == REG_EOL && FailureStops(3)) {
            plan.bRestFilter = true;
            plan.rest[static_cast<unsigned char>('\n')] = 1;
            plan.bRestAtEnd = true;
        }
        if (plan.bRestFilter) {
            plan.bRestDisjoint = true;
            for (int c = 0; c < 256; ++c)
                if (plan.rest[c] && first.data[c])
                    plan.bRestDisjoint = false;
            plan.bRestAnchor = plan.bRestAnchor && plan.bRestDisjoint;
        }
    }
    RequiredLiteral(plan);
    if (LeadBytes(plan.first)) {
        plan.bFilter = true;
        plan.firstScan.AddFlags(plan.first);
    } else if (first.nType == REG_BOL && FailureStops(1)) {
        plan.bLineStart = true;
    }
}

// A string item at the top level that every match passes at a bounded distance from its
// start: what comes before it is fixed-width (strings, sets, groups, chains of alternatives).
void CRegExp::RequiredLiteral(CPlan& plan) const {
    const int n = static_cast<int>(m_items.size());
    int nMin = 0, nMax = 0, nDepth = 0;
    for (int i = 0; i < n; ++i) {
        const CRegItem& item = m_items[i];
        if (item.nType == REG_OPEN || item.nType == REG_CLOSE) {
            nDepth += item.nType == REG_OPEN ? 1 : -1;
            continue;
        }
        if (!item.IsTest())
            return;
        auto width = [](const CRegItem& t) {
            return t.nType == REG_SET ? 1 : static_cast<int>(std::strlen((const char*)t.data));
        };
        const bool bAlone =
            i + 1 >= n || (m_items[i + 1].nType != REG_OR && m_items[i + 1].nType != REG_REPEAT);
        if (bAlone && nDepth == 0 && item.nType == REG_STRING && width(item) >= 2 &&
            FailureStops(i + 1)) {
            plan.nLiteral = i;
            plan.nMinPre = nMin;
            plan.nMaxPre = nMax;
            return;
        }
        int nLo = width(item), nHi = nLo;
        while (i + 2 < n && m_items[i + 1].nType == REG_OR && m_items[i + 2].IsTest()) {
            i += 2;
            nLo = std::min(nLo, width(m_items[i]));
            nHi = std::max(nHi, width(m_items[i]));
        }
        if (i + 1 < n && (m_items[i + 1].nType == REG_OR || m_items[i + 1].nType == REG_REPEAT))
            return;
        nMin += nLo;
        nMax += nHi;
    }
}

// One attempt at p: 1 when it matched (nLength set), -1 when the search must stop (the or's
// report), 0 to go on.
int CRegExp::TryAt(const char* s, int nLen, int p, int& nLength) {
    const int nMatch = Walk(s, nLen, p, 0, p);
    if (nMatch >= 0) {
        nLength = nMatch;
        return 1;
    }
    return m_bMatchError ? -1 : 0;
}

// Forward search guided by the required literal: a match can only start in the window in
// front of an occurrence, so each occurrence's window is tried in turn.
int CRegExp::SearchByLiteral(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan) {
    const std::string_view text(s, size_t(nLen));
    const std::string_view lit(reinterpret_cast<const char*>(m_items[plan.nLiteral].data));
    int nNext = nPos; // the first start not tried yet
    for (int q = nPos + plan.nMinPre;;) {
        q = FindPlain(text, lit, q, true, m_bMatchCase, false);
        if (q < 0)
            return -1;
        for (int p = std::max(nNext, q - plan.nMaxPre); p <= q - plan.nMinPre; ++p) {
            if (plan.bFilter && !plan.first[static_cast<unsigned char>(s[p])])
                continue;
            if (const int r = TryAt(s, nLen, p, nLength))
                return r > 0 ? p : -1;
        }
        nNext = std::max(nNext, q - plan.nMinPre + 1);
        ++q;
    }
}

// The bytes every match must start with, looking through leading groups and a chain of
// alternatives; false when some match could start otherwise (or be empty).
bool CRegExp::LeadBytes(unsigned char* flags) const {
    const int n = static_cast<int>(m_items.size());
    int i = 0;
    while (i < n && m_items[i].nType == REG_OPEN)
        ++i;
    if (i >= n || !m_items[i].IsTest())
        return false;
    FirstBytes(i, flags);
    unsigned char more[256];
    while (i + 2 < n && m_items[i + 1].nType == REG_OR && m_items[i + 2].IsTest()) {
        i += 2;
        FirstBytes(i, more);
        for (int c = 0; c < 256; ++c)
            flags[c] |= more[c];
    }
    return FailureStops(i + 1);
}

// Whether a failure that reaches item k (with ok false) ends the attempt. A close group passes
// the failure on unchanged; a start of line or an or could still succeed.
bool CRegExp::FailureStops(int k) const {
    const int n = static_cast<int>(m_items.size());
    while (k < n && m_items[k].nType == REG_CLOSE)
        ++k;
    if (k >= n)
        return true;
    switch (m_items[k].nType) {
    case REG_STRING:
    case REG_SET:
    case REG_OPEN:
    case REG_EOL:
        return true;
    case REG_REPEAT:
        return m_items[k].nMin > 0;
    default:
        return false;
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
    if (plan.nLiteral > 0 && bForward)
        return SearchByLiteral(text.data(), nLen, nPos, nLength, plan);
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
        } else if (plan.bLineStart) {
            nPos = bForward ? NextLineStart(s, nLen, nPos) : PrevLineStart(s, nPos);
            if (nPos < 0 || nPos >= nLen)
                break;
        }
        if (const int r = TryAt(s, nLen, nPos, nLength))
            return r > 0 ? nPos : -1;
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
                // Started further than the cap before the run's end, the repeat stops on a
                // member, where the rest cannot start: only the last cap bytes can match.
                if (plan.bRestDisjoint) {
                    int nRunEnd = nEnd;
                    while (nRunEnd < nLen && members[static_cast<unsigned char>(s[nRunEnd])])
                        ++nRunEnd;
                    if (nRunEnd - nPos > nCap) {
                        nPos = nRunEnd - nCap;
                        continue;
                    }
                }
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
    if (plan.bRestFilter &&
        (nCur >= nLen ? !plan.bRestAtEnd : !plan.rest[static_cast<unsigned char>(s[nCur])]))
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
