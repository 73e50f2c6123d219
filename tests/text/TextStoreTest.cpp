// The store's scan against a scanner made afresh for every run, as the store once did: the
// syntax is looked up at the Seek, and a new syntax index or list is still taken.
#include "text/TextStore.h"
#include "../syntax/SynTestUtil.h"
#include "syntax/SyntaxList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct CRun {
    int start, end;
    const CTextStyle* style;
    bool operator==(const CRun&) const = default;
};

// Runs from the store, switching to syntax `then` after `after` runs without a Seek.
std::vector<CRun> StoreRuns(CTextStore& s, int after, int then) {
    std::vector<CRun> runs;
    s.Seek(0);
    while (s.m_nPos < s.Length()) {
        if (int(runs.size()) == after)
            s.m_nSyntax = then;
        const CTextStyle* style = s.NextRun();
        runs.push_back({s.m_nRunStart, s.m_nPos, style});
    }
    return runs;
}

// The same, each run by a scanner built for it from the store's syntax of the moment.
std::vector<CRun> FreshRuns(CTextStore& s, int after, int then) {
    std::vector<CRun> runs;
    CSynCursor c;
    CSynScanner(c, s.m_buffer.Text(), s.m_blocks, s.Syntax()).Seek(0);
    while (c.m_nPos < s.Length()) {
        if (int(runs.size()) == after)
            s.m_nSyntax = then;
        const CTextStyle* style =
            CSynScanner(c, s.m_buffer.Text(), s.m_blocks, s.Syntax()).NextRun();
        runs.push_back({c.m_nRunStart, c.m_nPos, style});
    }
    return runs;
}

TEST(TextStore, ScanTakesTheSyntaxOfTheMoment) {
    CSyntaxList list;
    const int c = list.Add(MakeCLike());
    CSyntax other = MakeCLike();
    other.m_groups[0].SetKeywords({"x", "y"});
    other.m_groups[0].style = {0x00AA00, 0};
    const int o = list.Add(other);
    const std::string text = "int x = 1; /* TODO y */ if (y) return \"s\\\"\"; // end\nwhile";
    static const struct {
        int first, after, then;
    } kCases[] = {{c, -1, c}, {c, 3, o}, {o, 5, c}, {c, 4, 0}, {0, 2, c}, {c, 0, o}};
    for (const auto& k : kCases) {
        CTextStore s;
        s.SetSyntaxList(&list);
        s.m_nSyntax = k.first;
        s.Insert(0, text.data(), int(text.size()));
        s.Rebuild();
        const auto got = StoreRuns(s, k.after, k.then);
        s.m_nSyntax = k.first;
        EXPECT_EQ(got, FreshRuns(s, k.after, k.then)) << k.first << " " << k.after << " " << k.then;
        EXPECT_GT(got.size(), 10u);
    }
}

// A store given another list after a Seek colours with the new list's entry.
TEST(TextStore, NewListIsTakenAtTheNextSeek) {
    CSyntaxList a, b;
    a.Add(MakeCLike());
    CSyntax other = MakeCLike();
    other.m_groups[0].style = {0x00AA00, 0};
    b.Add(other);
    CTextStore s;
    s.SetSyntaxList(&a);
    s.m_nSyntax = 1;
    s.Insert(0, "int", 3);
    s.Rebuild();
    s.Seek(0);
    EXPECT_EQ(s.NextRun(), &a.At(1).m_groups[0].style);
    s.SetSyntaxList(&b);
    s.Seek(0);
    EXPECT_EQ(s.NextRun(), &b.At(1).m_groups[0].style);
}

// A scan that goes on after an edit ahead of it, without a Seek, colours as a scan of the
// edited text from the top: the edit may end or start the block the scan is in.
TEST(TextStore, ScanFollowsAnEditAheadOfIt) {
    CSyntaxList list;
    const int c = list.Add(MakeCLike());
    std::mt19937 gen(3);
    const char* pieces[] = {"/*", "*/", "\"", "//", "\n", " ", "int ", "x", "42", ";", "\\"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        while (text.size() < 300)
            text += pieces[gen() % std::size(pieces)];
        CTextStore s;
        s.SetSyntaxList(&list);
        s.m_nSyntax = c;
        s.Insert(0, text.data(), int(text.size()));
        std::vector<CRun> runs;
        s.Seek(0);
        for (int i = 0, n = 1 + int(gen() % 40); i < n && s.m_nPos < s.Length(); ++i) {
            const CTextStyle* style = s.NextRun();
            runs.push_back({s.m_nRunStart, s.m_nPos, style});
        }
        // Past the reach of any sequence that the runs so far looked at.
        const int at = s.m_nPos + 32 + int(gen() % 100);
        const std::string ins = pieces[gen() % std::size(pieces)];
        if (gen() % 2)
            s.Insert(at, ins.data(), int(ins.size()));
        else
            s.Delete(at, 1 + int(gen() % 3));
        while (s.m_nPos < s.Length()) {
            const CTextStyle* style = s.NextRun();
            runs.push_back({s.m_nRunStart, s.m_nPos, style});
        }
        const auto fresh = StoreRuns(s, -1, c);
        ASSERT_EQ(runs, fresh) << "round " << round;
    }
}

} // namespace
