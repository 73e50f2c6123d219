/*
 * Tests the rules behind editing a syntax definition: converting what is typed into stored form,
 * checking it, numbering the tree items and sorting the keywords. Most tests run a table of inputs
 * against free functions that return a value or a problem code, with no window involved. The last
 * one goes through the disk, saving definitions into two folders and loading both into one
 * CSyntaxList.
 */
#include "syntax/SyntaxEdit.h"
#include "TempDir.h"
#include "syntax/SyntaxList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(SyntaxEdit, ExtensionFieldBothWays) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Commas, semicolons, spaces and dots all separate, and a run of them counts once. Input made
    // of separators alone gives an empty string and not a single dot. Letters are stored in lower
    // case.
    const Case cases[] = {
        {"cpp, h", ".cpp.h."},
        {"cpp, c;h", ".cpp.c.h."},
        {"CPP", ".cpp."},
        {".c.h", ".c.h."},
        {"c,,h", ".c.h."},
        {"c..h...", ".c.h."},
        {", ;", ""},
        {"", ""},
        {"..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldToExtensions(c.typed), c.stored) << c.typed;
    EXPECT_EQ(ExtensionsToField(".cpp.h."), "cpp,h");
    EXPECT_EQ(ExtensionsToField(".cpp.c.h."), "cpp,c,h");
    EXPECT_EQ(ExtensionsToField(""), "");
}

TEST(SyntaxEdit, EscapeFormShowsBackslashLineFeedAndTab) {
    EXPECT_EQ(EscapeSequence("\n"), "\\n");
    EXPECT_EQ(EscapeSequence("a\tb"), "a\\tb");
    EXPECT_EQ(EscapeSequence("\\n"), "\\\\n"); // a backslash and an n stay two characters
    EXPECT_EQ(EscapeSequence("/*"), "/*");
}

TEST(SyntaxEdit, AddItemChecksOfTheThreeKinds) {
    struct Case {
        EAddKind kind;
        const char* text;
        EAddCheck result;
    };
    // Sequences may not be a word, start with an underscore or be a digit, while keywords must be
    // identifiers: "_x9" passes as a keyword, "2nd" does not because of its leading digit.
    const Case cases[] = {
        {EAddKind::EndSequence, "//", EAddCheck::Ok},
        {EAddKind::EndSequence, "end", EAddCheck::BadDelimiter},
        {EAddKind::NotEndSequence, "_x", EAddCheck::BadDelimiter},
        {EAddKind::NotEndSequence, "9", EAddCheck::BadDelimiter},
        {EAddKind::NotEndSequence, "\\\"", EAddCheck::Ok},
        {EAddKind::EndSequence, "", EAddCheck::Empty},
        {EAddKind::Keyword, "", EAddCheck::Empty},
        {EAddKind::Keyword, "2nd", EAddCheck::BadIdentifier},
        {EAddKind::Keyword, "a-b", EAddCheck::BadIdentifier},
        {EAddKind::Keyword, "_x9", EAddCheck::Ok},
        {EAddKind::Keyword, "while", EAddCheck::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAddItem(c.kind, c.text), c.result) << c.text;
}

TEST(SyntaxEdit, TreeItemNumbers) {
    // The first block is item 3 and the first group is item -1. For later items the test asks only
    // that converting there and back gives the same index.
    EXPECT_EQ(BlockItem(0), 3);
    EXPECT_EQ(GroupItem(0), -1);
    EXPECT_EQ(BlockOfItem(BlockItem(5)), 5);
    EXPECT_EQ(GroupOfItem(GroupItem(4)), 4);
    EXPECT_FALSE(IsBlockItem(kItemKeywords));
    EXPECT_FALSE(IsGroupItem(kItemGeneral));
}

TEST(SyntaxEdit, OkChecksInOrder) {
    CSyntax s;
    CSynBlock b;
    b.szStart = MakeSynString("/*");
    // The second block has no start sequence and stays in place through the whole table. A case
    // that reports another problem therefore shows that its check comes before the one for empty
    // starts.
    s.m_blocks = {b, CSynBlock{}};
    const std::vector<std::string> others = {"C++", "Perl"};
    struct Case {
        const char* name;
        const char* ext;
        ESyntaxProblem problem;
    };
    const Case cases[] = {
        {"", "c", ESyntaxProblem::BadName},
        {"a/b", "c", ESyntaxProblem::BadName},
        {"..", "c", ESyntaxProblem::BadName},
        {"Perl", "c", ESyntaxProblem::DuplicateName},
        {"Mine", " , ", ESyntaxProblem::NoExtensions},
        {"Mine", "aaaaaaaaaa,bbbbbbbbbb,cccccccccc", ESyntaxProblem::ExtensionsTooLong},
        {"Mine", "c", ESyntaxProblem::EmptyStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSyntax(s, c.name, c.ext, others).problem, c.problem) << c.name;
    EXPECT_EQ(CheckSyntax(s, "Mine", "c", others).nBlock, 1);
    // The explicit length keeps the NUL inside the name. A plain literal would end at "a", which
    // is a valid name, and the result would be EmptyStart.
    EXPECT_EQ(CheckSyntax(s, std::string_view("a\0b", 3), "c", others).problem,
              ESyntaxProblem::BadName);
    s.m_blocks.pop_back();
    EXPECT_EQ(CheckSyntax(s, "Mine", "c", others).problem, ESyntaxProblem::None);
}

TEST(SyntaxEdit, KeywordOrdersOfTheTwoCaseModes) {
    CSyntax s;
    CSynKeywordGroup g;
    g.SetKeywords({"Zeta", "alpha", "Beta"});
    s.m_groups = {g};
    auto words = [&] {
        std::vector<std::string> w;
        for (const auto& k : s.m_groups[0].keywords)
            w.emplace_back(SynView(k));
        return w;
    };
    s.m_bCaseSensitive = true;
    s.SortKeywords();
    // Case-sensitive order goes by character code, so the capitals B and Z come before the small
    // a.
    EXPECT_EQ(words(), (std::vector<std::string>{"Beta", "Zeta", "alpha"}));
    s.m_bCaseSensitive = false;
    s.SortKeywords();
    EXPECT_EQ(words(), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
}

TEST(SyntaxEdit, UserFolderReplacesShippedDefinition) {
    CTempDir app, user;
    CSyntax shipped;
    shipped.m_szName = MakeSynString("Cee");
    shipped.m_szExtensions = MakeSynString(".c.");
    ASSERT_TRUE(shipped.Save(app.Path().string()));
    CSyntax other = shipped;
    other.m_szName = MakeSynString("Other");
    ASSERT_TRUE(other.Save(app.Path().string()));
    CSyntax mine = shipped;
    mine.m_szExtensions = MakeSynString(".c.h.");
    ASSERT_TRUE(mine.Save(user.Path().string()));
    CSyntax added = shipped;
    added.m_szName = MakeSynString("Added");
    ASSERT_TRUE(added.Save(user.Path().string()));

    CSyntaxList list;
    list.LoadAll(app.Path().string(), user.Path().string());
    // Entry zero plus three names: Cee is in both folders but counts once, with the user's
    // extensions. Added sorts in among the shipped names instead of following them.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(SynView(list.At(1).m_szName), "Added");
    EXPECT_EQ(SynView(list.At(2).m_szName), "Cee");
    EXPECT_EQ(SynView(list.At(2).m_szExtensions), ".c.h.");
    EXPECT_EQ(SynView(list.At(3).m_szName), "Other");
}
