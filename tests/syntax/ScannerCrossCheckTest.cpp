// The scanner against a plain reference: the runs (start, end, style record) and the
// case-corrected text must be the same for every syntax, case mode and text.
#include "ShippedSyntaxes.h"
#include "SynTestUtil.h"
#include "common/CharClass.h"
#include "syntax/LineScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace CharClass;

// ---- reference: the scanner written the straightforward way

int RefCompare(const char* key, const char* word, int n, bool fold) {
    // Gives the order of a list entry against the n characters of word. A key that ends early
    // sorts first: "do" against "double" meets the NUL at index 2 and gives -1. A key that goes on
    // after n characters sorts later. RefLookup keeps n at 31 or less, so key[n] reads index 31 at
    // most.
    for (int i = 0; i < n; ++i) {
        // Bytes are compared unsigned, so those from 0x80 up sort after ASCII whether or not char
        // is signed.
        unsigned char a = key[i], b = word[i];
        if (a == 0)
            return -1;
        if (fold) {
            a = Fold(a);
            b = Fold(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    return key[n] == 0 ? 0 : 1;
}

// Bisects for the first entry not below the word, then checks that it is equal. It must bisect and
// not search from end to end, because in an unsorted list the entries probed decide what is found,
// and the tests compare such lists too.
bool RefLookup(const CSynString* list, uint32_t count, char* word, int n, int mode) {
    // A word of 32 or more characters is refused before any compare.
    if (n <= 0 || n > 31 || count == 0)
        return false;
    const bool fold = mode != 0;
    const CSynString* it = std::partition_point(list, list + count, [&](const CSynString& k) {
        return RefCompare(k.data(), word, n, fold) < 0;
    });
    if (it == list + count || RefCompare(it->data(), word, n, fold) != 0)
        return false;
    // An equal entry has exactly n characters, so the copy changes only case and never shifts the
    // text behind the word.
    if (mode == 2)
        std::memcpy(word, it->data(), size_t(n));
    return true;
}

bool InOperators(const CSyntax& s, unsigned char c) {
    // The string may fill its slot without a NUL, so its length is capped at 32. The NUL at the
    // end of the text is never an operator.
    const char* ops = s.m_szOperators.data();
    return c && std::memchr(ops, c, strnlen(ops, 32)) != nullptr;
}

// Length of the word at p, where 0 tells the caller to take a single character instead.
int RefWord(const char* p) {
    int n = 0;
    while (IsWord(static_cast<unsigned char>(p[n])))
        ++n;
    return n;
}

// pos is the next character to colour, seg the segment that holds it, and segStart the text offset
// where that segment begins. Next only moves seg forward, so going back takes a Seek, which sets
// all three.
struct RefScanner {
    char* text;
    const CBlockStructure& blocks;
    const CSyntax& syn;
    int pos = 0, seg = 0, segStart = 0;

    // Walks back to whitespace or the start of the text, so that a scan never begins in the middle
    // of a word.
    void Seek(int at) {
        int p = at;
        while (p > 0 && !IsSpace(static_cast<unsigned char>(text[p])))
            --p;
        // After walking back to a line break, the scan starts on the character behind it. If the
        // position asked for is itself a line break, it stays there.
        if (p < at && text[p] == '\n')
            ++p;
        pos = p;
        int start = 0;
        const int s = blocks.Locate(p, false, start);
        seg = s < 0 ? 0 : s;
        segStart = start;
    }
    const CTextStyle* Next() {
        const auto& segs = blocks.Segments();
        if (segs.empty())
            return Plain();
        // Leaves the segments that end at or before pos. With lengths 2 and 7 and pos 2, 0 + 2 <=
        // 2 moves on to segment 1 with segStart 2. The last segment is never left, so the end of
        // the text still has one.
        while (seg + 1 < int(segs.size()) && segStart + segs[size_t(seg)].nLength <= pos)
            segStart += segs[size_t(seg++)].nLength;
        const int b = segs[size_t(seg)].nBlock;
        // Text outside blocks has a negative index; an index past the definition's blocks is
        // coloured as plain text too.
        if (b < 0 || size_t(b) >= syn.m_blocks.size())
            return Plain();
        return Block(syn.m_blocks[size_t(b)]);
    }
    // Takes a whole stretch of whitespace, line breaks included, as one run. It does not look at
    // segment ends; the loop in Next catches up afterwards.
    bool Spaces() {
        if (!IsSpace(static_cast<unsigned char>(text[pos])))
            return false;
        while (IsSpace(static_cast<unsigned char>(text[pos])))
            ++pos;
        return true;
    }
    const CTextStyle* Plain() {
        // Read before Spaces moves pos. At the NUL the style is returned without a step, which is
        // how the end of the text shows.
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (Spaces() || c == 0)
            return &syn.m_default;
        // Operators are tried before numbers, so with "#" among them "#1A" gives "#" alone as an
        // operator, although SynNumberLength would take all three characters.
        if (InOperators(syn, c)) {
            ++pos;
            return &syn.m_operator;
        }
        if (int n = SynNumberLength(text + pos)) {
            pos += n;
            return &syn.m_number;
        }
        char* word = text + pos;
        const int n = RefWord(word);
        if (n == 0) {
            ++pos;
            return &syn.m_default;
        }
        // The word is passed whether or not a group knows it, and a correction in place keeps its
        // length, so pos stays right.
        pos += n;
        // Groups are asked in order, each with the smaller of its stated count and its list's
        // length, so a wrong count cannot read past the list.
        for (const auto& g : syn.m_groups)
            if (RefLookup(g.keywords.data(),
                          std::min<uint32_t>(g.nKeywords, uint32_t(g.keywords.size())), word, n,
                          syn.KeywordMode()))
                return &g.style;
        return &syn.m_default;
    }
    const CTextStyle* Block(const CSynBlock& b) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (Spaces() || c == 0)
            return &b.style;
        // The strings hold the sequences that do not end the block, then the ending ones, then the
        // keywords. With nNotEnd 1, nEnd 1 and five strings, 0 and 1 are sequences and 2 to 4 are
        // keywords. Counts that are too large are cut to the list.
        const size_t nSeq = std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd);
        for (size_t i = 0; i < nSeq; ++i) {
            const char* seq = b.strings[i].data();
            // c is not NUL here, so this also skips empty strings.
            if (seq[0] != char(c))
                continue;
            size_t k = 1;
            // Compares at most 31 characters, so a slot without a NUL ends the loop as well. The
            // text's own NUL differs from seq[k] and stops the match. The first sequence that
            // matches wins, even if a later one is longer.
            while (k < 31 && seq[k] && seq[k] == text[pos + int(k)])
                ++k;
            if (k == 31 || !seq[k]) {
                pos += int(k);
                return &b.style;
            }
        }
        // Inside a block operators are not looked up; such characters get the block's own style.
        if (int n = SynNumberLength(text + pos)) {
            pos += n;
            return &b.number;
        }
        char* word = text + pos;
        const int n = RefWord(word);
        if (n == 0) {
            ++pos;
            return &b.style;
        }
        pos += n;
        const size_t first = std::min(nSeq, b.strings.size());
        // Only strings left after the sequences can be keywords, so counts that claim all of them
        // for sequences leave 0 here and skip the lookup.
        const uint32_t count = uint32_t(std::min<size_t>(b.nKeywords, b.strings.size() - first));
        if (count && RefLookup(b.strings.data() + first, count, word, n, syn.KeywordMode()))
            return &b.keyword;
        return &b.style;
    }
};

// Styles are compared by address: two records with the same colours still differ, and both
// scanners must work on the same CSyntax object.
struct Run {
    int start, end;
    const CTextStyle* style;
    bool operator==(const Run&) const = default;
};

// Runs from a seek to `from` to the end; the text is scanned in place. The cursor may be
// one kept from earlier scans, as a text store keeps its own.
std::vector<Run> ScannerRuns(const CSyntax& syn, std::string& text, int from,
                             CSynCursor* kept = nullptr) {
    CBlockStructure blocks;
    blocks.Rebuild(syn, text.c_str(), 0);
    CSynCursor fresh;
    CSynCursor& cursor = kept ? *kept : fresh;
    CSynScanner s(cursor, text.data(), blocks, syn);
    // A kept cursor still stands where its last scan ended, so the Seek has to come before the
    // first NextRun.
    s.Seek(from);
    std::vector<Run> r;
    while (cursor.m_nPos < int(text.size())) {
        const int start = cursor.m_nPos;
        const CTextStyle* st = s.NextRun();
        // The run is stored before the progress check, so a scan that stands still leaves an empty
        // run that shows up in the comparison.
        r.push_back({start, cursor.m_nPos, st});
        if (cursor.m_nPos <= start)
            break;
    }
    return r;
}

// The same loop over RefScanner. Its segments come from the same Rebuild, so the comparison covers
// the colouring and not the division into blocks.
std::vector<Run> ReferenceRuns(const CSyntax& syn, std::string& text, int from) {
    CBlockStructure blocks;
    blocks.Rebuild(syn, text.c_str(), 0);
    RefScanner s{text.data(), blocks, syn};
    s.Seek(from);
    std::vector<Run> r;
    while (s.pos < int(text.size())) {
        const int start = s.pos;
        const CTextStyle* st = s.Next();
        r.push_back({start, s.pos, st});
        if (s.pos <= start)
            break;
    }
    return r;
}

// Random text built from the syntax's own pieces (keywords in mixed case, block starts,
// ends, operators, numbers) and stray bytes, so that every path of the scanner is taken.
std::string RandomText(const CSyntax& syn, std::mt19937& gen, size_t pieces) {
    std::vector<std::string> parts = {" ",   "\n",   "\t", "  ",       "0x1F", "42", "$A", "#9",
                                      "x_1", "\r\n", "_",  "\x80\xC3", "9z",   "0X", "\\"};
    for (const auto& g : syn.m_groups)
        for (const auto& k : g.keywords)
            parts.emplace_back(SynView(k));
    for (const auto& b : syn.m_blocks) {
        parts.emplace_back(SynView(b.szStart));
        for (const auto& k : b.strings)
            parts.emplace_back(SynView(k));
    }
    // Each operator character becomes a piece of its own.
    for (char c : SynView(syn.m_szOperators))
        parts.emplace_back(1, c);
    std::string t;
    for (size_t i = 0; i < pieces; ++i) {
        std::string p = parts[gen() % parts.size()];
        // Of 16 values, 0 replaces one byte, 1 to 3 put the piece in upper case, 4 and 5 cut its
        // last character, and the rest leave it as it is. The new byte lies in 1 to 255, since a
        // NUL would end the text early.
        const unsigned r = gen() % 16;
        if (r == 0 && !p.empty())
            p[gen() % p.size()] = char(gen() % 255 + 1);
        else if (r < 4)
            for (char& c : p)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        else if (r < 6 && !p.empty())
            p.pop_back();
        t += p;
        if (gen() % 3 == 0)
            t += ' ';
    }
    return t;
}

// The syntax in one of the three keyword modes, its lists sorted for that mode.
CSyntax InMode(CSyntax s, int mode) {
    // The flags come first because SortKeywords orders the lists by them. The syntax is taken by
    // value, so the caller's lists keep their order.
    s.m_bCaseSensitive = mode == 0;
    s.m_bAutoCase = mode == 2;
    s.SortKeywords();
    return s;
}

void ExpectSameRuns(const CSyntax& syn, const std::string& text, int from, const char* what,
                    CSynCursor* kept = nullptr) {
    // Each scanner gets its own copy, since auto case writes into the text and the second scan
    // must not see the first one's corrections.
    std::string a = text, b = text;
    const auto got = ScannerRuns(syn, a, from, kept);
    const auto want = ReferenceRuns(syn, b, from);
    // Equal sizes make want[i] valid below. A failed ASSERT leaves only this helper, and the
    // calling test goes on with its next text.
    ASSERT_EQ(got.size(), want.size()) << what << " from " << from;
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << what << " run " << i << " at " << want[i].start;
    EXPECT_EQ(a, b) << what << ": the corrected text differs";
}

} // namespace

TEST(ScannerCrossCheck, ShippedSyntaxesInEveryModeOnRandomText) {
    const CSyntaxList& list = ShippedSyntaxes();
    ASSERT_GT(list.Count(), 10);
    std::mt19937 gen(14);
    for (int i = 1; i < list.Count(); ++i) {
        for (int mode = 0; mode < 3; ++mode) {
            const CSyntax syn = InMode(list.At(i), mode);
            for (int round = 0; round < 4; ++round) {
                const std::string text = RandomText(syn, gen, 3000);
                const std::string what =
                    std::string(SynView(syn.m_szName)) + " mode " + std::to_string(mode);
                ExpectSameRuns(syn, text, 0, what.c_str());
                // A second scan from a random offset tests Seek inside words, blocks and
                // whitespace.
                ExpectSameRuns(syn, text, int(gen() % text.size()), what.c_str());
            }
        }
    }
}

TEST(ScannerCrossCheck, ShippedSyntaxesAsLoaded) {
    // As read from the files: lists in the file's order, which need not be sorted.
    const CSyntaxList& list = ShippedSyntaxes();
    std::mt19937 gen(41);
    for (int i = 1; i < list.Count(); ++i) {
        // Taken by reference and not through InMode, so both the case flags and the order of the
        // lists stay as loaded.
        const CSyntax& syn = list.At(i);
        ExpectSameRuns(syn, RandomText(syn, gen, 3000), 0, SynView(syn.m_szName).data());
    }
}

TEST(ScannerCrossCheck, HandMadeSyntaxOnCodeAndOddCounts) {
    const std::string code = "static int compute_value(int a, int b) /* adds two numbers */\r\n"
                             "{\r\n    const char* name = \"value \\\"quoted\\\" here\"; // s\r\n"
                             "    for (int i = 0; i < 0x100; ++i) { a += b * i - 42; }\r\n"
                             "  IF While RETURN ELSE else TODO /* TODO todo */ \"7\"\r\n";
    for (int mode = 0; mode < 3; ++mode) {
        CSyntax syn = InMode(MakeCLike(), mode);
        ExpectSameRuns(syn, code, 0, "C-like");
        // Counts that disagree with the lists, and a list left unsorted.
        syn.m_groups[0].nKeywords = 3;
        // Only the first three keywords are searched now; later ones must come out as plain words
        // in both scanners.
        ExpectSameRuns(syn, code, 0, "short count");
        syn.m_groups[0].nKeywords = 99;
        // Reversed, the list misleads the bisection, and both scanners must miss and hit the same
        // words.
        std::reverse(syn.m_groups[0].keywords.begin(), syn.m_groups[0].keywords.end());
        ExpectSameRuns(syn, code, 0, "unsorted, long count");
        syn.m_blocks[1].nKeywords = 7;
        syn.m_blocks[2].nNotEnd = 9;
        // With more sequences claimed than there are strings, block 2 treats all its strings as
        // sequences and has no keywords left.
        ExpectSameRuns(syn, code, 0, "block counts past the strings");
    }
    ExpectSameRuns(CSyntax::None(), code, 0, "no syntax");
}

TEST(ScannerCrossCheck, KeywordsInSeveralGroupsCaseTwinsAndOddSlots) {
    // The first group that finds a word colours it; of keywords equal but for case, the one
    // the bisection meets first gives the corrected case; slots with no NUL, empty or full
    // length keywords never get in the way.
    const std::string code = "if IF If iF while WHILE Int int INT x_1 X_1 foo FOO fOo aa zz "
                             "abcdefghijklmnopqrstuvwxyz01234 abcdefghijklmnopqrstuvwxyz012345 "
                             "/* TODO todo Todo */ \"int\" // WHILE\n";
    CSyntax base = MakeCLike();
    CSynKeywordGroup second;
    // The long word has 31 characters, the most a lookup accepts. The text holds it and a variant
    // of 32, which must not be found.
    second.SetKeywords({"IF", "If", "int", "x_1", "abcdefghijklmnopqrstuvwxyz01234", ""});
    second.style = {0x00AA00, 0};
    CSynString full;
    // Filled to the last byte, this entry has no NUL. For a word of n times "w", key[n] is still
    // "w", so RefCompare never calls them equal.
    full.fill('w');
    second.keywords.push_back(full);
    // push_back leaves the count alone, so without this line the full slot would lie outside the
    // search.
    second.nKeywords = uint32_t(second.keywords.size());
    base.m_groups.push_back(second);
    // Unsorted, the bisection finds "Foo" and never "FOO" that stands before it.
    CSynKeywordGroup third;
    // For "foo" without case, the bisection of four entries probes index 2, "Foo", which is not
    // below the word, then index 1, "aa", which is. It ends at 2, so auto case writes "Foo".
    third.SetKeywords({"FOO", "aa", "Foo", "zz"});
    third.style = {0x0000AA, 0};
    base.m_groups.push_back(third);
    for (int mode = 0; mode < 3; ++mode) {
        const CSyntax syn = InMode(base, mode);
        ExpectSameRuns(syn, code, 0, ("mode " + std::to_string(mode)).c_str());
        CSyntax asGiven = base; // file order: the second group is unsorted
        asGiven.m_bCaseSensitive = mode == 0;
        asGiven.m_bAutoCase = mode == 2;
        ExpectSameRuns(asGiven, code, 0, ("unsorted, mode " + std::to_string(mode)).c_str());
    }
}

TEST(ScannerCrossCheck, OneCursorFollowsTheSyntaxChangedInPlace) {
    // A store keeps its cursor while the syntax editor changes the definition in place; the
    // next scan starts with a Seek and must colour by the definition as it is then.
    const std::string code = "int x = 42; if (x) return y; /* TODO adds */ \"s\" while z\n"
                             "ELSE Else static abc + def - 7 // TODO\n";
    CSyntax syn = InMode(MakeCLike(), 1);
    // Shared by all the steps, so anything it keeps about the definition from one scan is out of
    // date at the next.
    CSynCursor cursor;
    using Change = void (*)(CSyntax&);
    // The changes add up: each step works on the definition the steps before it left.
    const struct {
        const char* what;
        Change change;
    } steps[] = {
        {"as made", [](CSyntax&) {}},
        {"a keyword replaced", [](CSyntax& s) { s.m_groups[0].keywords[1] = MakeSynString("x"); }},
        {"the list reversed",
         [](CSyntax& s) {
             std::reverse(s.m_groups[0].keywords.begin(), s.m_groups[0].keywords.end());
         }},
        {"sorted again", [](CSyntax& s) { s.SortKeywords(); }},
        {"the count cut", [](CSyntax& s) { s.m_groups[0].nKeywords = 2; }},
        {"case sensitive",
         [](CSyntax& s) {
             s.m_bCaseSensitive = true;
             // Undoes the cut of the step before, so that the whole list takes part again.
             s.m_groups[0].nKeywords = uint32_t(s.m_groups[0].keywords.size());
             s.SortKeywords();
         }},
        {"auto case",
         [](CSyntax& s) {
             s.m_bCaseSensitive = false;
             s.m_bAutoCase = true;
             s.SortKeywords();
         }},
        {"operators changed", [](CSyntax& s) { s.m_szOperators = MakeSynString("+-y"); }},
        {"a string's escape replaced",
         [](CSyntax& s) { s.m_blocks[2].strings[1] = MakeSynString("s\""); }},
        {"a block keyword replaced",
         [](CSyntax& s) { s.m_blocks[1].strings.back() = MakeSynString("adds"); }},
        {"a group added",
         [](CSyntax& s) {
             CSynKeywordGroup g;
             g.SetKeywords({"abc", "def", "static"});
             g.style = {0x123456, 0};
             s.m_groups.push_back(g);
         }},
        {"groups emptied", [](CSyntax& s) { s.m_groups.clear(); }},
    };
    for (const auto& step : steps) {
        step.change(syn);
        ExpectSameRuns(syn, code, 0, step.what, &cursor);
        // Offset 20 lies inside "return", so this scan goes back to the space at 18 and starts
        // from there with the cursor the last scan left at the end.
        ExpectSameRuns(syn, code, 20, step.what, &cursor);
    }
    // A cursor moved to another definition at the same scan.
    CSyntax other = InMode(MakeCLike(), 0);
    // Here the definition is another object, so the style pointers must come from it and none from
    // syn.
    ExpectSameRuns(other, code, 0, "another definition", &cursor);
}
