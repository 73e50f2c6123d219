/*
 * Runs the line scanner over short texts with small hand-made definitions and checks number
 * lengths, coloured runs, restart points and keyword lookup. Scan ties the parts together: it
 * builds the block structure from the text, then makes scanners that share its one cursor, so
 * tests read the position from the cursor after a Seek or NextRun. The text is writable, because a
 * scan can correct the case of keywords in place. The last test sets the lookup against a linear
 * search while the lists keep changing.
 */
#include "syntax/LineScanner.h"
#include "SynTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<std::string, uint32_t>>; // run text, colour

// Holds the syntax by reference, so the definition must outlive the Scan, and a flag changed in it
// later is seen by it.
struct Scan {
    explicit Scan(const CSyntax& syn, std::string t) : syntax(syn), text(std::move(t)) {
        blocks.Rebuild(syntax, text.c_str(), 0);
    }
    CSynScanner Scanner() { return CSynScanner(cursor, text.data(), blocks, syntax); }
    Runs From(int pos) {
        Runs r;
        CSynScanner s = Scanner();
        s.Seek(pos);
        // A scanner that stands still fails the test and leaves the loop instead of hanging it.
        while (cursor.m_nPos < int(text.size())) {
            const int from = cursor.m_nPos;
            const CTextStyle* st = s.NextRun();
            EXPECT_GT(cursor.m_nPos, from) << "no progress at " << from;
            if (cursor.m_nPos <= from)
                break;
            // The run is copied after NextRun, so it shows the text as corrected by the scan.
            r.emplace_back(text.substr(size_t(from), size_t(cursor.m_nPos - from)), st->color);
        }
        return r;
    }
    const CSyntax& syntax;
    std::string text;
    CBlockStructure blocks;
    CSynCursor cursor;
};

} // namespace

TEST(LineScanner, NumberTest) {
    struct {
        const char* text;
        // The count of characters in the number at the start of text, or 0 for none. A prefix
        // without digits still counts ("0x " gives 2), a word character right behind cancels the
        // number ("0xFFg" gives 0), and a dot ends it ("3.14" gives 1).
        int n;
    } cases[] = {{"0x ", 2},  {"0xFF ", 4}, {"0XfF;", 4}, {"0xFFg", 0}, {"$ ", 1},
                 {"#1A)", 3}, {"12ab", 0},  {"3.14", 1},  {"12_", 0},   {"x1", 0},
                 {"007", 3},  {"#", 1},     {"$zz", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SynNumberLength(c.text), c.n) << c.text;
}

TEST(LineScanner, RunsOfPlainText) {
    const CSyntax c = MakeCLike();
    Scan s(c, "  if (x1 == 0xFF) return 3.14;\tfoo_");
    const uint32_t def = 0, op = 0x0000FF, num = 0x800080, kw = 0xFF0000;
    // Operators come one character at a time, so "==" makes two runs. The dot is no operator here,
    // so "3.14" splits into number, default, number.
    Runs expect = {{"  ", def}, {"if", kw},  {" ", def},     {"(", op},   {"x1", def},
                   {" ", def},  {"=", op},   {"=", op},      {" ", def},  {"0xFF", num},
                   {")", op},   {" ", def},  {"return", kw}, {" ", def},  {"3", num},
                   {".", def},  {"14", num}, {";", op},      {"\t", def}, {"foo_", def}};
    EXPECT_EQ(s.From(0), expect);
}

TEST(LineScanner, RunsInsideBlocks) {
    const CSyntax c = MakeCLike();
    Scan s(c, "a /* TODO 42 x */\n\"q\\\"7\"");
    const uint32_t com = 0x008000, kw = 0x0000FF, str = 0x808080, snum = 0x111111;
    Runs expect = {{"a", 0},   {" ", 0},    {"/", com}, {"*", com},    {" ", com},  {"TODO", kw},
                   {" ", com}, {"42", 0},   {" ", com}, {"x", com},    {" ", com},  {"*/", com},
                   {"\n", 0},  {"\"", str}, {"q", str}, {"\\\"", str}, {"7", snum}, {"\"", str}};
    // The block's own number style is 0 (black) for the comment.
    EXPECT_EQ(s.From(0), expect);
}

TEST(LineScanner, SeekRestartsAtWhitespaceOrLineStart) {
    const CSyntax c = MakeCLike();
    Scan s(c, "one two\nthree /* four five */");
    CSynScanner sc = s.Scanner();
    struct {
        // The position asked for, the position the scan restarts from, and the segment found
        // there. Asking for 10 walks back to the line break at 7 and then steps to 8, the line's
        // first character. Asking for 14, the comment's first character, stops on the space at 13,
        // which still belongs to segment 0.
        int pos, restart, seg;
    } cases[] = {{5, 3, 0}, {3, 3, 0},   {10, 8, 0},  {8, 8, 0},  {2, 0, 0},
                 {0, 0, 0}, {22, 21, 1}, {14, 13, 0}, {29, 26, 1}};
    for (const auto& t : cases) {
        sc.Seek(t.pos);
        EXPECT_EQ(s.cursor.m_nPos, t.restart) << t.pos;
        EXPECT_EQ(s.cursor.m_nSeg, t.seg) << t.pos;
    }
    // Colouring from a restart point inside the comment gives comment runs.
    Runs r = s.From(22);
    // Seek(22) goes back to the space at 21, so that space is the first run.
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front(), (std::pair<std::string, uint32_t>{" ", 0x008000}));
}

TEST(LineScanner, KeywordModes) {
    // The lookup bisects, so the words stand in sorted order.
    CSynString list[] = {MakeSynString("begin"), MakeSynString("end")};
    struct {
        int mode;
        bool found;
        // The word after the lookup: mode 0 compares exactly, mode 1 ignores case and leaves the
        // word alone, mode 2 ignores case and writes the list's spelling over it.
        const char* after;
    } cases[] = {{0, false, "BEGIN"}, {1, true, "BEGIN"}, {2, true, "begin"}};
    for (const auto& c : cases) {
        char word[] = "BEGIN;";
        EXPECT_EQ(KeywordLookup(list, 2, word, 5, c.mode), c.found) << c.mode;
        EXPECT_EQ(std::string(word, 5), c.after) << c.mode;
        EXPECT_EQ(word[5], ';');
    }
    // A word must match in full length: neither the beginning of a keyword nor a word that goes on
    // after one is a hit.
    char prefix[] = "beg";
    EXPECT_FALSE(KeywordLookup(list, 2, prefix, 3, 1));
    char longer[] = "endless";
    EXPECT_FALSE(KeywordLookup(list, 2, longer, 7, 1));
}

// Found by fuzz/SynFuzz.cpp: an empty keyword (a loaded .syn may hold one) shifted its 8-byte
// prefix by 64 bits, which is undefined; the sanitizer build stopped there.
TEST(LineScanner, AnEmptyKeywordInTheListLeavesTheOthersFound) {
    CSynString list[] = {MakeSynString(""), MakeSynString("if")};
    for (int mode : {0, 1}) {
        char word[] = "if";
        EXPECT_TRUE(KeywordLookup(list, 2, word, 2, mode)) << mode;
        char other[] = "x";
        EXPECT_FALSE(KeywordLookup(list, 2, other, 1, mode)) << mode;
    }
}

TEST(LineScanner, AutoCaseCorrectsTheTextWhileScanning) {
    CSyntax c = MakeCLike();
    c.m_bCaseSensitive = false;
    c.m_bAutoCase = true;
    // The sort order depends on the case flags, so the lists are sorted after these are set.
    c.SortKeywords();
    Scan s(c, "IF x RETURN While");
    Runs r = s.From(0);
    EXPECT_EQ(s.text, "if x return while");
    EXPECT_EQ(r[0].second, 0xFF0000u);
    c.m_bAutoCase = false;
    Scan t(c, "IF x");
    EXPECT_EQ(t.From(0)[0].second, 0xFF0000u);
    EXPECT_EQ(t.text, "IF x");
}

TEST(LineScanner, EmptyTextAndEndOfText) {
    const CSyntax c = MakeCLike();
    Scan s(c, "");
    EXPECT_TRUE(s.blocks.Segments().empty());
    CSynScanner sc = s.Scanner();
    sc.Seek(0);
    const CTextStyle* st = sc.NextRun();
    EXPECT_EQ(st, &c.m_default);
    EXPECT_EQ(s.cursor.m_nPos, 0); // does not advance at the end
    Scan u(c, "a /* open");
    CSynScanner su = u.Scanner();
    su.Seek(9);
    // Seek(9) walked back to the last space, so the position is put at the end by hand. The open
    // comment still covers that point, hence its style and not the default one.
    u.cursor.m_nPos = 9;
    EXPECT_EQ(su.NextRun(), &c.m_blocks[1].style);
    EXPECT_EQ(u.cursor.m_nPos, 9);
}

TEST(LineScanner, KeywordLookupAgreesWithALinearSearchAsListsChange) {
    // Lists are changed in place between lookups, so any remembered state about them must
    // not decide the answer.
    std::mt19937 gen(9);
    // Few letters in both cases and words of one to four characters make hits and near misses by
    // case frequent.
    const char letters[] = "aAbBcCdDxX_";
    auto randomWord = [&] {
        std::string w(1 + gen() % 4, 'a');
        for (char& ch : w)
            ch = letters[gen() % (sizeof letters - 1)];
        return w;
    };
    for (int mode = 0; mode < 2; ++mode) {
        CSyntax syn;
        syn.m_bCaseSensitive = mode == 0;
        syn.m_groups.resize(1);
        std::vector<CSynString>& list = syn.m_groups[0].keywords;
        list.resize(40);
        for (int round = 0; round < 200; ++round) {
            // The first round fills all 40 slots, later ones replace about one in eight, and each
            // round sorts again before it probes.
            for (auto& k : list)
                if (round == 0 || gen() % 8 == 0)
                    k = MakeSynString(randomWord());
            syn.SortKeywords();
            for (int probe = 0; probe < 50; ++probe) {
                std::string w = randomWord();
                bool expect = false;
                for (const auto& k : list)
                    expect =
                        expect || (mode ? strcasecmp(k.data(), w.c_str()) == 0 : w == k.data());
                ASSERT_EQ(KeywordLookup(list.data(), uint32_t(list.size()), w.data(), int(w.size()),
                                        mode),
                          expect)
                    << w << " mode " << mode << " round " << round;
            }
        }
    }
}
