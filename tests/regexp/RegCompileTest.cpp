// Compilation: each token, set and escape, and each error message.
#include "RegTestUtil.h"

#include "regexp/RegParser.h"

#include <gtest/gtest.h>

namespace {

// Compiles patterns through CCompiled and compares the resulting items, or the reported error,
// with literal expectations. Describe turns an item list into text for the token tables, while
// Members lists the bytes of a single set. Failed patterns must yield exactly one message and
// leave the expression uncompiled, and a later Compile on the same object must work again.
struct CTokenCase {
    const char* pszPattern;
    const char* pszItems;
};

TEST(RegCompile, TokensGiveTheirItems) {
    // A repeat is an item of its own, placed after the item it applies to, so "abc*" must give up
    // its last letter: S:ab, then C:Cc, then R:0,32768. A lone letter becomes a set of both cases,
    // but [x] and \x78 keep just the one given. An open upper bound in braces is -1, unlike the
    // 32768 of * and +, and a bound too large for an int is held at 2147483647.
    const CTokenCase cases[] = {
        {"", ""},
        {"^", "BOL"},
        {"$", "EOL"},
        {"(a)", "OPEN C:Aa CLOSE"},
        {"a*", "C:Aa R:0,32768"},
        {"a+", "C:Aa R:1,32768"},
        {"a?", "C:Aa R:0,1"},
        {"a{2,5}", "C:Aa R:2,5"},
        {"a{3}", "C:Aa R:3,3"},
        {"a{3,}", "C:Aa R:3,-1"},
        {"a{0012,99999999999}", "C:Aa R:12,2147483647"},
        {"a|b", "C:Aa OR C:Bb"},
        {".", "C#254"},
        {"abc", "S:abc"},
        {"ab*", "S:a C:Bb R:0,32768"},
        {"abc*", "S:ab C:Cc R:0,32768"},
        {"abc+d", "S:ab C:Cc R:1,32768 C:Dd"},
        {"ab{2}", "S:a C:Bb R:2,2"},
        {"a_9", "S:a_9"},
        {"x", "C:Xx"},
        {"_", "C:_"},
        {"7", "C:7"},
        {"x y", "C:Xx C:  C:Yy"},
        {"\xe9", "C:\xe9"},
        {"[x]", "C:x"},
        {"\\x78", "C:x"},
        {"\\x41", "C:A"},
        {"*a", "R:0,32768 C:Aa"},
    };
    for (const CTokenCase& c : cases) {
        CCompiled re(c.pszPattern);
        // ASSERT leaves the whole test, so later rows are not tried once a pattern fails to
        // compile.
        ASSERT_TRUE(re.bOk) << c.pszPattern;
        EXPECT_TRUE(re.texts.empty());
        EXPECT_EQ(Describe(re.re.Items()), c.pszItems) << c.pszPattern;
    }
}

// Of the 256 byte values two are left out, which is the 254 in the token table's C#254.
TEST(RegCompile, DotIsEveryByteButNulAndLineFeed) {
    CCompiled re(".");
    const CRegItem& item = re.re.Items().at(0);
    EXPECT_FALSE(item.data[0]);
    EXPECT_FALSE(item.data['\n']);
    EXPECT_TRUE(item.data['\r'] && item.data[0xFF] && item.data[1]);
}

TEST(RegCompile, RunsLongerThanAnItemAreSplit) {
    // A string item holds at most 255 characters, so 600 splits into 255 + 255 + 90.
    const std::string strRun(600, 'w');
    CCompiled re(strRun);
    EXPECT_EQ(Describe(re.re.Items()), "S:" + std::string(255, 'w') + " S:" +
                                           std::string(255, 'w') + " S:" + std::string(90, 'w'));
    // The star takes the last of the 257 letters as its own set, and the 256 left over split into
    // 255 + 1.
    CCompiled starred(std::string(257, 'q') + "*");
    EXPECT_EQ(Describe(starred.re.Items()), "S:" + std::string(255, 'q') + " S:q C:Qq R:0,32768");
}

struct CSetCase {
    const char* pszPattern;
    // Expected bytes in ascending order, whatever the order in the pattern: [.*] is written here
    // as "*.".
    std::string strMembers;
};

TEST(RegCompile, SetsAndEscapesHoldTheirMembers) {
    const std::string strDigits = "0123456789";
    const std::string strAlnum = strDigits + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Starts at 1 because NUL is not expected among the members even of a negated set, and counts
    // upwards to match the ascending order of the other rows.
    auto allBut = [](const std::string& except) {
        std::string s;
        for (int c = 1; c < 256; ++c)
            if (except.find(static_cast<char>(c)) == std::string::npos)
                s += static_cast<char>(c);
        return s;
    };
    // Inside brackets a backslash still escapes "]", but \d there is just a backslash and a d. A
    // reversed range such as [c-a] equals [a-c]. The underscore is not part of \w. Leading zeros
    // do not count against a number's size, so \x0000041 is 0x41, "A".
    const CSetCase cases[] = {
        {"[abc]", "abc"},
        {"[a-c]", "abc"},
        {"[c-a]", "abc"},
        {"[-a]", "-a"},
        {"[a-]", "-a"},
        {"[A]", "A"},
        {"[]", ""},
        {"[\\]]", "]"},
        {"[\\d]", "\\d"},
        {"[.*]", "*."},
        {"[^a]", allBut("a")},
        {"[^]", allBut("")},
        {"\\$", "$"},
        {"\\(", "("},
        {"\\)", ")"},
        {"\\+", "+"},
        {"\\.", "."},
        {"\\?", "?"},
        {"\\[", "["},
        {"\\\\", "\\"},
        {"\\]", "]"},
        {"\\^", "^"},
        {"\\{", "{"},
        {"\\|", "|"},
        {"\\}", "}"},
        {"\\d", strDigits},
        {"\\D", allBut(strDigits)},
        {"\\s", "\t\n\v\f\r "},
        {"\\S", allBut("\t\n\v\f\r ")},
        {"\\w", strAlnum},
        {"\\W", allBut(strAlnum)},
        {"\\t", "\t"},
        {"\\n", "\n"},
        {"\\r", "\r"},
        {"\\f", "\f"},
        {"\\v", "\v"},
        {"\\x4a", "J"},
        {"\\x4A", "J"},
        {"\\x0000041", "A"},
        {"\\xff", "\xff"},
        {"\\x0", ""},
        {"\\o101", "A"},
        {"\\o377", "\xff"},
    };
    for (const CSetCase& c : cases) {
        CCompiled re(c.pszPattern);
        ASSERT_TRUE(re.bOk) << c.pszPattern;
        // Items()[0] is read below, so the count has to be settled first.
        ASSERT_EQ(re.re.Items().size(), 1u) << c.pszPattern;
        EXPECT_EQ(re.re.Items()[0].nType, REG_SET);
        EXPECT_EQ(Members(re.re.Items()[0]), c.strMembers) << c.pszPattern;
    }
}

struct CErrorCase {
    const char* pszPattern;
    // The pattern from the failing token to its end, as in "\0y" for "x\0y", or the word Brackets
    // when the parentheses do not pair up.
    const char* pszWhere;
    const char* pszMessage;
};

TEST(RegCompile, ErrorsAreReportedOnceWithWhereAndMessage) {
    // With braces, the message depends on how far reading got: without a first number it is
    // "Cannot understand.", after one it is the missing "}". Numeric escapes must fit a byte, so
    // \x100 and \o400, both 256, fail. In [a-\] the backslash escapes the bracket, leaving the set
    // open. Equal counts of parentheses are not enough, since ")(" closes before it opens.
    const CErrorCase cases[] = {
        {"a]b", "]b", "'[' is missing."},
        {"x[ab", "[ab", "']' is missing."},
        {"[a-\\]", "[a-\\]", "']' is missing."},
        {"a}", "}", "'{' is missing.\r Tip: if you want to find a '}' char, type \\}"},
        {"a{2", "{2", "'}' is missing."},
        {"a{2,x}", "{2,x}", "'}' is missing."},
        {"a{2;3}", "{2;3}", "'}' is missing."},
        {"a{x}", "{x}", "Cannot understand."},
        {"a{,3}", "{,3}", "Cannot understand."},
        {"a{", "{", "Cannot understand."},
        {"a\\*", "\\*", "Cannot understand."},
        {"\\q", "\\q", "Cannot understand."},
        {"ab\\", "\\", "Cannot understand."},
        {"\\1", "\\1", "Tagged expressions are not allowed"},
        {"x\\0y", "\\0y", "Tagged expressions are not allowed"},
        {"\\x100", "\\x100", "Hexa number format is "},
        {"\\x", "\\x", "Hexa number format is "},
        {"\\xg", "\\xg", "Hexa number format is "},
        {"\\o8", "\\o8", "Octal number format is "},
        {"\\o400", "\\o400", "Octal number format is "},
        {"\\o", "\\o", "Octal number format is "},
        {"(a", "Brackets", "Problem with curly brackets."},
        {"a)", "Brackets", "Problem with curly brackets."},
        {")(", "Brackets", "Problem with curly brackets."},
        {"((a)", "Brackets", "Problem with curly brackets."},
    };
    for (const CErrorCase& c : cases) {
        CCompiled re(c.pszPattern);
        EXPECT_FALSE(re.bOk) << c.pszPattern;
        EXPECT_FALSE(re.re.IsCompiled());
        ASSERT_EQ(re.texts.size(), 1u) << c.pszPattern;
        std::string strWant = "\"";
        strWant.append(c.pszWhere).append("\" : ").append(c.pszMessage);
        EXPECT_EQ(re.texts[0], strWant) << c.pszPattern;
        EXPECT_EQ(re.captions[0], "RegExp error:");
        // LastError keeps the bare message; the quoted place is added only in the reported text.
        EXPECT_EQ(re.re.LastError().strMessage, c.pszMessage);
        // A compile error is kept apart from errors raised while matching.
        EXPECT_FALSE(re.re.HasMatchError());
    }
}

TEST(RegCompile, MessageTextHasTheQuotedPlaceFirst) {
    CCompiled re("x(y))");
    ASSERT_EQ(re.texts.size(), 1u);
    EXPECT_EQ(re.texts[0], "\"Brackets\" : Problem with curly brackets.");
}

TEST(RegCompile, FailedPatternNeverMatchesAndRecompileWorks) {
    CCompiled re("(a");
    int nLen = 0;
    // With no compiled pattern both calls give the ordinary "no match" result, -1, even though the
    // text holds an "a".
    EXPECT_EQ(re.re.Match("a", 0), -1);
    EXPECT_EQ(re.re.Search("aaa", 0, nLen, REG_OPT_FORWARD), -1);
    ASSERT_TRUE(re.re.Compile("a"));
    // A successful Compile clears the error left by the failed one.
    EXPECT_FALSE(re.re.LastError().IsSet());
    EXPECT_EQ(re.re.Match("a", 0), 1);
}

TEST(RegCompile, PatternEndsAtNul) {
    CRegExp re;
    // The explicit length of 4 carries the NUL and the "(" into the view. An unclosed "(" would
    // fail to compile, so success shows that reading stopped at the NUL.
    ASSERT_TRUE(re.Compile(std::string_view("ab\0(", 4)));
    EXPECT_EQ(Describe(re.Items()), "S:ab");
}

} // namespace
