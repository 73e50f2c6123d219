#include "syntax/BlockStructure.h"
#include "SynTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace {

using Segs = std::vector<std::pair<int, int>>;

Segs SegmentsOf(const CBlockStructure& bs) {
    Segs r;
    for (const auto& s : bs.Segments())
        r.emplace_back(s.nBlock, s.nLength);
    return r;
}

Segs Build(const CSyntax& syn, const std::string& text) {
    CBlockStructure bs;
    bs.Rebuild(syn, text.c_str(), 0);
    return SegmentsOf(bs);
}

// The block of every byte; zero-length segments do not show.
std::vector<int> BlockPerByte(const CBlockStructure& bs) {
    std::vector<int> r;
    for (const auto& s : bs.Segments())
        r.insert(r.end(), size_t(s.nLength), s.nBlock);
    return r;
}

} // namespace

TEST(BlockStructure, SegmentsOfTheExamples) {
    const CSyntax c = MakeCLike(); // blocks: 0 line comment, 1 comment, 2 string
    struct {
        std::string text;
        Segs segs;
    } cases[] = {
        {"a /* b */ c", {{-1, 2}, {1, 7}, {-1, 2}}},
        {"a /* b", {{-1, 2}, {1, 4}}},
        {"// x /* y\nz", {{-1, 0}, {0, 10}, {-1, 1}}},
        {"\"a\\\"b\" c", {{-1, 0}, {2, 6}, {-1, 2}}},
        {"\"a\\\\\" x", {{-1, 0}, {2, 5}, {-1, 2}}},
        {"/**/", {{-1, 0}, {1, 4}}},
        {"/**//**/", {{-1, 0}, {1, 4}, {-1, 0}, {1, 4}}},
        {"x = 1;", {{-1, 6}}},
        {"", {}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Build(c, t.text), t.segs) << t.text;
}

TEST(BlockStructure, FirstPositionThenDefinitionOrderWins) {
    CSyntax s;
    CSynBlock a, b, open;
    a.szStart = MakeSynString("/");
    a.SetStrings({}, {"x"}, {});
    b.szStart = MakeSynString("//");
    b.SetStrings({}, {"\n"}, {});
    open.szStart = MakeSynString("@");
    s.m_blocks = {a, b, open};
    CBlockFind f = FindBlock(s, "ab//qxz");
    EXPECT_EQ(f.offset, 2);
    EXPECT_EQ(f.block, 0);
    EXPECT_EQ(f.length, 4); // "//qx"
    f = FindBlock(s, "k @ runs on");
    EXPECT_EQ(f.offset, 2);
    EXPECT_EQ(f.block, 2);
    EXPECT_EQ(f.length, 9); // a block without ends runs to the end
    EXPECT_EQ(FindBlock(s, "nothing here").offset, -1);
    EXPECT_EQ(FindBlock(CSyntax(), "//").offset, -1);
}

TEST(BlockStructure, UpdateRepaintsOneLineOnlyWhenTheShapeHolds) {
    const CSyntax c = MakeCLike();
    struct {
        std::string before;
        int pos;
        std::string insert;
        bool oneLine;
    } cases[] = {
        {"x /* long comment */ y", 8, "q", true},     // inside a comment
        {"x /* long * comment */ y", 11, "/", false}, // completes */ early
        {"ab /* c */ d", 1, "z", true},               // plain before a block
        {"ab /* c */ d", 11, "z", false},             // plain after the last block
        {"ab /* c */ d", 3, "/", false},              // a new // comment starts
        {"s = \"text\";", 6, "\\", true},             // inside a string, an escape
    };
    for (const auto& t : cases) {
        CBlockStructure bs;
        bs.Rebuild(c, t.before.c_str(), 0);
        std::string after = t.before;
        after.insert(size_t(t.pos), t.insert);
        EXPECT_EQ(bs.Update(c, after.c_str(), t.pos, true, int(t.insert.size())), t.oneLine)
            << t.before;
        CBlockStructure fresh;
        fresh.Rebuild(c, after.c_str(), 0);
        EXPECT_EQ(BlockPerByte(bs), BlockPerByte(fresh)) << t.before;
    }
}

// Blocks whose not-end or end sequences are longer than one byte: an edit two or more bytes past
// a block's end can complete a sequence that began inside it.
CSyntax MakeLongSequences() {
    CSyntax s;
    CSynBlock quote;
    quote.szStart = MakeSynString("\"");
    quote.SetStrings({"\"xyz"}, {"\""}, {});
    CSynBlock here;
    here.szStart = MakeSynString("<<x");
    here.SetStrings({"yy/"}, {"/yyy"}, {});
    CSynBlock bracket;
    bracket.szStart = MakeSynString("[[[");
    bracket.SetStrings({}, {"]]"}, {});
    s.m_blocks = {quote, here, bracket};
    return s;
}

// Shell-like: "#" and "--" open a comment only where a word starts; "$#" is a block of its own.
CSyntax MakeWordStarts() {
    CSyntax s;
    s.m_szOperators = MakeSynString(";|$");
    CSynBlock count;
    count.szStart = MakeSynString("$#");
    count.SetStrings({}, {" ", "\n"}, {});
    CSynBlock hash;
    hash.szStart = MakeSynString("#");
    hash.nFlags = kSynStartsWord;
    hash.SetStrings({}, {"\n"}, {});
    CSynBlock str;
    str.szStart = MakeSynString("\"");
    str.SetStrings({}, {"\""}, {});
    CSynBlock dashes;
    dashes.szStart = MakeSynString("--");
    dashes.nFlags = kSynStartsWord;
    dashes.SetStrings({}, {"\n"}, {});
    s.m_blocks = {count, hash, str, dashes};
    return s;
}

TEST(BlockStructure, AWordStartBlockOpensOnlyWhereAWordStarts) {
    const CSyntax s = MakeWordStarts();
    const struct {
        const char* text;
        Segs segs;
    } cases[] = {
        {"a#b", {{-1, 3}}},
        {"echo foo#bar", {{-1, 12}}},
        {"a #b", {{-1, 2}, {1, 2}}},
        {"#b", {{-1, 0}, {1, 2}}},
        {"x;#b", {{-1, 2}, {1, 2}}},              // after an operator
        {"x\n#b\ny", {{-1, 2}, {1, 3}, {-1, 1}}}, // at a line start
        {"\"s\"#b", {{-1, 0}, {2, 3}, {-1, 2}}},  // the byte before is a block's end quote
        {"$#x", {{-1, 0}, {0, 3}}},
        {"a#b #c", {{-1, 4}, {1, 2}}},
        {"x--y --z", {{-1, 5}, {3, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(s, c.text), c.segs) << c.text;
    // The byte before the start decides after an edit too.
    std::string text = "a #c\nz";
    CBlockStructure bs;
    bs.Rebuild(s, text.c_str(), 0);
    text.erase(1, 1);
    bs.Update(s, text.c_str(), 1, true, -1);
    EXPECT_EQ(SegmentsOf(bs), (Segs{{-1, 5}}));
    text.insert(1, ";");
    bs.Update(s, text.c_str(), 1, true, 1);
    EXPECT_EQ(SegmentsOf(bs), (Segs{{-1, 2}, {1, 3}, {-1, 1}}));
}

TEST(BlockStructure, AnEditPastABlockEndCanExtendTheBlock) {
    const CSyntax s = MakeLongSequences();
    std::string text = "\"abc\"xy tail";
    CBlockStructure bs;
    bs.Rebuild(s, text.c_str(), 0);
    ASSERT_EQ(SegmentsOf(bs), (Segs{{-1, 0}, {0, 5}, {-1, 7}}));
    text.insert(7, "z");
    bs.Update(s, text.c_str(), 7, true, 1);
    EXPECT_EQ(SegmentsOf(bs), (Segs{{-1, 0}, {0, 13}})); // was {-1,0} {0,5} {-1,8}
    EXPECT_EQ(SegmentsOf(bs), Build(s, text));
}

TEST(BlockStructure, UpdateAlwaysAgreesWithAFreshRebuild) {
    const struct {
        CSyntax syntax;
        std::string text;
        std::string alphabet;
    } kSyntaxes[] = {
        {MakeCLike(), "int a; /* c */ \"s\" // x\n b", "/*\"\\\n ab"},
        {MakeLongSequences(), "\"abc\"xy <<x yy/ /yyy [[[ ]] \"", "\"xyz</ "},
        {MakeWordStarts(), "a#b #c\n$# x;#d \"q\"#e --f\n", "#a ;$\"-\n"},
    };
    std::mt19937 gen(42);
    for (const auto& syn : kSyntaxes) {
        const CSyntax& c = syn.syntax;
        const std::string& alphabet = syn.alphabet;
        std::string text = syn.text;
        CBlockStructure bs;
        bs.Rebuild(c, text.c_str(), 0);
        for (int i = 0; i < 20000; ++i) {
            const int pos = int(gen() % (text.size() + 1));
            const int op = int(gen() % 3);
            const std::string before = text;
            int delta = 0, replaced = -1;
            if (op == 0 || text.empty()) {
                const int n = 1 + int(gen() % 3);
                std::string ins;
                for (int k = 0; k < n; ++k)
                    ins += alphabet[gen() % alphabet.size()];
                text.insert(size_t(pos), ins);
                delta = n;
            } else if (op == 1 && pos < int(text.size())) {
                const int n = std::min<int>(1 + int(gen() % 4), int(text.size()) - pos);
                text.erase(size_t(pos), size_t(n));
                delta = -n;
            } else if (pos < int(text.size())) {
                text[size_t(pos)] = alphabet[gen() % alphabet.size()];
                replaced = 1;
            }
            bs.Update(c, text.c_str(), pos, true, delta, replaced);
            CBlockStructure fresh;
            fresh.Rebuild(c, text.c_str(), 0);
            ASSERT_EQ(BlockPerByte(bs), BlockPerByte(fresh))
                << "step " << i << ": \"" << before << "\" at " << pos << ", delta " << delta
                << ", replaced " << replaced << ": \"" << text << '"';
            // Locate walks from its last answer; it must agree with a walk from the top.
            int start = 0, sum = 0, expect = -1;
            const auto& segs = bs.Segments();
            for (size_t k = 0; k < segs.size(); ++k) {
                if (sum + segs[k].nLength > pos) {
                    expect = int(k);
                    break;
                }
                sum += segs[k].nLength;
            }
            const int got = bs.Locate(pos, false, start);
            if (expect < 0)
                expect = int(segs.size()) - 1;
            ASSERT_EQ(got, expect);
        }
    }
}

TEST(BlockStructure, EmptySequencesNeverStall) {
    CSyntax s;
    CSynBlock b;
    b.szStart = MakeSynString("<");
    b.SetStrings({""}, {"", ">"}, {});
    CSynBlock noStart;
    noStart.SetStrings({}, {"x"}, {});
    s.m_blocks = {noStart, b};
    EXPECT_EQ(Build(s, "a<b>c"), (Segs{{-1, 1}, {1, 3}, {-1, 1}}));
}

TEST(BlockStructure, OverwriteOfABlockStartRebuilds) {
    const CSyntax c = MakeCLike();
    std::string text = "ab\"//\" c";
    CBlockStructure bs;
    bs.Rebuild(c, text.c_str(), 0);
    text[2] = '/'; // the string's quote becomes the start of a line comment
    EXPECT_FALSE(bs.Update(c, text.c_str(), 2, true, 0, 1));
    EXPECT_EQ(SegmentsOf(bs), Build(c, text));
}

namespace {

size_t StartsWith(const CSynString& seq, const char* t) {
    const size_t n = strnlen(seq.data(), 31);
    return n && std::strncmp(seq.data(), t, n) == 0 ? n : 0;
}

// The segments found by trying every block at every byte, the slow and plain way.
Segs ByteWalk(const CSyntax& s, const char* t) {
    Segs r;
    size_t p = 0, plain = 0;
    while (t[p]) {
        size_t b = 0, len = 0;
        for (; b < s.m_blocks.size() && !len; ++b)
            len = StartsWith(s.m_blocks[b].szStart, t + p);
        if (!len) {
            ++p;
            continue;
        }
        const CSynBlock& blk = s.m_blocks[--b];
        size_t q = p + len;
        const size_t nSeq = std::min<size_t>(blk.strings.size(), blk.nNotEnd + blk.nEnd);
        while (t[q] && nSeq) {
            size_t i = 0, n = 0;
            while (i < nSeq && !(n = StartsWith(blk.strings[i], t + q)))
                ++i;
            q += i == nSeq ? 1 : n;
            if (i < nSeq && i >= blk.nNotEnd)
                break;
        }
        if (!nSeq)
            q += std::strlen(t + q);
        r.emplace_back(-1, int(p - plain));
        r.emplace_back(int(b), int(q - p));
        p = plain = q;
    }
    if (p > plain)
        r.emplace_back(-1, int(p - plain));
    return r;
}

// More first bytes than the wide search takes, so the byte table does the work.
CSyntax ManyStarts() {
    CSyntax s;
    const char* starts[] = {"<", "[", "{", "(", "'", "`", "@", "$", "%", "&"};
    for (const char* st : starts) {
        CSynBlock b;
        b.szStart = MakeSynString(st);
        b.SetStrings({"\\>"}, {">", "]", "\n", "zz", "}", ")", "!", "?", "~"}, {});
        s.m_blocks.push_back(b);
    }
    return s;
}

} // namespace

TEST(BlockStructure, RebuildAgreesWithAByteWalk) {
    const struct {
        CSyntax syntax;
        const char* alphabet;
    } cases[] = {
        {MakeCLike(), "/*\"\\\n abcdefgh"},
        {ManyStarts(), "<[{('`@$%&\\>]\n}z)!?~ abcdefghijkl"},
    };
    std::mt19937 gen(7);
    for (const auto& c : cases) {
        const size_t na = std::strlen(c.alphabet);
        for (int round = 0; round < 300; ++round) {
            // Long plain stretches between the special bytes cross many 16-byte chunks.
            const size_t len = gen() % 700;
            const unsigned plain = 1 + gen() % 60;
            std::string text;
            for (size_t i = 0; i < len; ++i)
                text += gen() % plain ? 'x' : c.alphabet[gen() % na];
            // Every placement against the 16-byte alignment.
            const size_t skew = size_t(round) % 16;
            std::vector<char> buf(skew + text.size() + 1, 0);
            std::memcpy(buf.data() + skew, text.data(), text.size());
            const char* t = buf.data() + skew;
            CBlockStructure bs;
            bs.Rebuild(c.syntax, t, 0);
            ASSERT_EQ(SegmentsOf(bs), ByteWalk(c.syntax, t)) << text;
            // Rebuilding from any kept segment on colours every byte the same way.
            const auto perByte = BlockPerByte(bs);
            bs.Rebuild(c.syntax, t, int(gen() % unsigned(bs.Count() + 1)));
            ASSERT_EQ(BlockPerByte(bs), perByte) << text;
        }
    }
}

TEST(BlockStructure, RebuildOfALongTextKeepsEverySegment) {
    // Several hundred thousand segments: the list is gathered in many pieces first.
    const CSyntax c = MakeCLike();
    std::string text;
    for (int i = 0; text.size() < 2000000; ++i)
        text += i % 3 ? "x/**/" : "ab\"s\\\"\"// c\n";
    CBlockStructure bs;
    bs.Rebuild(c, text.c_str(), 0);
    const Segs expect = ByteWalk(c, text.c_str());
    ASSERT_GT(expect.size(), size_t(600000));
    ASSERT_EQ(SegmentsOf(bs), expect);
    EXPECT_EQ(bs.Segments().capacity(), expect.size());
    // From a plain segment on (segments come in plain and block pairs) nothing may change.
    bs.Rebuild(c, text.c_str(), bs.Count() / 3 & ~1);
    ASSERT_EQ(SegmentsOf(bs), expect);
}

// A far Locate goes by the table of segment starts, which edits and rebuilds cut short; every
// answer must be the walk from the top's, near the last one and far from it, after each change.
TEST(BlockStructure, FarLocateAgreesWithAWalkFromTheTop) {
    const CSyntax c = MakeCLike();
    std::mt19937 gen(11);
    std::string text;
    while (text.size() < 40000)
        text += "ab /*c*/ \"s\" xy\n"[gen() % 16];
    CBlockStructure bs;
    bs.Rebuild(c, text.c_str(), 0);
    ASSERT_GT(bs.Count(), 2000);
    auto expected = [&](int pos, bool orAt, int& start) {
        const auto& segs = bs.Segments();
        start = 0;
        for (size_t k = 0; k + 1 < segs.size(); ++k) {
            const int end = start + segs[k].nLength;
            if (orAt ? end >= pos : end > pos)
                return int(k);
            start = end;
        }
        return int(segs.size()) - 1;
    };
    for (int step = 0; step < 3000; ++step) {
        const int pos = int(gen() % (text.size() + 1));
        switch (gen() % 4) {
        case 0: { // a typed byte, kept by Update
            const char ch = "ab /*\"\n"[gen() % 7];
            text.insert(size_t(pos), 1, ch);
            bs.Update(c, text.c_str(), pos, true, 1);
            break;
        }
        case 1: // a rebuild from a segment on
            bs.Rebuild(c, text.c_str(), int(gen() % unsigned(bs.Count() + 1)));
            break;
        default:
            break;
        }
        // Far away, then close to the answer before.
        for (int probe : {pos, int(gen() % (text.size() + 1)), pos + 3, pos - 40}) {
            probe = std::clamp(probe, 0, int(text.size()));
            for (bool orAt : {false, true}) {
                int want = 0, got = 0;
                const int expect = expected(probe, orAt, want);
                ASSERT_EQ(bs.Locate(probe, orAt, got), expect)
                    << "step " << step << " pos " << probe << " orAt " << orAt;
                ASSERT_EQ(got, want);
            }
        }
    }
    CBlockStructure fresh;
    fresh.Rebuild(c, text.c_str(), 0);
    EXPECT_EQ(BlockPerByte(bs), BlockPerByte(fresh));
}
