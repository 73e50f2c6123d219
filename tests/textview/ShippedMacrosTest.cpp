// Each macro of the shipped macros.vbs run on a document, as the Macro command runs it.
#include "DocScriptFixture.h"

#include "tools/MacroFile.h"

#include <fstream>
#include <sstream>

namespace {

// Read in binary so that the parser gets the line ends as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string ShippedFile() {
    std::ifstream in(std::string(ZANDREL_SOURCE_DIR) + "/data/macros/macros.vbs", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShippedMacros : public CDocScriptFixture {
protected:
    ShippedMacros() {
        CVbRuntime& rt = m_script.Runtime();
        // The clock stands still so that InsertDateTime's text can be compared exactly. The time
        // is a fraction of a day: 9 * 3600 + 4 * 60 + 7 = 32647 seconds of 86400, expected back as
        // 09:04:07.
        rt.m_fnClock = [] { return VbMakeDate(2026, 3, 5) + (9 * 3600 + 4 * 60 + 7) / 86400.0; };
        // No box opens: title and prompt become one entry of the output, and the macro goes on
        // with the answer 1.
        rt.m_fnMsgBox = [this](const std::string& strPrompt, int, const std::string& strTitle) {
            m_vOutput.push_back(strTitle + ": " + strPrompt);
            return 1;
        };
        m_file = ParseMacroFile(ShippedFile());
    }

    // Runs the procedure as the dialog's Run does: the file's code, then the name alone.
    std::string RunMacro(const std::string& strName) {
        // The prefix tells a failure to load the file from one in the macro; the tests accept only
        // an empty result.
        if (!m_script.AddCode(m_file.m_strCode))
            return "file: " + m_script.Error().m_strDescription;
        return Run(strName);
    }

    CMacroFile m_file;
};

TEST_F(ShippedMacros, EveryProcedureHasADescription) {
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_GE(m_file.m_vProcs.size(), 10u);
    for (const CMacroProc& p : m_file.m_vProcs)
        EXPECT_FALSE(p.m_strDescription.empty()) << p.m_strName;
}

struct CMacroCase {
    const char* pszMacro;
    const char* pszBefore; // marked: '|' caret, '^' anchor
    const char* pszAfter;
    const char* pszOutput;
};

// Without a selection CommentShell takes the caret's whole line and leaves it selected with its
// line feed. SortLines goes by character code, so b, B, a becomes B, a, b. CountWords counts the
// line feed: 7 + 1 + 5 = 13.
const CMacroCase kMacroCases[] = {
    {"CommentC", "^a\n  b\n\nc|\nd", "^// a\n  // b\n\n// c\n|d", ""},
    {"CommentC", "x|y", "^// xy|", ""},
    {"UncommentC", "^// a\n  //b\n\n//c\nd|", "^a\n  b\n\nc\nd|", ""},
    {"UncommentC", "a /|/ b\n", "^a // b\n|", ""},
    {"CommentShell", "one\nt|wo\nthree", "one\n^# two\n|three", ""},
    {"UncommentShell", "^# a\n#b\n\t# c\n|", "^a\nb\n\tc\n|", ""},
    {"TrimTrailingSpaces", "a  \nb\t\n c |\nd", "a\nb\n| c\nd", ""},
    {"TrimTrailingSpaces", "|x", "|x", ""},
    {"InsertDateTime", "[|]", "[2026-03-05 09:04:07|]", ""},
    {"SortLines", "^pear\napple\nfig\n|x", "^apple\nfig\npear\n|x", ""},
    {"SortLines", "^b\nB\na|", "^B\na\nb|", ""},
    {"SortLines", "on|ly", "^only|", ""},
    {"MakeCString", "^say \"hi\"\tnow\nC:\\x|", "^\"say \\\"hi\\\"\\tnow\\n\"\n\"C:\\\\x\"|", ""},
    {"MakeCString", "^a\n|", "^\"a\\n\"\n|", ""},
    {"CountWords", "^one two\nthree|!", "^one two\nthree|!",
     "Count words in the selection: Words: 3\nLines: 2\nCharacters: 13"},
    {"CountWords", "a b|", "a b|", "Count words in the file: Words: 2\nLines: 1\nCharacters: 3"},
    {"DuplicateLine", "a\nb|c\nd", "a\nbc\nb|c\nd", ""},
    {"DuplicateLine", "a\nb|c", "a\nbc\nb|c", ""},
    {"DuplicateLine", "|", "\n|", ""},
};

TEST_F(ShippedMacros, RunOnADocument) {
    for (const CMacroCase& c : kMacroCases) {
        Start(c.pszBefore);
        EXPECT_EQ(RunMacro(c.pszMacro), "") << c.pszMacro << " on " << c.pszBefore;
        EXPECT_EQ(Marked(), c.pszAfter) << c.pszMacro << " on " << c.pszBefore;
        EXPECT_EQ(Output(), c.pszOutput) << c.pszMacro;
    }
}

TEST_F(ShippedMacros, AMacroUndoesInOneStep) {
    for (const char* pszMacro : {"CommentC", "SortLines", "TrimTrailingSpaces", "MakeCString"}) {
        // Blanks at line ends and lines out of order give each of the four macros something to
        // change, without which the undo would prove nothing.
        Start("^b \na\t\n|c");
        ASSERT_EQ(RunMacro(pszMacro), "") << pszMacro;
        ASSERT_NE(std::string(m_doc.Text()), "b \na\t\nc") << pszMacro;
        ASSERT_TRUE(m_model.UndoRedo(true)) << pszMacro;
        EXPECT_EQ(std::string(m_doc.Text()), "b \na\t\nc") << pszMacro;
    }
}

} // namespace
