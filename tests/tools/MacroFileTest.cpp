// The listing and descriptions of the macro file, the code given to the host, a new procedure.
#include "tools/MacroFile.h"

#include <gtest/gtest.h>

namespace {

// Puts names, descriptions and their order into one string, so a single comparison covers the
// whole list: two procedures without comments give "[Z:][A:]".
std::string Listing(const CMacroFile& f) {
    std::string s;
    for (const CMacroProc& p : f.m_vProcs)
        s += "[" + p.m_strName + ":" + p.m_strDescription + "]";
    return s;
}

struct CListCase {
    const char* pszName;
    const char* pszText;
    const char* pszListing;
};

TEST(MacroFile, ListsProceduresWithTheirDescriptions) {
    // Description lines come out ending in CR LF whichever line end the file has, and the text
    // after the apostrophe is kept as it is, with a leading space.
    const CListCase cases[] = {
        {"two comment lines", "Sub Hello()\n'Says hello\n'twice\nMsgBox 1\nEnd Sub\n",
         "[Hello:Says hello\r\ntwice\r\n]"},
        {"CR LF lines and indented comments", "Sub A()\r\n\t' one\r\n  'two\r\nEnd Sub\r\n",
         "[A: one\r\ntwo\r\n]"},
        {"leading tabs", "\t\tSub Tabbed()\nEnd Sub\n", "[Tabbed:]"},
        {"lower-case sub and functions are code only",
         "sub lower()\nend sub\nFunction F()\n'not listed\nEnd Function\nSUB Up()\nEnd Sub\n", ""},
        {"an empty line ends the description", "Sub B()\n\n'late\nEnd Sub\n", "[B:]"},
        {"a blank line ends it too", "Sub B()\n'first\n   \n'late\nEnd Sub\n", "[B:first\r\n]"},
        {"the name is the word after Sub", "Sub  Name_2(a, b) ' tail\nEnd Sub\nSub X\n",
         "[Name_2:][X:]"},
        {"Private Sub is not listed", "Private Sub Helper()\nEnd Sub\nSub Shown()\nEnd Sub",
         "[Shown:]"},
        {"file order", "Sub Z()\nEnd Sub\nSub A()\nEnd Sub\n", "[Z:][A:]"},
        {"Subroutine is not a Sub", "Subroutine()\nSub_x\n", ""},
    };
    for (const CListCase& c : cases)
        EXPECT_EQ(Listing(ParseMacroFile(c.pszText)), c.pszListing) << c.pszName;
}

TEST(MacroFile, CodeStartsEachLineWithLf) {
    // The LF stands before each line instead of after it, and CR is dropped. A final LF in the
    // file starts no further line, so "x\n" gives "\nx", and an empty file gives no code.
    EXPECT_EQ(ParseMacroFile("a\r\nb\n\nc").m_strCode, "\na\nb\n\nc");
    EXPECT_EQ(ParseMacroFile("").m_strCode, "");
    EXPECT_EQ(ParseMacroFile("x\n").m_strCode, "\nx");
    // line n of the file is line n + 1 of the code, and the error's file line from 0 is n - 1
    EXPECT_EQ(MacroFileLine(2), 0);
    EXPECT_EQ(MacroFileLine(7), 5);
    EXPECT_EQ(MacroFileLine(1), 0);
    EXPECT_EQ(MacroFileLine(0), 0);
}

TEST(MacroFile, RememberedNamePicksTheEntryItBegins) {
    const auto procs = ParseMacroFile("Sub Alpha()\nSub Beta()\nSub BetaTwo()\n").m_vProcs;
    // The entry has to begin with the remembered name, not the reverse, and the first such entry
    // wins: "Beta" gives 1, "BetaTwo" gives 2. Case counts, and an empty or unknown name falls
    // back to entry 0.
    EXPECT_EQ(MacroIndexOf(procs, "Beta"), 1);
    EXPECT_EQ(MacroIndexOf(procs, "BetaTwo"), 2);
    EXPECT_EQ(MacroIndexOf(procs, "beta"), 0);
    EXPECT_EQ(MacroIndexOf(procs, ""), 0);
    EXPECT_EQ(MacroIndexOf(procs, "Gamma"), 0);
}

TEST(MacroFile, NewProcedureText) {
    // Head and tail meet where the body belongs, behind the tab of an empty line. Each description
    // line gets its own apostrophe, and an empty description still leaves one comment line.
    const CNewMacroText t = NewMacroText("Test", "Does it");
    EXPECT_EQ(t.m_strHead, "\nSub Test()\n\t'Does it\n\t");
    EXPECT_EQ(t.m_strTail, "\nEnd Sub\n");
    EXPECT_EQ(NewMacroText("T", "one\r\ntwo\nthree").m_strHead,
              "\nSub T()\n\t'one\n\t'two\n\t'three\n\t");
    EXPECT_EQ(NewMacroText("T", "").m_strHead, "\nSub T()\n\t'\n\t");
}

} // namespace
