// Matching, searching and replacement templates.
#include "RegTestUtil.h"

#include "regexp/ReplaceAll.h"

#include <gtest/gtest.h>

namespace {

// Pins down, by fixed examples, what matching, searching and replacing return. CCompiled builds
// each pattern; Match then tries a single start, while Find walks the starts through Search. Both
// leave the whole match and the groups in m_results, and ExpandReplacement reads them from there,
// so a match has to come before a template is expanded. ReplaceAllMatches joins the two steps over
// a whole text.
struct CMatchCase {
    const char* pszPattern;
    std::string text;
    int nStart;
    bool bMatchCase;
    int nLength; // -1: no match
};

TEST(RegMatch, TableOfMatches) {
    // A $ takes the newline it stands before, so abc$ is 4 long on "abc\n" but 3 at the end of the
    // text. In a$^b the $ takes the newline, ^ then holds at index 2 and b makes the length 3.
    const CMatchCase cases[] = {
        {"a?", "aa", 0, false, 1},
        {"a{2}", "aaa", 0, false, 2},
        {"a{2}", "a", 0, false, -1},
        {"a{2,}", "aaaa", 0, false, 4},
        {"a{1,3}", "aaaaa", 0, false, 3},
        {"a{0}", "aa", 0, false, 1}, // tried once before the repeat is reached
        {"a*", "bbb", 0, false, 0},
        {"a+b", "aaab", 0, false, 4},
        {"abc$", "abc\n", 0, false, 4},
        {"abc$", "abc", 0, false, 3},
        {"abc$", "abcd", 0, false, -1},
        {"$", "", 0, false, 0},
        {"^b", "a\nb", 2, false, 1},
        {"^b", "ab", 1, false, -1},
        {"a$^b", "a\nb", 0, false, 3},
        // Nothing is given back: these never match.
        {"a*a", "aaaa", 0, false, -1},
        {".*x", "abx", 0, false, -1},
        {"[a-z]+z", "abz", 0, false, -1},
        // Single letters fold case always, strings only without match case.
        {"x", "X", 0, true, 1},
        {"[x]", "X", 0, false, -1},
        {"\\x78", "X", 0, false, -1},
        {"ab", "AB", 0, true, -1},
        {"ab", "AB", 0, false, 2},
        {"a", "A", 0, true, 1},
        {"\xe9", "\xc9", 0, false, -1},
        // Sets.
        {"[^a]", "\n", 0, false, 1},
        {".", "\n", 0, false, -1},
        {"\\d+", "123a", 0, false, 3},
        {"\\W", "_", 0, false, 1},
        {"\\w", "_", 0, false, -1},
        {"[]", "a", 0, false, -1},
        {"\\x0", "a", 0, false, -1},
        // An or joins only its two neighbours.
        {"a|b", "b", 0, false, 1},
        {"a|b", "a", 0, false, 1},
        {"q-a|b", "q-b", 0, false, 3},
        {"q-a|b", "b", 0, false, -1},
        {"ab|cd", "cd", 0, false, 2},
        // Groups and their repeats.
        {"(ab)*", "ababx", 0, false, 4},
        {"(ab)+c", "c", 0, false, -1},
        {"x(a|b)*y", "xabbay", 0, false, 6},
        {"(a*b)*c", "abaabc", 0, false, 6},
        // Passes that consume nothing end their repeat.
        {"(^)*x", "x", 0, false, 1},
        {"(a*){1,}b", "aab", 0, false, 3},
        {"(b*){2,}c", "xc", 0, false, -1},
        {"{1,}a", "a", 0, false, 1},
        {"()*", "z", 0, false, 0},
        {"a**", "aab", 0, false, 2},
        // Start beyond the text.
        {"a", "a", 2, false, -1},
        {"a", "a", -1, false, -1},
    };
    for (const CMatchCase& c : cases) {
        CCompiled re(c.pszPattern, c.bMatchCase);
        ASSERT_TRUE(re.bOk) << c.pszPattern;
        EXPECT_EQ(re.re.Match(c.text, c.nStart), c.nLength)
            << c.pszPattern << " on \"" << c.text << "\" from " << c.nStart;
        // Failed cases must skip this: a start of -1 or past the end would make substr throw.
        if (c.nLength >= 0) {
            EXPECT_EQ(re.re.m_results.at(0), c.text.substr(c.nStart, c.nLength));
        }
    }
}

// Each closing parenthesis ends the group that was opened first and is still open. The first one
// comes after "ab" and ends group 1, which began at 0; the second ends group 2, which began at 1,
// so it holds "bc".
TEST(RegMatch, NestedCapturesEndInTheOrderTheyOpened) {
    CCompiled re("(a(b)c)");
    ASSERT_EQ(re.re.Match("abc", 0), 3);
    EXPECT_EQ(re.re.m_results, (std::vector<std::string>{"abc", "ab", "bc"}));
    EXPECT_EQ(re.re.ExpandReplacement("[\\0] \\1-\\2"), "[abc] ab-bc");
}

// The second pass matches b, yet result 1 stays "a" and no further result is added.
TEST(RegMatch, RepeatedGroupKeepsItsFirstPass) {
    CCompiled re("(a|b)*");
    ASSERT_EQ(re.re.Match("ab", 0), 2);
    EXPECT_EQ(re.re.m_results, (std::vector<std::string>{"ab", "a"}));
}

// The results are "12-ab", "12" and "ab". A tag is one digit long, so \10 is result 1 followed by
// a 0.
TEST(RegMatch, ExpandReplacementTags) {
    CCompiled re("(\\d+)-(\\w+)");
    ASSERT_EQ(re.re.Match("12-ab!", 0), 5);
    struct {
        const char* pszTemplate;
        const char* pszOut;
    } cases[] = {
        {"\\2=\\1", "ab=12"},
        {"\\0\\0", "12-ab12-ab"},
        {"\\n\\\\x\\3", "\\n\\\\x\\3"}, // no result 3; other backslashes stay
        {"\\10", "120"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(re.re.ExpandReplacement(c.pszTemplate), c.pszOut) << c.pszTemplate;
}

// Captured text goes into the replacement as it is: a backslash and a digit inside it are not
// expanded again (they were, once per result, so nested groups multiplied the text: six groups
// over 96 bytes took 34 s and 50 MB).
TEST(RegMatch, ExpandReplacementInsertsCapturedTextAsItIs) {
    // The pattern is a group x, then a literal backslash and a 1, so the captured text itself
    // looks like a tag. Expanding it a second time would give "xx" in place of x\1.
    CCompiled tagged("(x)\\\\1");
    ASSERT_EQ(tagged.re.Match("x\\1", 0), 3);
    EXPECT_EQ(tagged.re.ExpandReplacement("\\0"), "x\\1");
    EXPECT_EQ(tagged.re.ExpandReplacement("\\1\\0"), "xx\\1");

    // All six groups span the whole text, so each result is the same 96 bytes, full of tags.
    CCompiled nested("((((((.*))))))");
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "\\1\\2\\3\\4\\5\\6";
    ASSERT_EQ(nested.re.Match(text.c_str(), 0), int(text.size()));
    ASSERT_EQ(nested.re.m_results.size(), 7u);
    EXPECT_EQ(nested.re.ExpandReplacement("\\0"), text);
    EXPECT_EQ(nested.re.ExpandReplacement("<\\6>"), "<" + text + ">");
    std::string replaced = text;
    // The count of 1 also shows that no empty match is replaced once the first has reached the end
    // of the text.
    EXPECT_EQ(ReplaceAllMatches(nested.re, replaced, "\\0"), 1);
    EXPECT_EQ(replaced, text);
}

TEST(RegSearch, WalksStartPositionsInBothDirections) {
    const std::string text = "a---------a";
    CCompiled re("a");
    EXPECT_EQ(re.Find(text, 0), std::make_pair(0, 1));
    EXPECT_EQ(re.Find(text, 1), std::make_pair(10, 1));
    EXPECT_EQ(re.Find(text, 10, 0), std::make_pair(10, 1));
    EXPECT_EQ(re.Find(text, 9, 0), std::make_pair(0, 1));
    EXPECT_EQ(re.Find(text, 11, 0).first, -1); // never at the end of the text
    EXPECT_EQ(re.Find(text, -1, 1).first, -1);
    CCompiled group("(-+)a");
    // Going backward moves only the start; the match itself still runs forward. At 5 it takes the
    // dashes 5 to 9 and the a at 10, six in all.
    EXPECT_EQ(group.Find(text, 5, 0), std::make_pair(5, 6));
    EXPECT_EQ(group.re.m_results.at(1), std::string(5, '-'));
}

TEST(RegSearch, EmptyMatchCountsAtTheStart) {
    CCompiled re("a*");
    EXPECT_EQ(re.Find("bab", 0), std::make_pair(0, 0));
    EXPECT_EQ(re.Find("bab", 1), std::make_pair(1, 1));
    // Search needs a start before the end of the text, so even an empty match is not found here or
    // in an empty text. Match has no such limit: $ matches "" at 0 in the table above.
    EXPECT_EQ(re.Find("bab", 3).first, -1);
    EXPECT_EQ(re.Find("", 0).first, -1);
}

// The search plans skip positions; these cases sit on the edges of what they may skip.
TEST(RegSearch, LeadingRunsAndLiterals) {
    // Option 1 goes forward, 0 backward. In "abcdx", [a-z]{2,3}x fails at 0, where it takes abc
    // and meets d, and matches at 1 with bcd and x. Backward from 12, "user_id ab_id" gives 9 with
    // length 4, because the b is reached before the a at 8.
    struct {
        const char* pszPattern;
        const char* pszText;
        int nPos;
        int nOptions;
        int nAt;
        int nLength;
    } cases[] = {
        {"[a-z]+_id", "Xuser_ix ab_id", 0, 1, 9, 5},
        {"[a-z]+_id", "ab_ic_id", 0, 1, 3, 5},
        {"[a-z]*_id", "AB_id", 0, 1, 2, 3},
        {"[a-z]{2,3}x", "abcdx", 0, 1, 1, 4},
        {"[a-w]{3,}x", "abx abcx", 0, 1, 4, 4},
        {"[a-w]{2,3}x", "abcdx", 0, 1, 1, 4},
        {"[a-w]{0,2}x", "abcx", 0, 1, 1, 3},
        {"[a-z]?b", "aab", 0, 1, 1, 2},
        {"[a-z]+", "12ab", 0, 1, 2, 2},
        {"[a-z]+_id", "user_id ab_id", 12, 0, 9, 4},
        {"checkpoint", "a CheckPoint b", 0, 1, 2, 10},
        {"checkpoint", "a CheckPoint b", 13, 0, 2, 10},
        {"checkpoint", "checkpoin", 0, 1, -1, 0},
    };
    for (const auto& c : cases) {
        CCompiled re(c.pszPattern);
        const auto found = re.Find(c.pszText, c.nPos, c.nOptions);
        EXPECT_EQ(found.first, c.nAt) << c.pszPattern << " in " << c.pszText;
        if (c.nAt >= 0) {
            EXPECT_EQ(found.second, c.nLength) << c.pszPattern << " in " << c.pszText;
            EXPECT_EQ(re.re.m_results.at(0), std::string(c.pszText).substr(c.nAt, c.nLength));
        }
    }
    CCompiled exact("checkpoint", true);
    EXPECT_EQ(exact.Find("CheckPoint checkpoint").first, 11);
}

// At 0 the a fails on c and the or finds a parenthesis on its right, which is an error and not a
// miss, so the a at index 4 is never reached. In "ab" the a matches, and the length of 2 shows
// that the b is still matched.
TEST(RegSearch, OrWithoutStringOrSetIsReportedNotShown) {
    CCompiled re("a|(b)");
    ASSERT_TRUE(re.bOk);
    EXPECT_EQ(re.Find("cccca").first, -1); // the first attempt stops the search
    EXPECT_TRUE(re.re.HasMatchError());
    EXPECT_EQ(re.re.LastError().Text(), "\"|(b)\" : Cannot understand.");
    EXPECT_TRUE(re.texts.empty());                  // nothing reached the compile reporter
    EXPECT_EQ(re.Find("ab"), std::make_pair(0, 2)); // the or skips what follows it
    EXPECT_FALSE(re.re.HasMatchError());
    // An or with nothing on its right raises the same error.
    CCompiled atEnd("x|");
    EXPECT_EQ(atEnd.re.Match("y", 0), -1);
    EXPECT_TRUE(atEnd.re.HasMatchError());
}

// These repeats can pass without consuming a byte, at every one of 200000 starts. If an empty pass
// did not end its repeat, the test would hang.
TEST(RegSearch, ZeroWidthLoopsEndOnLongTexts) {
    const std::string text(200000, 'x');
    for (const char* pszPattern : {"(b*){2,}c", "(^){0,}q", "{1,}q", "(()*)*q"}) {
        CCompiled re(pszPattern);
        ASSERT_TRUE(re.bOk) << pszPattern;
        EXPECT_EQ(re.Find(text).first, -1) << pszPattern;
    }
}

// In "bab" a* is empty at 0, takes the a at 1 and is empty again at 2. After an empty match the
// next byte is copied before the search goes on, which gives X b X X b. Inserted text is not
// searched again, or b to bb would not end.
TEST(RegReplace, ReplaceAllMovesOnAfterEmptyMatches) {
    struct {
        const char* pszPattern;
        const char* pszTemplate;
        const char* pszText;
        const char* pszOut;
        int nCount;
    } cases[] = {
        {"a*", "X", "bab", "XbXXb", 3},   {"^", "> ", "a\nb\n", "> a\n> b\n", 2},
        {"b", "bb", "abcb", "abbcbb", 2}, {"(a)(b)", "\\2\\1", "abab", "baba", 2},
        {"x", "", "xxx", "", 3},          {"q", "Q", "abc", "abc", 0},
    };
    for (const auto& c : cases) {
        CCompiled re(c.pszPattern);
        std::string text = c.pszText;
        EXPECT_EQ(ReplaceAllMatches(re.re, text, c.pszTemplate), c.nCount) << c.pszPattern;
        EXPECT_EQ(text, c.pszOut) << c.pszPattern;
    }
    CCompiled re("(a)");
    std::string text = "aa";
    // With false as the last argument the template goes in unexpanded, once for each of the two
    // matches.
    EXPECT_EQ(ReplaceAllMatches(re.re, text, "\\1\\1", false), 2);
    EXPECT_EQ(text, "\\1\\1\\1\\1");
}

} // namespace
