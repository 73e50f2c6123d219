// The editor's own pattern engine: a pattern compiles to a flat list of items that the
// matcher walks over the text once, never giving back what an item has matched.
#pragma once

#include "regexp/RegError.h"
#include "regexp/RegItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Search option bits.
constexpr int REG_OPT_FORWARD = 1;
constexpr int REG_OPT_MATCHCASE = 2;
constexpr int REG_OPT_WHOLEWORD = 4;
constexpr int REG_OPT_REGEXP = 8;

// Texts are byte strings. The const char* forms take a NUL-terminated text; the string_view
// forms end the text at its size (callers that search repeatedly use these, so the length is
// not measured again on every call).
class CRegExp {
public:
    // Set by the caller before matching: string items compare with equal case.
    bool m_bMatchCase = false;
    // After a successful match: the matched text, then the captured texts.
    std::vector<std::string> m_results;

    // Compiles the pattern; on the first error hands the message to fnReport (when given),
    // keeps it in LastError() and returns false.
    bool Compile(std::string_view strPattern, const CRegReporter& fnReport = {});
    bool IsCompiled() const { return m_bCompiled; }

    // Length of the match at nStart, or -1.
    int Match(std::string_view text, int nStart);
    int Match(const char* pszText, int nStart);

    // Offset of the first match from nPos, towards the end with REG_OPT_FORWARD, else towards
    // the start; nLength receives its length. -1 when there is none.
    int Search(std::string_view text, int nPos, int& nLength, int nOptions);
    int Search(const char* pszText, int nPos, int& nLength, int nOptions);

    // The template with \0 .. \n replaced by the results of the last successful match.
    std::string ExpandReplacement(std::string_view strTemplate) const;

    // The last compile error, or the "Cannot understand." of the last Match or Search, which
    // are reported here rather than shown; HasMatchError() tells the latter apart.
    const CRegError& LastError() const { return m_error; }
    bool HasMatchError() const { return m_bMatchError; }

    const std::vector<CRegItem>& Items() const { return m_items; }
    const std::vector<CRegCapture>& Captures() const { return m_captures; }
    int CurrentItem() const { return m_nItem; }
    int CurrentOffset() const { return m_nCur; }

private:
    struct CPlan;

    bool CheckGroups();
    void Prepare();
    int Walk(const char* s, int nLen, int nStart, int nItem, int nCur);
    int StepBack(int nRepeat);
    bool Test(const CRegItem& item, const char* s, int nLen, int& nCur) const;
    void ReportOr(int nOr);
    void StoreResults(const char* s, int nStart, int nEnd);

    const CPlan& Plan();
    void MakePlan(CPlan& plan) const;
    void FirstBytes(int nItem, unsigned char* flags) const;
    bool LeadBytes(unsigned char* flags) const;
    bool FailureStops(int nItem) const;
    void RequiredLiteral(CPlan& plan) const;
    int TryAt(const char* s, int nLen, int p, int& nLength);
    int SearchByLiteral(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan);
    int SearchLiteral(const char* s, int nLen, int nPos, int& nLength, bool bForward);
    int SearchLeadingRun(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan);
    int SearchRestAnchor(const char* s, int nLen, int nPos, int& nLength, const CPlan& plan);
    int TryRest(const char* s, int nLen, int nStart, int nCur, const CPlan& plan);
    int SearchEach(const char* s, int nLen, int nPos, int& nLength, bool bForward,
                   const CPlan& plan);

    bool m_bCompiled = false;
    std::vector<CRegItem> m_items;
    std::vector<CRegCapture> m_captures;
    int m_nItem = 0;
    int m_nCur = 0;

    std::string m_strPattern;
    std::vector<int> m_sources;  // token offset of each item
    std::vector<int> m_partners; // for a close group, its open group
    std::vector<int> m_passCur;  // per repeat: offset where it last stepped back, or -1
    bool m_bOrTrap = false;      // some or has no string or set after it
    bool m_bAllStrings = false;  // the pattern is one literal text
    std::string m_strLiteral;
    std::shared_ptr<const CPlan> m_pPlan; // made for the case setting m_bPlanCase
    bool m_bPlanCase = false;
    CRegError m_error;
    bool m_bMatchError = false;
};
