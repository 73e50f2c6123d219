// Random patterns and texts: the engine must never crash, hang or read outside its text, and
// its search must agree with the plain step-by-step walk.
#include "RegReference.h"
#include "RegTestUtil.h"

#include "regexp/FindText.h"
#include "regexp/RegParser.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Feeds generated patterns and texts to the engine and checks each answer against a slower,
// simpler one. RandomPattern glues these tokens together, RandomText and RandomPos supply the
// input, and SameSearch runs RefSearch over the compiled items and then the engine's own Search.
// FindText is checked the same way against NaiveFind. The random byte test has no reference and
// checks only bounds and messages. Each test seeds its own generator with a constant, so a failure
// can be run again.
const char* const kTokens[] = {
    "a",
    "b",
    "ab",
    "abc",
    "x",
    "_",
    "A",
    "(",
    ")",
    "|",
    "*",
    "+",
    "?",
    "{2}",
    "{1,3}",
    "{0,}",
    "{0}",
    "{3,1}",
    "[a-c]",
    "[^b]",
    "[]",
    "[",
    "]",
    "\\",
    "\\d",
    "\\w",
    "\\s",
    "\\W",
    "\\x61",
    "\\x",
    "\\o",
    "\\o142",
    "^",
    "$",
    ".",
    "{",
    "}",
    "\\*",
    "\\1",
    "\n",
    "{99999999999}",
    "{1,99999999999}",
    "{0,40}",
    "{2,}",
    "\\x100",
    "\\.",
    "\\(",
    " ",
    "-",
    "[a-]",
    "[\\]]",
};

// Joins 0 to 7 tokens with no regard for syntax, so many results do not compile and the callers
// must skip those. Neighbours can also merge: a lone backslash followed by * becomes an escaped
// star.
std::string RandomPattern(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, 7);
    std::uniform_int_distribution<size_t> pick(0, std::size(kTokens) - 1);
    std::string s;
    for (int n = count(rng); n > 0; --n)
        s += kTokens[pick(rng)];
    return s;
}

// Gives 0 to nMax characters. A letter listed twice in the alphabet comes up twice as often:
// "aaaab" yields an a four times in five. The alphabet must not be empty, or size() - 1 wraps
// around.
std::string RandomText(std::mt19937& rng, const char* alphabet, int nMax) {
    const std::string chars(alphabet);
    std::uniform_int_distribution<int> len(0, nMax);
    std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
    std::string s;
    for (int n = len(rng); n > 0; --n)
        s += chars[pick(rng)];
    return s;
}

// Both ends lie outside the text on purpose: -1 is before it and size() is just past its last
// byte.
int RandomPos(std::mt19937& rng, const std::string& text) {
    return std::uniform_int_distribution<int>(-1, static_cast<int>(text.size()))(rng);
}

// Compares one search of the engine with the reference walk; false when they differ.
::testing::AssertionResult SameSearch(CRegExp& re, const std::string& text, int nPos,
                                      bool bForward) {
    int nRefLen = 0;
    std::vector<CRegCapture> caps;
    const int nRef = RefSearch(re.Items(), re.m_bMatchCase, text, nPos, bForward, nRefLen, caps);
    // Without an answer from the walk there is nothing to compare, so this counts as agreement. A
    // test that needs a real comparison must rule it out first.
    if (nRef == REF_GAVE_UP)
        return ::testing::AssertionSuccess();
    int nLen = 0;
    const int nAt = re.Search(text, nPos, nLen, bForward ? REG_OPT_FORWARD : 0);
    // The walk has several negative results while the engine returns -1 for them all; only
    // HasMatchError tells an or error from a plain miss.
    const bool bReport = nRef == REF_OR_REPORT;
    if (nAt != (nRef < 0 ? -1 : nRef) || re.HasMatchError() != bReport)
        return ::testing::AssertionFailure()
               << "at " << nAt << " expected " << nRef << " report " << re.HasMatchError();
    if (nAt < 0)
        return ::testing::AssertionSuccess();
    // Result 0 is the whole match and the groups follow it, hence one entry more than the walk's
    // captures.
    if (nLen != nRefLen || re.m_results.size() != caps.size() + 1 ||
        re.m_results[0] != text.substr(nAt, nLen))
        return ::testing::AssertionFailure() << "length " << nLen << " expected " << nRefLen;
    for (size_t i = 0; i < caps.size(); ++i) {
        // A capture can end before it starts, and then its text must be empty. Unclamped, the
        // negative count would turn into a huge size_t and substr would return the rest of the
        // text.
        const int n = std::max(0, caps[i].nEnd - caps[i].nStart);
        if (re.m_results[i + 1] != text.substr(caps[i].nStart, n))
            return ::testing::AssertionFailure() << "capture " << i + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST(RegFuzz, SearchAgreesWithStepByStepWalk) {
    std::mt19937 rng(20240501);
    int nCompared = 0;
    for (int i = 0; i < 120000; ++i) {
        const std::string strPattern = RandomPattern(rng);
        CRegExp re;
        re.m_bMatchCase = (i & 1) != 0;
        if (!re.Compile(strPattern))
            continue;
        for (int t = 0; t < 2; ++t) {
            const std::string text = RandomText(rng, "aAbBcx_ \n1", 24);
            // The first round starts at 0, so at least one search covers the whole text; the
            // second may start anywhere, even out of range.
            const int nPos = t == 0 ? 0 : RandomPos(rng, text);
            ASSERT_TRUE(SameSearch(re, text, nPos, true))
                << "pattern " << strPattern << " text " << text << " from " << nPos;
            ASSERT_TRUE(SameSearch(re, text, RandomPos(rng, text), false))
                << "pattern " << strPattern << " text " << text << " backward";
            ++nCompared;
        }
    }
    // Patterns that fail to compile are skipped, so this floor keeps the test from passing with
    // hardly anything compared.
    EXPECT_GT(nCompared, 50000);
}

// The shapes the search plans take short cuts for: groups and alternatives in front, a
// leading ^, and a leading run under a repeat whose cap is shorter than the text's runs.
TEST(RegFuzz, PlannedShapesAgreeWithStepByStepWalk) {
    const char* const kAlternatives[] = {"a", "ab", "b", "[ab]", "x", "A", "[^a]", "\\d"};
    const char* const kTails[] = {"",    "b",  "_",    "x",     "$",  "*",  "+",
                                  "?",   "{2}", "[a-c]", "|a",  "ab", "_id", "ab^"};
    const char* const kRuns[] = {".", "[ab]", "[^x]", "a", "[a ]", "\\w"};
    const char* const kCaps[] = {"*", "+", "{0,3}", "{1,2}", "{2,5}", "{3}"};
    std::mt19937 rng(15);
    // The list is taken by reference and so stays an array, which lets std::size count it and one
    // lambda serve lists of different lengths.
    auto pick = [&](const auto& list) {
        return std::string(
            list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)]);
    };
    int nCompared = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string strPattern;
        switch (i % 4) {
        case 0: // (p|q|..)tail, the group perhaps repeated
            // A multiple of 8 gets a third alternative and a multiple of 3 a second tail. With i =
            // 24 both apply, giving for example (a|b|x)*_ where the first tail repeats the group.
            strPattern = "(" + pick(kAlternatives) + "|" + pick(kAlternatives) +
                         (i % 8 == 0 ? "|" + pick(kAlternatives) : "") + ")" +
                         (i % 3 == 0 ? pick(kTails) : "") + pick(kTails);
            break;
        case 1:
            // With no group around it, the or joins just its two neighbours, and the tail "|a"
            // makes a chain such as a|b|a.
            strPattern = pick(kAlternatives) + "|" + pick(kAlternatives) + pick(kTails);
            break;
        case 2:
            strPattern = "^" + pick(kRuns) + pick(kCaps) + pick(kTails);
            break;
        default:
            strPattern = pick(kRuns) + pick(kCaps) + (i % 2 ? "$" : pick(kTails));
            break;
        }
        CRegExp re;
        re.m_bMatchCase = (i & 1) != 0;
        if (!re.Compile(strPattern))
            continue;
        // Every fifth text is mostly a, which gives runs longer than caps such as {0,3}.
        const std::string text = RandomText(rng, i % 5 ? "aab x\n_1" : "aaaab", 40);
        ASSERT_TRUE(SameSearch(re, text, RandomPos(rng, text), true))
            << "pattern " << strPattern << " text " << text;
        ASSERT_TRUE(SameSearch(re, text, RandomPos(rng, text), false))
            << "pattern " << strPattern << " text " << text << " backward";
        ++nCompared;
    }
    EXPECT_GT(nCompared, 30000);
}

// One long line: the capped repeat must find the same, late start as the walk.
TEST(RegFuzz, LongRunUnderACappedRepeat) {
    for (const char* strPattern : {"[ab]{1,7}$", ".{3,40}x", "[^x]{2,9}x", "a{1,5}$"}) {
        CRegExp re;
        ASSERT_TRUE(re.Compile(strPattern));
        // The b sits inside the run and x ends it at index nLen. [^x]{2,9}x takes nine bytes and
        // gives none back, so the first start that works is nLen - 9: 1, 51 and 4991. a{1,5}$
        // finds nothing, as the lines end in x and b.
        for (int nLen : {10, 60, 5000}) {
            std::string text(size_t(nLen), 'a');
            text[size_t(nLen / 2)] = 'b';
            text += "x\nab";
            int nRefLen = 0;
            std::vector<CRegCapture> caps;
            // SameSearch accepts a walk that gave up, so this line makes sure that the comparison
            // below really happens.
            ASSERT_NE(RefSearch(re.Items(), false, text, 0, true, nRefLen, caps), REF_GAVE_UP);
            ASSERT_TRUE(SameSearch(re, text, 0, true)) << strPattern << " " << nLen;
        }
    }
    // .* stops at its cap of 32768: on a longer line only the last 32768 bytes reach the end.
    CRegExp re;
    ASSERT_TRUE(re.Compile(".*$"));
    const std::string text = "ab\n" + std::string(100000, 'c') + "\nd";
    int nLen = 0;
    // The run starts at 3 and ends at 100003, so the first start within reach of its end is 100003
    // - 32768 = 67235. The length is one more than the cap because $ takes the newline too. One
    // byte earlier the run stops short of the newline and Match fails.
    EXPECT_EQ(re.Search(text, 3, nLen, REG_OPT_FORWARD), 3 + 100000 - REG_STAR_MAX);
    EXPECT_EQ(nLen, REG_STAR_MAX + 1);
    EXPECT_EQ(re.Match(text, 3 + 100000 - REG_STAR_MAX), REG_STAR_MAX + 1);
    EXPECT_EQ(re.Match(text, 3 + 100000 - REG_STAR_MAX - 1), -1);
}

TEST(RegFuzz, RandomBytesStayInsideTheText) {
    // A pattern that is refused must carry one of these messages; an empty or unknown one fails
    // the test.
    static const std::set<std::string> kMessages = {
        RegMsg::kOpenBracketMissing, RegMsg::kCloseBracketMissing, RegMsg::kOpenBraceMissing,
        RegMsg::kCloseBraceMissing,  RegMsg::kCannotUnderstand,    RegMsg::kTagged,
        RegMsg::kHexFormat,          RegMsg::kOctalFormat,         RegMsg::kGroups};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> special(0, 1);
    const std::string strSpecial = "()[]{}|*+?\\^$.,0123456789xo-";
    std::uniform_int_distribution<size_t> pickSpecial(0, strSpecial.size() - 1);
    for (int i = 0; i < 150000; ++i) {
        std::string strPattern;
        // Gives 0 to 15 characters, about half of them from the special list, so that brackets and
        // escapes turn up often among the raw bytes. A zero byte is never drawn.
        for (int n = byte(rng) % 16; n > 0; --n)
            strPattern +=
                special(rng) ? strSpecial[pickSpecial(rng)] : static_cast<char>(byte(rng));
        CRegExp re;
        if (!re.Compile(strPattern)) {
            ASSERT_EQ(kMessages.count(re.LastError().strMessage), 1u) << strPattern;
            continue;
        }
        // The text lives in a buffer of its own size, so a read past it trips the sanitizer.
        const std::string text = RandomText(rng, "ab\n(){}*x0\x80\xff ", 40);
        std::vector<char> exact(text.begin(), text.end());
        const std::string_view view(exact.data(), exact.size());
        int nLen = 0;
        for (int nOpt : {0, 1}) {
            // Backward starts on the last byte, which is -1 for an empty text, so that case is
            // tried as well.
            const int nFrom = nOpt ? 0 : static_cast<int>(text.size()) - 1;
            const int nAt = re.Search(view, nFrom, nLen, nOpt);
            ASSERT_GE(nAt, -1);
            if (nAt >= 0) {
                ASSERT_LE(nAt + nLen, static_cast<int>(text.size()));
            }
        }
        // When the size is a multiple of 7 the last p is the end of the text: 14 bytes are tried
        // at 0, 7 and 14, and at 14 no match may be longer than 0.
        for (int p = 0; p <= static_cast<int>(text.size()); p += 7)
            ASSERT_LE(re.Match(view, p), static_cast<int>(text.size()) - p);
    }
}

// Runs longer than one string item holds are split, and match exactly as one string would.
TEST(RegFuzz, LongRunsMatchAsOneString) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> len(200, 800);
    for (int i = 0; i < 60; ++i) {
        // A maximum of 0 makes this an empty string; the loop below adds the 200 to 800
        // characters.
        std::string strRun = RandomText(rng, "aB_9", 0);
        for (int n = len(rng); n > 0; --n)
            strRun += "aB_9"[rng() % 4];
        std::string text = RandomText(rng, "aB_9 ", 30) + strRun + RandomText(rng, " ab", 30);
        // The middle always falls inside the run, as each side adds at most 30 bytes. Flipping
        // 0x20 turns a into A, which breaks only the match with case, while _ and 9 become other
        // bytes and break both.
        text[text.size() / 2] ^= (i % 3 == 0) ? 0x20 : 0; // sometimes break the run
        for (bool bCase : {false, true}) {
            CRegExp re;
            re.m_bMatchCase = bCase;
            ASSERT_TRUE(re.Compile(strRun));
            for (const CRegItem& item : re.Items())
                ASSERT_EQ(item.nType, REG_STRING);
            int nLen = 0;
            // The run holds no special characters, so a plain text search must give the same
            // position as the engine and the walk.
            const int nWant = FindText(text, strRun, 0, REG_OPT_FORWARD | (bCase ? 2 : 0));
            EXPECT_EQ(re.Search(text, 0, nLen, REG_OPT_FORWARD), nWant);
            std::vector<CRegCapture> caps;
            int nRefLen = 0;
            EXPECT_EQ(RefSearch(re.Items(), bCase, text, 0, true, nRefLen, caps), nWant);
        }
    }
}

// Option bit 1 walks forward, else backward; 2 compares case; 4 wants whole words. A start outside
// the text returns -1 at once, and an empty search text matches at the first position tried unless
// the word check refuses it.
int NaiveFind(const std::string& text, const std::string& what, int nPos, int nOptions) {
    auto fold = [&](char c) { return (nOptions & 2) ? c : (c >= 'A' && c <= 'Z' ? c + 32 : c); };
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (; nPos >= 0 && nPos < static_cast<int>(text.size()); nPos += (nOptions & 1) ? 1 : -1) {
        // The length check comes first, and a false result stops the loop before it indexes past
        // the text.
        bool bSame = nPos + what.size() <= text.size();
        for (size_t i = 0; bSame && i < what.size(); ++i)
            bSame = fold(text[nPos + i]) == fold(what[i]);
        // The edges of the text count as word ends and an underscore as a word character: a whole
        // word search for a in "_a a" refuses index 1 and returns 3.
        if (bSame && (nOptions & 4))
            bSame = (nPos == 0 || !word(text[nPos - 1])) &&
                    (nPos + what.size() >= text.size() || !word(text[nPos + what.size()]));
        if (bSame)
            return nPos;
    }
    return -1;
}

TEST(RegFuzz, FindTextAgreesWithPlainLoop) {
    std::mt19937 rng(5);
    for (int i = 0; i < 40000; ++i) {
        // Long texts too, so that the vector loops run.
        const std::string text = RandomText(rng, "aAbB_ ,\nkK", i % 10 == 0 ? 300 : 50);
        const std::string what = RandomText(rng, "aAbBkK_ ", 4);
        const int nPos = RandomPos(rng, text);
        // Three bits give 0 to 7, so all mixes of direction, case and whole word occur.
        const int nOptions = static_cast<int>(rng() % 8);
        ASSERT_EQ(FindText(text, what, nPos, nOptions), NaiveFind(text, what, nPos, nOptions))
            << "text " << text << " what " << what << " pos " << nPos << " opt " << nOptions;
    }
}

} // namespace
