// Complete Word without a window: the sorted list and its duplicates, the three sources, the
// member file reader, and where the popup and its tip go.
#include "textview/CompletePlace.h"
#include "textview/Completion.h"

#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CCompleteList& list) {
    std::vector<std::string> out;
    for (const CCompleteItem& item : list.Items())
        out.push_back(item.m_strText);
    return out;
}

// "text with | at the caret" -> text and caret.
std::pair<std::string, int> Marked(std::string s) {
    const size_t bar = s.find('|');
    s.erase(bar, 1);
    return {s, int(bar)};
}

std::vector<std::string> DocumentWords(const std::string& marked, bool bCase) {
    auto [text, caret] = Marked(marked);
    CCompleteList list(bCase);
    AddDocumentWords(list, text, PrefixStart(text, caret), caret);
    return Texts(list);
}

using Words = std::vector<std::string>;

TEST(CompleteListTest, SortedIgnoringCaseAndOnlyExactDuplicatesRefused) {
    struct Case {
        bool bCase;
        Words add;
        Words expected;
    };
    const Case cases[] = {
        // a word that begins another is still offered
        {true, {"counter", "count"}, {"count", "counter"}},
        {false, {"counter", "count"}, {"count", "counter"}},
        // case matters in a case-sensitive syntax only
        {true, {"Count", "count", "count"}, {"Count", "count"}},
        {false, {"Count", "count", "COUNT"}, {"Count"}},
        {true, {"beta", "Alpha", "alpha", "_x", "Beta"}, {"_x", "Alpha", "alpha", "Beta", "beta"}},
    };
    for (const Case& c : cases) {
        CCompleteList list(c.bCase);
        for (const std::string& word : c.add)
            list.Add(word, COMPLETE_WORD);
        EXPECT_EQ(Texts(list), c.expected) << "case sensitive " << c.bCase;
    }
}

TEST(CompleteListTest, MemberTakesTheDocumentWordsPlaceWithItsDescription) {
    CCompleteList list(true);
    list.Add("size", COMPLETE_WORD);
    list.Add("sort", COMPLETE_KEYWORD);
    EXPECT_TRUE(list.AddMember("size", "the number of elements"));
    EXPECT_FALSE(list.AddMember("sort", "sorts"));
    EXPECT_TRUE(list.AddMember("swap", ""));
    ASSERT_EQ(Texts(list), (Words{"size", "sort", "swap"}));
    EXPECT_EQ(list.At(0).m_nData, 0);
    EXPECT_EQ(list.Description(0), "the number of elements");
    EXPECT_EQ(list.At(1).m_nData, COMPLETE_KEYWORD);
    EXPECT_EQ(list.At(2).m_nData, COMPLETE_MEMBER);
    EXPECT_EQ(list.Description(2), "");
    EXPECT_EQ(CompleteImage(COMPLETE_WORD), 0);
    EXPECT_EQ(CompleteImage(COMPLETE_MEMBER), 1);
    EXPECT_EQ(CompleteImage(0), 1);
    EXPECT_EQ(CompleteImage(COMPLETE_KEYWORD), 2);
}

TEST(CompleteWordsTest, EarlierWordsThatStartWithThePrefix) {
    struct Case {
        const char* marked;
        bool bCase;
        Words expected;
    };
    const Case cases[] = {
        {"counter count recount co|", true, {"count", "counter"}},
        {"Count count co|", true, {"count"}},
        {"Count count co|", false, {"count"}}, // the nearest is found first
        {"Count count Co|", true, {"Count"}},
        {"alpha beta |", true, {}}, // no prefix, no words
        {"|co", true, {}},
        {"co co|", true, {"co"}},
        {"co|", true, {}},                 // the prefix itself is not a word before it
        {"x_co co_x co|", true, {"co_x"}}, // "x_co" does not start with co
        {"co1 co2\nco3 after co|", true, {"co1", "co2", "co3"}},
        {"counting co| cobalt", true, {"counting"}}, // words after the caret are not searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentWords(c.marked, c.bCase), c.expected) << c.marked;
}

TEST(CompleteWordsTest, SearchStopsOnceAnOccurrenceLiesTwoThousandBytesBack) {
    const std::string far(2100, ' ');
    // n2 is taken, and lies too far back for the search to go on to n1
    EXPECT_EQ(DocumentWords("n1 " + far + "n2 " + far + "n|", true), (Words{"n2"}));
    // the first occurrence is found however far back it is
    EXPECT_EQ(DocumentWords("nfar " + std::string(30000, ' ') + "n|", true), (Words{"nfar"}));
    EXPECT_EQ(
        DocumentWords("n1 " + std::string(1500, ' ') + "n2 " + std::string(400, ' ') + "n|", true),
        (Words{"n1", "n2"}));
}

CSyntaxList& KeywordSyntaxes() {
    static CSyntaxList list = [] {
        CSyntaxList l;
        CSyntax s;
        CSynKeywordGroup types, flow;
        types.SetKeywords({"int", "interface", "Integer"});
        flow.SetKeywords({"if", "return"});
        s.m_groups = {types, flow};
        CSynBlock comment;
        comment.szStart = MakeSynString("/*");
        comment.SetStrings({}, {"*/"}, {"TODO", "todo_later", "interrupt"});
        s.m_blocks = {comment};
        l.Add(s);
        s.m_bCaseSensitive = false;
        l.Add(s);
        return l;
    }();
    return list;
}

TEST(CompleteWordsTest, KeywordsOfTheBlockAtTheCaretElseOfAllGroups) {
    struct Case {
        const char* marked;
        int syntax;
        Words expected;
    };
    const Case cases[] = {
        {"in|", 1, {"int", "interface"}},
        {"In|", 1, {"Integer"}},
        {"in|", 2, {"int", "Integer", "interface"}},
        {"/* in|", 1, {"interrupt"}},
        {"/* to|", 1, {"todo_later"}},
        {"/* to|", 2, {"TODO", "todo_later"}},
        {"/* x */ in|", 1, {"int", "interface"}},
        {"|", 1, {}},
    };
    for (const Case& c : cases) {
        auto [text, caret] = Marked(c.marked);
        CTextStore store;
        SetStoreText(store, text, c.syntax, &KeywordSyntaxes());
        const CCompletion got = GatherCompletion(store, caret, nullptr);
        EXPECT_EQ(Texts(got.m_list), c.expected) << c.marked << " syntax " << c.syntax;
    }
}

TEST(CompleteWordsTest, SourcesInOrderWithTheirPictures) {
    const std::string file = "/\\.$/ JustBefore dot\n!dot\nin # a member\nindex\n";
    auto [text, caret] = Marked("int index inner;\nx.in|");
    CTextStore store;
    SetStoreText(store, text, 1, &KeywordSyntaxes());
    // the member file's row needs the dot just before the caret: not here
    CCompletion got = GatherCompletion(store, caret, &file);
    EXPECT_EQ(got.m_nPrefixStart, caret - 2);
    EXPECT_EQ(Texts(got.m_list), (Words{"index", "inner", "int", "interface"}));
    EXPECT_EQ(got.m_list.At(2).m_nData, COMPLETE_WORD); // "int" of the text came first

    auto [text2, caret2] = Marked("int index;\nx.|");
    SetStoreText(store, text2, 1, &KeywordSyntaxes());
    got = GatherCompletion(store, caret2, &file);
    ASSERT_EQ(Texts(got.m_list), (Words{"in", "index"}));
    EXPECT_EQ(got.m_list.Description(0), "a member");
    EXPECT_EQ(got.m_list.At(1).m_nData, COMPLETE_MEMBER);
}

// ---- the member file

struct MemberRun {
    Words members;
    Words descriptions;
    CMemberFileError error;
    std::vector<std::string> reported;
};

MemberRun ReadMembers(const std::string& file, const std::string& line, bool bCase = true) {
    MemberRun run;
    CCompleteList list(bCase);
    run.error =
        ReadMemberFile(file, line, bCase, list, [&](const std::string& t, const std::string&) {
            run.reported.push_back(t);
        });
    for (int i = 0; i < list.Count(); ++i) {
        run.members.push_back(list.At(i).m_strText);
        run.descriptions.emplace_back(list.Description(i));
    }
    return run;
}

const char kVariableDot[] = "/[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)\\.$/ JustBefore \\1\n"
                            "!file\n"
                            "Open # opens the file\n"
                            "Close\n"
                            "!other\n"
                            "Other\n";

TEST(MemberFileTest, SectionPickedByTheTaggedName) {
    struct Case {
        const char* line;
        Words members;
    };
    const Case cases[] = {
        {" file.", {"Close", "Open"}},
        {"x = other.", {"Other"}},
        {"x = file. y", {}}, // another word between
        {"x = file", {}},
        {"x = files.", {}}, // no section of that tag
        {"", {}},
    };
    for (const Case& c : cases) {
        const MemberRun run = ReadMembers(kVariableDot, c.line);
        EXPECT_FALSE(run.error.Failed()) << c.line;
        EXPECT_EQ(run.members, c.members) << c.line;
    }
    const MemberRun run = ReadMembers(kVariableDot, " file.");
    EXPECT_EQ(run.descriptions, (Words{"", "opens the file"}));
}

TEST(MemberFileTest, FaultsWithTheirMessagesAndLines) {
    struct Case {
        const char* file;
        const char* line;
        int errorLine;
        const char* message;
        bool bReported; // by the pattern engine
    };
    const Case cases[] = {
        {"\n\n  /abc JustBefore x\n", "abc", 2, "The closing '/' of /regExp/ is missing", false},
        {"/a\\/ JustBefore x\n", "a/", 0, "The closing '/' of /regExp/ is missing", false},
        {"# fine\n/a/ Before x\n", "a", 1, "\"JustBefore\" or \"InThatRow\" expected!", false},
        {"/a/JustBefore\n", "a", 0, "The member tag is missing from the search-row!", false},
        {"\t/a[/ JustBefore x\n", "a", 0, "", true},
        {"/(a/ JustBefore x\n", "a", 0, "", true},
    };
    for (const Case& c : cases) {
        const MemberRun run = ReadMembers(c.file, c.line);
        EXPECT_EQ(run.error.m_nLine, c.errorLine) << c.file;
        EXPECT_EQ(run.error.m_strMessage, c.message) << c.file;
        EXPECT_EQ(run.reported.size(), c.bReported ? 1u : 0u) << c.file;
    }
    // a row that does not apply has no tag to miss
    EXPECT_FALSE(ReadMembers("/a/JustBefore\n", "b").error.Failed());
    // a pattern the matcher cannot understand is reported and finds nothing
    const MemberRun odd = ReadMembers("/x|(b)/ JustBefore t\n!t\nm\n", "b");
    EXPECT_FALSE(odd.error.Failed());
    EXPECT_EQ(odd.members, Words{});
    ASSERT_EQ(odd.reported.size(), 1u);
    EXPECT_NE(odd.reported[0].find("Cannot understand."), std::string::npos) << odd.reported[0];
}

TEST(MemberFileTest, RowsAndSections) {
    struct Case {
        const char* file;
        const char* line;
        Words members;
    };
    const Case cases[] = {
        // only the first matching section is read
        {"/x$/ JustBefore t\n!t\nfirst\n!t\nsecond\n", "x", {"first"}},
        // a section before the row that finds its tag is passed over
        {"!t\nearly\n/x$/ JustBefore t\n!t\nlate\n", "x", {"late"}},
        // InThatRow: a match anywhere before the caret, the nearest start wins
        {"/(a|b)[0-9]/ InThatRow \\1\n!a\nfrom a\n!b\nfrom b\n", "a1 b2 z", {"from b"}},
        {"/(a|b)[0-9]/ InThatRow \\1\n!a\nfrom a\n!b\nfrom b\n", "a1 b z", {"from a"}},
        {"/(a|b)[0-9]/ JustBefore \\1\n!a\nfrom a\n!b\nfrom b\n", "a1 b2 z", {}},
        // the keyword ignores case; the tag is trimmed; a header is trimmed
        {"/x/ justbefore   t  \n  !  t  \n  m1  \n\n   m2   # d\n", "x", {"m1", "m2"}},
        // \/ stands for a slash
        {"/a\\/b/ JustBefore ab\n!ab\nslash\n", "a/b", {"slash"}},
        // a search row ends the section
        {"/x/ JustBefore t\n!t\none\n/y/ JustBefore u\ntwo\n", "x", {"one"}},
        // several rows apply: the first section of any found tag is read
        {"/x/ JustBefore t\n/x/ InThatRow u\n!u\nfrom u\n!t\nfrom t\n", "x", {"from u"}},
        // CR LF line ends
        {"/x/ JustBefore t\r\n!t\r\nm # d\r\n", "x", {"m"}},
    };
    for (const Case& c : cases) {
        const MemberRun run = ReadMembers(c.file, c.line);
        EXPECT_FALSE(run.error.Failed()) << c.file << ": " << run.error.m_strMessage;
        EXPECT_EQ(run.members, c.members) << c.file;
    }
    EXPECT_EQ(ReadMembers("/x/ JustBefore t\r\n!t\r\nm #  d \r\n", "x").descriptions, (Words{"d"}));
}

TEST(MemberFileTest, CaseOfTheSyntax) {
    const char file[] = "/file\\./ JustBefore f\n!f\nOpen\n";
    EXPECT_EQ(ReadMembers(file, "FILE.", true).members, Words{});
    EXPECT_EQ(ReadMembers(file, "FILE.", false).members, Words{"Open"});
}

TEST(MemberFileTest, LineBeforeCaretIsTheCaretsLineAtMostFourKilobytes) {
    const std::string text = "first\nsecond line\nthird";
    EXPECT_EQ(LineBeforeCaret(text, 13), "second ");
    EXPECT_EQ(LineBeforeCaret(text, 6), "");
    EXPECT_EQ(LineBeforeCaret(text, int(text.size())), "third");
    const std::string longLine = "\n" + std::string(10000, 'a') + "b.";
    const std::string_view cut = LineBeforeCaret(longLine, int(longLine.size()));
    EXPECT_EQ(cut.size(), size_t(kMemberLineReach));
    EXPECT_EQ(cut.substr(cut.size() - 2), "b.");
}

// ---- placement

TEST(CompletePlaceTest, PopupBelowTheCaretInsideItsScreen) {
    const CPlaceRect screen{0, 0, 1000, 800};
    const CPlaceRect right{1000, 0, 1000, 800}; // a second screen
    struct Case {
        int items, x, y;
        CPlaceRect screen;
        CPlaceRect expected;
    };
    const Case cases[] = {
        {3, 100, 200, screen, {100, 216, 162, 3 * 18 + 6 + 2}},
        {50, 100, 200, screen, {100, 216, 162, 182}},       // at most 180 tall
        {3, 900, 200, screen, {740, 216, 162, 62}},         // no room on the right
        {50, 100, 700, screen, {100, 700 - 180, 162, 182}}, // no room below
        {3, 990, 790, screen, {830, 790 - 60, 162, 62}},
        {3, 1100, 200, right, {1100, 216, 162, 62}},
        {3, 1950, 200, right, {1790, 216, 162, 62}},
        {3, -5, 200, screen, {0, 216, 162, 62}}, // kept inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceCompletePopup(c.items, 18, c.x, c.y, 16, c.screen), c.expected)
            << c.items << " at " << c.x << "," << c.y;
}

TEST(CompletePlaceTest, TipRightOfThePopupElseLeft) {
    const CPlaceRect screen{0, 0, 1000, 800};
    EXPECT_EQ(PlaceCompleteTip({100, 216, 162, 62}, 230, 200, 14, screen),
              (CPlaceRect{262, 230, 220, 18}));
    EXPECT_EQ(PlaceCompleteTip({700, 216, 162, 62}, 230, 200, 14, screen),
              (CPlaceRect{480, 230, 220, 18}));
    EXPECT_EQ(PlaceCompleteTip({100, 790, 162, 62}, 795, 200, 14, screen).Bottom(), 800);
}

} // namespace
