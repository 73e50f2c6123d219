// Member files of Complete Word: any file and caret line must read without fault, list only
// member rows of the file, and name a search row when it fails; a plain row in front changes
// nothing but the error's line; and a section that a catch-all search row opens must list its
// member rows exactly.
#include "FuzzInput.h"
#include "textview/CompleteList.h"
#include "textview/MemberFile.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s, bool bLeft, bool bRight) {
    while (bLeft && !s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (bRight && !s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The rows of a file, blanks in front removed.
std::vector<std::string_view> Rows(std::string_view file) {
    std::vector<std::string_view> rows;
    for (size_t pos = 0; pos <= file.size();) {
        size_t end = file.find('\n', pos);
        if (end == std::string_view::npos)
            end = file.size();
        rows.push_back(Trim(file.substr(pos, end - pos), true, false));
        pos = end + 1;
    }
    return rows;
}

// The text a row lists when it is a member row.
std::string MemberText(std::string_view row) {
    return std::string(Trim(row.substr(0, row.find('#')), false, true));
}

std::vector<std::string> Texts(const CCompleteList& list) {
    std::vector<std::string> r;
    for (const auto& item : list.Items())
        r.push_back(item.m_strText);
    return r;
}

struct CRead {
    CMemberFileError error;
    std::vector<std::string> texts;
    int nReports = 0;
};

CRead Read(std::string_view file, std::string_view line, bool bCase) {
    CRead r;
    CCompleteList list(bCase);
    r.error = ReadMemberFile(file, line, bCase, list,
                             [&r](const std::string&, const std::string&) { ++r.nReports; });
    r.texts = Texts(list);
    return r;
}

void CheckAnyFile(const std::string& file, const std::string& line, bool bCase) {
    const CRead r = Read(file, line, bCase);
    const auto rows = Rows(file);
    if (r.error.Failed()) {
        FUZZ_CHECK(r.error.m_nLine < int(rows.size()));
        FUZZ_CHECK(!rows[size_t(r.error.m_nLine)].empty() &&
                   rows[size_t(r.error.m_nLine)][0] == '/');
    }
    std::set<std::string> members;
    for (auto row : rows)
        members.insert(MemberText(row));
    for (const auto& t : r.texts)
        FUZZ_CHECK(!t.empty() && members.count(t));
    const CRead shifted = Read("plain row\n" + file, line, bCase);
    FUZZ_CHECK(shifted.texts == r.texts && shifted.nReports == r.nReports);
    FUZZ_CHECK(shifted.error.m_nLine == (r.error.Failed() ? r.error.m_nLine + 1 : -1));
    FUZZ_CHECK(shifted.error.m_strMessage == r.error.m_strMessage);
}

// Rows from the input under a search row that always matches: each member row is listed once.
void CheckSection(const std::string& raw) {
    std::string file = "/x*/ InThatRow T\n!T\n";
    std::set<std::string> want;
    for (auto row : Rows(raw)) {
        if (row.empty() || row[0] == '/' || row[0] == '!')
            continue;
        file.append(row).append("\n");
        if (const std::string t = MemberText(row); !t.empty())
            want.insert(t);
    }
    file += "!U\nnot listed\n";
    const CRead r = Read(file, "a x", true);
    FUZZ_CHECK(!r.error.Failed());
    std::vector<std::string> got = r.texts;
    std::sort(got.begin(), got.end());
    FUZZ_CHECK(got == std::vector<std::string>(want.begin(), want.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const bool bCase = in.Byte() & 1;
    const std::string line = in.Bytes(300);
    const std::string file = in.Bytes(30000);
    CheckAnyFile(file, line, bCase);
    CheckSection(in.Rest());
    return 0;
}
