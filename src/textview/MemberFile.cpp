/*
 * Reads a member file row by row to find the section that fits the text in front of the caret.
 * Rows of the form "/pattern/ keyword tag" are searched in that text, and each match adds its tag
 * to a set. The first "!tag" row whose tag is already in the set opens the section, so search rows
 * must stand before the sections they select. Its rows become list members until the next row
 * starting with '/' or '!'. The first fault ends the reading and is returned with its row number,
 * counted from 0.
 */
#include "textview/MemberFile.h"

#include "common/CharClass.h"
#include "regexp/RegExp.h"
#include "textview/CompleteList.h"

#include <algorithm>

namespace {

const char kNoClosingSlash[] = "The closing '/' of /regExp/ is missing";
const char kNoKeyword[] = "\"JustBefore\" or \"InThatRow\" expected!";
const char kNoTag[] = "The member tag is missing from the search-row!";

// Counting '\r' as blank lets files with CRLF line ends read the same as those with LF.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Ignores case and removes the word only on a full match, so after a failure the next keyword can
// be tried on the same text.
bool TakeWord(std::string_view& s, std::string_view word) {
    if (s.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (CharClass::Fold(s[i]) != CharClass::Fold(word[i]))
            return false;
    s.remove_prefix(word.size());
    return true;
}

enum class EWhere { None, JustBefore, InThatRow };

struct CSearchRow {
    std::string m_strPattern;
    EWhere m_eWhere = EWhere::None;
    std::string_view m_tag;
};

// Splits a row after its leading '/'; the message of the first fault, or null.
const char* ParseSearchRow(std::string_view row, CSearchRow& out) {
    size_t i = 0;
    for (; i < row.size(); ++i) {
        if (row[i] == '/' && (i == 0 || row[i - 1] != '\\'))
            break;
        // Drops the backslash of an escaped slash: the row "a\/b/ JustBefore T" gives the pattern
        // "a/b". Other backslashes stay for the pattern engine.
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '/')
            continue; // the slash is written alone below
        out.m_strPattern += row[i];
    }
    if (i >= row.size())
        return kNoClosingSlash;
    std::string_view rest = TrimLeft(row.substr(i + 1));
    if (TakeWord(rest, "JustBefore"))
        out.m_eWhere = EWhere::JustBefore;
    else if (TakeWord(rest, "InThatRow"))
        out.m_eWhere = EWhere::InThatRow;
    else
        return kNoKeyword;
    // The tag is a view into the file's text and may be empty here; Apply tests it after the
    // expansion.
    out.m_tag = TrimRight(TrimLeft(rest));
    return nullptr;
}

// Serves one Read only: the tags, the section state and the error are not reset. It holds views
// and references, so the line, list and reporter must outlive it.
class CMemberReader {
public:
    CMemberReader(std::string_view line, bool bCase, CCompleteList& list,
                  const CRegReporter& fnReport)
        : m_line(line), m_bCase(bCase), m_list(list), m_fnReport(fnReport) {}

    CMemberFileError Read(std::string_view file) {
        int nLine = 0;
        // The <= gives the text after the last newline a turn even when it is empty; pos then
        // passes the size and ends the loop. Blank rows are skipped but still counted.
        for (size_t pos = 0; pos <= file.size(); ++nLine) {
            size_t end = file.find('\n', pos);
            if (end == std::string_view::npos)
                end = file.size();
            const std::string_view row = TrimLeft(file.substr(pos, end - pos));
            pos = end + 1;
            if (row.empty())
                continue;
            if (m_bInSection) {
                if (row[0] == '/' || row[0] == '!')
                    break;
                AddMember(row);
            } else if (!Outside(row)) {
                m_error.m_nLine = nLine;
                break;
            }
        }
        return m_error;
    }

private:
    // A row before the section; false on an error.
    bool Outside(std::string_view row) {
        if (row[0] == '!') {
            const std::string_view tag = TrimRight(TrimLeft(row.substr(1)));
            // Tags are compared exactly, case included, and only with those gathered so far.
            m_bInSection = std::find(m_tags.begin(), m_tags.end(), tag) != m_tags.end();
            return true;
        }
        // Rows of sections that were not chosen end up here and are passed over.
        if (row[0] != '/')
            return true;
        CSearchRow search;
        if (const char* pszFault = ParseSearchRow(row.substr(1), search)) {
            m_error.m_strMessage = pszFault;
            return false;
        }
        CRegExp re;
        // No message is set here, as the compile was given the reporter; Read adds the row number.
        if (!re.Compile(search.m_strPattern, m_fnReport))
            return false;
        return Apply(re, search);
    }

    bool Apply(CRegExp& re, const CSearchRow& search) {
        re.m_bMatchCase = m_bCase;
        int nLength = 0;
        const int nLast = int(m_line.size()) - 1;
        // Without REG_OPT_FORWARD the search runs back from the last byte, towards the start of
        // the line.
        const int at = re.Search(m_line, nLast, nLength, m_bCase ? REG_OPT_MATCHCASE : 0);
        if (re.HasMatchError())
            ReportRegError(m_fnReport, re.LastError());
        if (at < 0)
            return true;
        // The match must end at the caret: in "x = foo." (8 bytes) a match of "foo." at 4 gives 4
        // + 4 = 8 and counts, while "foo" gives 7 and does not.
        if (search.m_eWhere == EWhere::JustBefore && at + nLength != int(m_line.size()))
            return true;
        // The tag may refer to parts of the match. An empty result is a fault, so a row without a
        // tag is only noticed once its pattern matches.
        std::string tag = re.ExpandReplacement(search.m_tag);
        if (tag.empty()) {
            m_error.m_strMessage = kNoTag;
            return false;
        }
        m_tags.push_back(std::move(tag));
        return true;
    }

    void AddMember(std::string_view row) {
        // "Add # adds" gives the text "Add" and the description "adds". Without a '#' the whole
        // row is the text; a row starting with one has no text and is skipped.
        const size_t hash = row.find('#');
        const std::string_view text = TrimRight(row.substr(0, hash));
        const std::string_view description = hash == std::string_view::npos
                                                 ? std::string_view()
                                                 : TrimRight(TrimLeft(row.substr(hash + 1)));
        if (!text.empty())
            m_list.AddMember(text, description);
    }

    std::string_view m_line;
    bool m_bCase;
    CCompleteList& m_list;
    const CRegReporter& m_fnReport;
    std::vector<std::string> m_tags;
    bool m_bInSection = false;
    CMemberFileError m_error;
};

} // namespace

CMemberFileError ReadMemberFile(std::string_view file, std::string_view lineBeforeCaret,
                                bool bCaseSensitive, CCompleteList& list,
                                const CRegReporter& fnReport) {
    return CMemberReader(lineBeforeCaret, bCaseSensitive, list, fnReport).Read(file);
}

std::string_view LineBeforeCaret(std::string_view text, int nCaret) {
    const size_t caret = size_t(std::clamp(nCaret, 0, int(text.size())));
    // Limits the walk back to kMemberLineReach bytes, so a longer line loses its front part, not
    // the part at the caret.
    const size_t floor = caret > size_t(kMemberLineReach) ? caret - kMemberLineReach : 0;
    size_t start = caret;
    while (start > floor && text[start - 1] != '\n')
        --start;
    return text.substr(start, caret - start);
}
