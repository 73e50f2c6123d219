/*
 * Feeds the text form of a syntax definition to ParseSynSource and compares the CSyntax that comes
 * out with the source. File names and interpreters take a separate path: they land in an optional
 * CSynFileNames, are written out as lines by FormatSyntaxNames and are read back by
 * ParseSyntaxNames. The last test holds sources that must be refused, and expects an error text
 * with each refusal.
 */
#include "syntax/SynSource.h"

#include <gtest/gtest.h>

TEST(SynSource, ReadsEveryDirective) {
    // The second line end is CR LF and the others are plain LF, so the parser has to take both. A
    // # heads a comment line here, but in a colour it belongs to the value.
    const std::string src = "# a comment\n"
                            "name Demo\n"
                            "extensions dm DMX\r\n"
                            "operators + - * /\n"
                            "case off\n"
                            "autocase on\n"
                            "autoindent on\n"
                            "default #102030\n"
                            "number #FF0000 bold italic\n"
                            "block String\n"
                            "  start \"\n"
                            "  notend \\\\ \\\\\"\n"
                            "  end \" \\n\n"
                            "  style #00FF00 underline\n"
                            "  keywords %d %s\n"
                            "block Comment\n"
                            "  start #\n"
                            "  wordstart on\n"
                            "  end \\n\n"
                            "group Words\n"
                            "  style #0000FF bold\n"
                            "  words while If\n"
                            "  words do\n";
    CSyntax s;
    std::string err;
    ASSERT_TRUE(ParseSynSource(src, s, err)) << err;
    EXPECT_EQ(SynView(s.m_szName), "Demo");
    EXPECT_EQ(SynView(s.m_szExtensions), ".dm.DMX.");
    EXPECT_EQ(SynView(s.m_szOperators), "+-*/");
    EXPECT_FALSE(s.m_bCaseSensitive);
    EXPECT_TRUE(s.m_bAutoCase);
    // Colours are stored with blue in the high byte, so #102030 becomes 0x302010. The style words
    // add up as bits: bold 1 and italic 2 give the 3 below, underline alone gives 4.
    EXPECT_EQ(s.m_default.color, 0x302010u);
    EXPECT_EQ(s.m_number.flags, 3u);
    ASSERT_EQ(s.m_blocks.size(), 2u);
    EXPECT_EQ(s.m_blocks[0].nFlags, 0u);
    EXPECT_EQ(s.m_blocks[1].nFlags, kSynStartsWord);
    const CSynBlock& b = s.m_blocks[0];
    EXPECT_EQ(SynView(b.szStart), "\"");
    // The source holds a doubled backslash, then a doubled backslash with a quote. After
    // unescaping, these are one backslash and a backslash followed by a quote.
    ASSERT_EQ(b.nNotEnd, 2u);
    EXPECT_EQ(SynView(b.NotEnds()[0]), "\\");
    EXPECT_EQ(SynView(b.NotEnds()[1]), "\\\"");
    ASSERT_EQ(b.nEnd, 2u);
    EXPECT_EQ(SynView(b.Ends()[1]), "\n");
    EXPECT_EQ(b.style.flags, 4u);
    ASSERT_EQ(s.m_groups.size(), 1u);
    ASSERT_EQ(s.m_groups[0].nKeywords, 3u);
    // Sorted for the case-insensitive lookup.
    EXPECT_EQ(SynView(s.m_groups[0].keywords[0]), "do");
    EXPECT_EQ(SynView(s.m_groups[0].keywords[1]), "If");
    EXPECT_EQ(SynView(s.m_groups[0].keywords[2]), "while");
}

// Names and interpreters stay out of the definition and go to the names list.
TEST(SynSource, NamesAndInterpretersGoBesideTheDefinition) {
    const std::string src = "name Sh\nextensions sh\nnames Makefile .bashrc\n"
                            "interpreters sh\ninterpreters bash\n";
    CSyntax s;
    CSynFileNames names;
    std::string error;
    ASSERT_TRUE(ParseSynSource(src, s, error, &names)) << error;
    EXPECT_EQ(names.m_names, (std::vector<std::string>{"Makefile", ".bashrc"}));
    EXPECT_EQ(names.m_interpreters, (std::vector<std::string>{"sh", "bash"}));
    const std::string list = FormatSyntaxNames("Sh", names);
    EXPECT_EQ(list, "Sh name Makefile\nSh name .bashrc\nSh interpreter sh\n"
                    "Sh interpreter bash\n");
    // The added line does not have the three-part form of syntax, kind and value, so it is dropped
    // and the four real entries remain.
    const auto entries = ParseSyntaxNames(list + "junk line\n");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].m_strSyntax, "Sh");
    EXPECT_TRUE(entries[3].m_bInterpreter);
    EXPECT_EQ(entries[3].m_strValue, "bash");
    CSyntax plain;
    ASSERT_TRUE(ParseSynSource(src, plain, error)) << "without a list the names are skipped";
    EXPECT_EQ(SynView(plain.m_szExtensions), ".sh.");
}

TEST(SynSource, RejectsWhatTheFileCannotHold) {
    // Three extensions of ten letters need four dots around them, 34 characters in all. The long
    // word has 32 letters, one more than fits before the closing NUL.
    const char* bad[] = {
        "name X\nextensions aaaaaaaaaa bbbbbbbbbb cccccccccc\n", // over 31 with dots
        "name X\nblock B\n start \\q\n",                         // unknown escape
        "name X\ngroup G\n words abcdefghijabcdefghijabcdefghijXY\n",
        "name X\ndefault red\n",
        "name X\nfrobnicate yes\n",
        "name X\nblock B\n start #\n wordstart yes\n",
        "extensions c\n", // no name
    };
    for (const char* src : bad) {
        CSyntax s;
        std::string err;
        EXPECT_FALSE(ParseSynSource(src, s, err)) << src;
        EXPECT_FALSE(err.empty());
    }
}
