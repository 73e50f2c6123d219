/*
 * Checks how definition texts are parsed into the item table and how members are laid out for a
 * given alignment. Loaded parses a text that has to be accepted, and MembersOf turns the table and
 * a layout into rows that can be compared; tests of failures call Parse or Load themselves. Many
 * expectations rest on item numbers: the basic types take 0 to 11, so the first structure is item
 * 12 and its members start at 13. The last test feeds in cut-off and random texts and checks that
 * the table's indexes stay in range.
 */
#include "structview/StructDefs.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// One laid-out member with its table indexes resolved to text. The defaulted comparison covers all
// four fields, so a difference in the description alone fails a test.
struct CMember {
    std::string m_name;
    int m_nType;
    int64_t m_nOffset;
    std::string m_desc;
    bool operator==(const CMember&) const = default;
};

// GoogleTest picks this up to print rows readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const CMember& m) {
    return os << m.m_name << ":" << m.m_nType << "@" << m.m_nOffset << "'" << m.m_desc << "'";
}

// Gives one row per slot, so an array of three contributes three rows, each with its own offset.
std::vector<CMember> MembersOf(const CStructDefs& defs, int nStruct, int nAlign) {
    std::vector<CMember> result;
    for (const CStructSlot& slot : defs.Layout(nStruct, nAlign))
        result.push_back({defs.NameOf(slot.m_nItem), defs.m_items[size_t(slot.m_nItem)].nType,
                          slot.m_nOffset, defs.DescriptionOf(slot.m_nItem)});
    return result;
}

// EXPECT_EQ is used because the ASSERT forms need a function returning void. After a failed parse
// the caller still receives the table and goes on.
CStructDefs Loaded(const std::string& text) {
    CStructDefs defs;
    int nPos = -1;
    EXPECT_EQ(defs.Parse(text, nPos), CStructDefs::loadOk) << defs.m_strError;
    return defs;
}

} // namespace

TEST(StructDefsTest, BasicTypesComeFirstWhateverTheFile) {
    CStructDefs defs = Loaded("struct A { u1 a; };");
    // Fatal on purpose: the loop below indexes the table up to kStructTypes.
    ASSERT_GE(defs.m_items.size(), size_t(kStructTypes));
    const char* names[] = {"struct", "char", "uint1", "uint2", "uint4",  "uint8",
                           "int1",   "int2", "int4",  "int8",  "float4", "float8"};
    for (int i = 0; i < kStructTypes; ++i) {
        const STRUCTITEM& item = defs.m_items[size_t(i)];
        // Names and descriptions alternate in m_names: type i has its name at 2 * i and its
        // description at 2 * i + 1. For float4, i = 10, these are 20 and 21. A basic type is its
        // own owner.
        EXPECT_EQ(item.nType, i);
        EXPECT_EQ(item.nName, 2 * i);
        EXPECT_EQ(item.nOwner, i);
        EXPECT_EQ(item.nDesc, 2 * i + 1);
        EXPECT_EQ(defs.m_names[size_t(2 * i)], names[i]);
    }
    EXPECT_EQ(defs.m_names[21], "A 4-byte floating point number ( float) .");
    EXPECT_EQ(defs.m_names[23], "An 8-byte floating point number ( double ).");
    // The structure and its member follow: (0, name, 0, desc) then (type, name, owner, desc).
    ASSERT_EQ(defs.m_items.size(), size_t(14));
    EXPECT_EQ(defs.m_items[12].nType, 0);
    EXPECT_EQ(defs.m_items[12].nOwner, 0);
    // -1 marks an item without a description.
    EXPECT_EQ(defs.m_items[12].nDesc, -1);
    EXPECT_EQ(defs.m_items[13].nType, 2);
    // A member's owner is the item number of its structure.
    EXPECT_EQ(defs.m_items[13].nOwner, 12);
    EXPECT_EQ(defs.Structures(), std::vector<int>{12});
}

TEST(StructDefsTest, LayoutFollowsTheAlignment) {
    struct CCase {
        const char* m_pszText;
        int m_nAlign;
        std::vector<int64_t> m_offsets;
        int64_t m_nSize;
    };
    // Each member takes its size rounded up to a multiple of the alignment, and slots follow one
    // another without gaps. At 4, x fills 0 to 3 and each two-byte y takes 4 bytes, giving offsets
    // 4, 8 and 12 and a size of 16. This differs from a C compiler, which would place the y
    // elements 2 bytes apart.
    const CCase cases[] = {
        {"struct A { u4 x; u2 y[3]; };", 4, {0, 4, 8, 12}, 16},
        {"struct A { u4 x; u2 y[3]; };", 1, {0, 4, 6, 8}, 10},
        {"struct A { u4 x; u2 y[3]; };", 2, {0, 4, 6, 8}, 10},
        {"struct A { u4 x; u2 y[3]; };", 8, {0, 8, 16, 24}, 32},
        {"struct B { u1 a; u4 b; };", 4, {0, 4}, 8},
        {"struct B { u1 a; u4 b; };", 1, {0, 1}, 5},
        // A char takes the whole slot under 8-byte alignment.
        {"struct C { char c; s1 d; };", 8, {0, 8}, 16},
        {"struct C { char c; s1 d; };", 2, {0, 2}, 4},
        {"struct D { f8 a; u1 b; f4 c; s8 d; };", 1, {0, 8, 9, 13}, 21},
        {"struct D { f8 a; u1 b; f4 c; s8 d; };", 4, {0, 8, 12, 16}, 24},
        {"struct E { };", 4, {}, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.m_pszText) + " at " + std::to_string(c.m_nAlign));
        CStructDefs defs = Loaded(c.m_pszText);
        std::vector<int64_t> offsets;
        // Item 12 is the structure just parsed, the first after the basic types.
        for (const CStructSlot& slot : defs.Layout(12, c.m_nAlign))
            offsets.push_back(slot.m_nOffset);
        EXPECT_EQ(offsets, c.m_offsets);
        EXPECT_EQ(defs.SlotSize(12, c.m_nAlign), c.m_nSize);
    }
    // Basic items by their own slot; "General" (item 0) has none.
    CStructDefs defs;
    // The same rounding for single types: a char (1) grows to 8 at alignment 8, a uint2 (3) to 4
    // at alignment 4, and a uint8 (5) stays 8 at alignment 2.
    EXPECT_EQ(defs.SlotSize(1, 8), 8);
    EXPECT_EQ(defs.SlotSize(3, 1), 2);
    EXPECT_EQ(defs.SlotSize(3, 4), 4);
    EXPECT_EQ(defs.SlotSize(5, 2), 8);
    EXPECT_EQ(defs.SlotSize(0, 4), 0);
}

TEST(StructDefsTest, ArraysNamesAndDescriptions) {
    // A comment describes the structure or member before it, even from the next line, and keeps
    // its text exactly, leading blank included. Comments ahead of a structure belong to nothing.
    CStructDefs defs = Loaded("// a heading, skipped\n"
                              "struct Pair // two of a kind\n"
                              "{ u4 x; // the first\n"
                              "  u2 y[3];\n"
                              "  // the second, on the next line\n"
                              "  s1 none[0]; u8 one[1]; s2 neg; /* block\n description */ };\n"
                              "/* between */ struct Other { f4 x; };");
    // An array's elements share its description. A length of 0 yields no member, and a length of 1
    // yields a plain name without an index. Packed, y ends at 10, so one takes 10 to 17 and neg
    // starts at 18.
    EXPECT_EQ(MembersOf(defs, 12, 1),
              (std::vector<CMember>{{"x", 4, 0, " the first"},
                                    {"y[0]", 3, 4, " the second, on the next line"},
                                    {"y[1]", 3, 6, " the second, on the next line"},
                                    {"y[2]", 3, 8, " the second, on the next line"},
                                    {"one", 5, 10, ""},
                                    {"neg", 7, 18, " block\n description "}}));
    EXPECT_EQ(defs.DescriptionOf(12), " two of a kind");
    ASSERT_EQ(defs.Structures().size(), size_t(2));
    const int nOther = defs.Structures()[1];
    EXPECT_EQ(defs.NameOf(nOther), "Other");
    EXPECT_EQ(defs.DescriptionOf(nOther), "");
    // An equal name reuses its entry: both members called x share one.
    EXPECT_EQ(defs.m_items[size_t(nOther + 1)].nName, defs.m_items[13].nName);
}

TEST(StructDefsTest, TextAfterTheDefinitionsIsIgnored) {
    // After a complete definition, any token other than "struct" ends the parse with success. In
    // the last text the 42 therefore hides structure B.
    for (const char* text : {"struct A { u1 a; }; int main() { return 0; }", "struct A { u1 a; };;",
                             "struct A { u1 a; }; u4 stray;", "struct A { u1 a; }; @#$",
                             "struct A { u1 a; }; // note\n/* note */ 42 struct B { u1 b; };"}) {
        SCOPED_TRACE(text);
        CStructDefs defs = Loaded(text);
        EXPECT_EQ(defs.Structures(), std::vector<int>{12});
    }
    EXPECT_TRUE(Loaded("").Structures().empty());
    // An unclosed comment runs to the end of the text, which leaves nothing to parse and is not an
    // error.
    EXPECT_TRUE(Loaded("/* never closed struct A { u1 a; };").Structures().empty());
}

TEST(StructDefsTest, ErrorsNameLineAndOffendingToken) {
    struct CCase {
        const char* m_pszText;
        const char* m_pszError;
        int m_nPos;
    };
    const CCase cases[] = {
        {"struct 5 { };", "Line: 1, Pos: 7: Error: identifier expected", 7},
        {"struct u4 { };", "Line: 1, Pos: 7: Error: identifier expected", 7},
        {"struct A\n( u1 a; };", "Line: 2, Pos: 9: Error: '{' expected", 9},
        {"struct A // note\n u1 a; };", "Line: 2, Pos: 18: Error: '{' expected", 18},
        {"struct A { u1 a; struct B { u1 b; }; };",
         "Line: 1, Pos: 17: Error: nested structures are not allowed", 17},
        // No semicolon before the closing brace: the brace is the offending token.
        {"struct A {\n  u4 x\n};", "Line: 3, Pos: 18: Error: ';' expected", 18},
        {"struct A { u1 a; } B;", "Line: 1, Pos: 19: Error: ';' expected", 19},
        // A keyword in another case is a name, which ends the member list.
        {"struct A { u4 x;\n U4 y; };", "Line: 2, Pos: 18: Error: '}' expected", 18},
        {"struct A { u1 5; };", "Line: 1, Pos: 14: Error: identifier expected", 14},
        {"struct A { u1 a[b]; };", "Line: 1, Pos: 16: Error: number expected", 16},
        {"struct A { u1 a[-1]; };", "Line: 1, Pos: 16: Error: number expected", 16},
        {"struct A { u1 a[2; };", "Line: 1, Pos: 17: Error: ']' expected", 17},
        {"struct A { u1 a[65537]; };", "Line: 1, Pos: 16: Error: array too large", 16},
        {"struct A { u1 a[99999999999999999999999]; };", "Line: 1, Pos: 16: Error: array too large",
         16},
        // The text ends where a token is required: the last token read is named.
        {"struct", "Line: 1, Pos: 0: Error: identifier expected", 0},
        {"struct A { u1 a;", "Line: 1, Pos: 15: Error: '}' expected", 15},
        {"struct A { u1 a; }\n\n", "Line: 3, Pos: 17: Error: ';' expected", 17},
        {"struct A { u1 a[", "Line: 1, Pos: 15: Error: number expected", 15},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_pszText);
        CStructDefs defs;
        // Starts at -1 because 0 is a real result, as for the text "struct".
        int nPos = -1;
        EXPECT_EQ(defs.Parse(c.m_pszText, nPos), CStructDefs::loadError);
        EXPECT_EQ(defs.m_strError, c.m_pszError);
        EXPECT_EQ(nPos, c.m_nPos);
    }
}

TEST(StructDefsTest, ItemsBeforeAnErrorStay) {
    CStructDefs defs;
    int nPos = 0;
    ASSERT_EQ(defs.Parse("struct A { u1 a; }; struct B { u2 b; u4 ; };", nPos),
              CStructDefs::loadError);
    // A takes items 12 and 13, so B is 14 and keeps its member b. The u4 without a name adds no
    // member.
    EXPECT_EQ(defs.Structures(), (std::vector<int>{12, 14}));
    EXPECT_EQ(MembersOf(defs, 14, 1), (std::vector<CMember>{{"b", 3, 0, ""}}));
    // The next load starts from the basic types again.
    ASSERT_EQ(defs.Parse("struct C { u1 c; };", nPos), CStructDefs::loadOk);
    EXPECT_EQ(defs.Structures(), std::vector<int>{12});
    EXPECT_EQ(defs.m_strError, "");
}

TEST(StructDefsTest, LoadReadsTheFileWithLineEndsFolded) {
    CTempDir dir;
    const std::string path =
        dir.Write("structs.cp", "struct A\r\n{\r\n  u1 a; // one\r\n  u2 b\r\n};\r\n");
    CStructDefs defs;
    int nPos = 0;
    ASSERT_EQ(defs.Load(path, nPos), CStructDefs::loadError);
    // As the text document holds it: "struct A\n{\n  u1 a; // one\n  u2 b\n};"
    EXPECT_EQ(defs.m_strError, "Line: 5, Pos: 33: Error: ';' expected");
    EXPECT_EQ(nPos, 33);
    WriteFileBytes(path, "struct A\r\n{\r\n  u1 a; // one\r\n};\r\n");
    ASSERT_EQ(defs.Load(path, nPos), CStructDefs::loadOk);
    // The description has no carriage return at its end, which shows that folding happens before
    // parsing.
    EXPECT_EQ(defs.DescriptionOf(13), " one");

    // A missing file: the twelve basic types and nothing else.
    EXPECT_EQ(defs.Load(dir.File("none.cp"), nPos), CStructDefs::loadNoFile);
    EXPECT_EQ(defs.m_items.size(), size_t(kStructTypes));
    EXPECT_EQ(defs.m_names.size(), size_t(2 * kStructTypes));
    EXPECT_TRUE(defs.Structures().empty());
}

// Random bytes and cut-off definitions: loading ends with a result and a well-formed table.
TEST(StructDefsTest, RandomAndTruncatedTextsLoadSafely) {
    const std::string good = "struct A // d\n{ u4 x; // x\n u2 y[3]; /* y */ char c[2]; };\n"
                             "struct B { f8 f; s1 s; };";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(2112);
    // Characters that occur in definitions, with a few foreign bytes. Texts made from them get
    // further into the parser than arbitrary bytes do.
    const std::string alphabet = "struct{};[]/*u1248sfchar \n\r\t0123456789xyz@\"\x80\xff";
    std::vector<std::string> texts;
    // Takes each prefix of the good text, from the empty one to the whole, so the text ends once
    // at each possible place.
    for (size_t n = 0; n <= good.size(); ++n)
        texts.push_back(good.substr(0, n));
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 79. Odd rounds use any byte value, even rounds draw from the
        // alphabet.
        std::string t(rng() % 80, ' ');
        for (char& c : t)
            c = i % 2 ? char(rng() % 256) : alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string& text : texts) {
        CStructDefs defs;
        int nPos = -1;
        const CStructDefs::ELoad r = defs.Parse(text, nPos);
        ASSERT_NE(r, CStructDefs::loadNoFile);
        if (r == CStructDefs::loadError) {
            // An error position may equal the text length but not pass it.
            ASSERT_GE(nPos, 0);
            ASSERT_LE(size_t(nPos), text.size());
            ASSERT_EQ(defs.m_strError.rfind("Line: ", 0), 0u) << defs.m_strError;
        }
        for (const STRUCTITEM& item : defs.m_items) {
            ASSERT_TRUE(defs.IsItem(item.nOwner));
            // The cast turns a negative name index into a huge number, so it fails too. nDesc is
            // compared as a signed value because -1 is allowed there.
            ASSERT_LT(size_t(item.nName), defs.m_names.size());
            ASSERT_LT(item.nDesc, int(defs.m_names.size()));
        }
        // The sizes themselves do not matter here; laying out whatever was parsed just has to
        // finish.
        for (int nStruct : defs.Structures())
            (void)defs.SlotSize(nStruct, 4);
    }
}
