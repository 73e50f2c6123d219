// The document's automation object driven by real scripts against a document and a view model.
#include "DocScriptFixture.h"

#include "framework/Ids.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/TextEditModel.h"
#include "vbscript/ScriptHost.h"
#include "vbscript/VariantOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using DocAutomation = CDocScriptFixture;

// One row is a whole run: Start loads pszText, Run executes pszScript, and what was echoed and the
// document left behind are compared with the last two fields. A script that echoes nothing has ""
// as pszOutput, which still checks that no line was written.
struct CCase {
    // Runs compares this name to pick the row that ends in an error, and the suite builds the
    // gtest name from it. Two names must still differ once their spaces and punctuation have
    // become '_'.
    const char* pszName;
    const char* pszText; // marked
    const char* pszScript;
    const char* pszOutput; // lines joined by ';'
    const char* pszAfter;  // marked; null: unchanged
};

const CCase kCases[] = {
    {"sizes", "ab\ncd|", "Out.Echo GetSize, Doc.Version, LineCount, TypeName(Version)",
     "5 1 2 Integer", nullptr},
    {"GetChar in and outside the text", "a\xE9|",
     "Out.Echo GetChar(0), GetChar(1), GetChar(2), GetChar(-1), GetChar(2147483647)",
     "97 -23 0 0 0", nullptr},
    {"LineToPos", "ab\ncd|\n",
     "Out.Echo LineToPos(0), LineToPos(1), LineToPos(), LineToPos(3), LineToPos(99), "
     "LineToPos(\"1\"), LineToPos(1.4)",
     "0 3 3 6 6 3 3", nullptr},
    {"PosToLine", "ab\nc|d",
     "Out.Echo PosToLine(0), PosToLine(2), PosToLine(3), PosToLine(), PosToLine(99)", "0 0 1 1 1",
     nullptr},
    {"PosToLine of an empty text", "|", "Out.Echo PosToLine(0), PosInLine(0)", "-1 0", nullptr},
    {"PosInLine", "ab\nc|d", "Out.Echo PosInLine(4), PosInLine(), PosInLine(1), PosInLine(99)",
     "1 1 1 2", nullptr},
    {"negative and unconvertible positions raise 25", "ab|",
     "On Error Resume Next\n"
     "LineToPos -1 : Out.Echo Err.Number, Err.Description : Err.Clear\n"
     "PosToLine -1 : Out.Echo Err.Number : Err.Clear\n"
     "PosInLine \"x\" : Out.Echo Err.Number : Err.Clear\n"
     "LineToPos Null : Out.Echo Err.Number : Err.Clear",
     "25 Bad input argument!;25;25;25", nullptr},
    {"an error ends the script with its code", "ab|", "PosToLine -1", "", nullptr},
    {"SetSel applies codes to anchor and caret", "one two\nthr|ee",
     "SetSel 5, -3 : Out.Echo GetSelStart, GetSelEnd, GetSelText", "5 13 wo\nthree",
     "one t^wo\nthree|"},
    {"SetSel clamps and keeps the order", "ab|cd", "SetSel 99, 1 : Out.Echo GetSelStart, GetSelEnd",
     "4 1", "a|bcd^"},
    {"MoveTo leaves no selection", "a^bc|d", "MoveTo -1 : Out.Echo GetSelStart, GetSelEnd", "4 4",
     "abcd|"},
    {"Move -6 three times", "|one two three", "Out.Echo Move(-6, 3)", "7", "one two| three"},
    {"Move with a count of 0 or less", "ab|c", "Out.Echo Move(-8, 0), Move(-8, -2), Move(-8)",
     "2 2 3", "abc|"},
    {"LineUp and LineDown", "a\nb|c\nd",
     "Out.Echo LineUp(), LineUp(5), LineDown(), LineDown(), LineDown()", "0 0 2 5 6", "a\nbc\nd|"},
    {"LineUp refuses a count that is not an integer", "a\nb|",
     "On Error Resume Next\nLineUp \"1\" : Out.Echo Err.Number\nErr.Clear : LineDown 1.5 : "
     "Out.Echo Err.Number, GetSelEnd",
     "25;25 3", nullptr},
    {"GoToLine", "a\nbb\nc|",
     "Out.Echo GoToLine(1), GoToLine(2), GoToLine(3)\nOn Error Resume Next\nGoToLine -1\n"
     "Out.Echo Err.Number, Err.Description",
     "2 5 6;23 A negative line number?", "a\nbb\nc|"},
    {"ReplaceSel replaces the selection", "a^bc|d", "ReplaceSel \"XY\"", "", "aXY|d"},
    {"ReplaceSel with nothing deletes the selection", "a^bc|d", "ReplaceSel \"\"", "", "a|d"},
    {"ReplaceSel stops at a NUL", "a|", "ReplaceSel \"x\" & Chr(0) & \"y\"", "", "ax|"},
    {"Append", "a|bc", "Append \"X\" & vbLf", "", "abcX\n|"},
    {"Find twice finds the second", "x1x2|",
     "MoveTo 0 : Out.Echo Find(\"x\"), Find(\"x\"), Find(\"x\")", "0 2 -1", "x1^x|2"},
    {"Find backwards, with case, whole words", "ab Ab abc a|b",
     "Out.Echo Find(\"ab\", 1), Find(\"AB\", 2)\nMoveTo 0 : Out.Echo Find(\"Ab\", 2), "
     "Find(\"ab\", 4), Find(\"\")",
     "10 -1;3 10 -1", "ab Ab abc ^ab|"},
    {"Replace all, ignoring case by default", "|a-A-xa",
     "Doc.Replace \"a\", \"bb\" : Out.Echo GetSelStart, GetSelEnd", "9 9", "bb-bb-xbb|"},
    {"Replace with case and whole words", "|a-A-xa", "Doc.Replace \"a\", \"b\", 6", "", "b|-A-xa"},
    {"Replace that grows the text ends", "|aa", "Doc.Replace \"a\", \"aa\"", "", "aaaa|"},
    {"Replace without a match puts the caret at 0", "ab|", "Doc.Replace \"z\", \"y\"", "", "|ab"},
    {"RegularFind", "|xabbby",
     "Out.Echo RegularFind(\"b+\"), RegularFind(\"B\"), RegularFind(\"x\", 1)", "2 -1 0",
     "^x|abbby"},
    {"RegularFind with an open parenthesis", "ab|",
     "On Error Resume Next\nOut.Echo RegularFind(\"(ab\")\nOut.Echo Err.Number, Err.Description",
     "24 Bad regExp syntax!", nullptr},
    {"RegularReplace with empty matches steps on", "a|b", "RegularReplace \"x*\", \"-\"", "",
     "-a-|b"},
    {"RegularReplace expands the template", "|k=1 j=22",
     "RegularReplace \"([a-z])=([0-9]+)\", \"\\2:\\1\"", "", "1:k 22:j|"},
    {"GetSelText", "a^bc|d", "Out.Echo \"[\" & GetSelText & \"]\"", "[bc]", nullptr},
    {"ChangeCase 3", "^hello world-wide 2nd|", "ChangeCase 3", "", "Hello World-Wide 2Nd|"},
    {"ChangeCase 1 and 2 on letters only", "^aB\xE9z|",
     "ChangeCase 2 : SetSel 0, -1 : Out.Echo GetSelText : ChangeCase 1", "AB\xE9Z", "ab\xE9z|"},
    {"ChangeCase without a selection or with another kind", "^ab|",
     "ChangeCase 4 : MoveTo 1 : ChangeCase 2", "", "a|b"},
    {"ShowInsertPos", "ab|", "ShowInsertPos : Out.Echo GetSelEnd", "2", nullptr},
    {"properties", "ab|",
     "Out.Echo Visible, FilePath : Visible = False : FilePath = \"/x/y\" : Out.Echo Doc.Visible, "
     "Doc.FilePath",
     "True /tmp/a.txt;False /x/y", nullptr},
};

// gtest builds a new object of this class for each row, so document, host and script engine start
// afresh and no row depends on the one before it.
class DocAutomationCases : public DocAutomation, public ::testing::WithParamInterface<CCase> {};

TEST_P(DocAutomationCases, Runs) {
    const CCase& c = GetParam();
    Start(c.pszText);
    // Taken after Start and before the script, as the expected state for rows with a null
    // pszAfter. It holds caret and anchor too, so such a row also fails if its script only moves
    // the caret.
    const std::string before = Marked();
    const std::string err = Run(c.pszScript);
    // The other rows expect no error to leave the script. This row is found by its text, so
    // renaming it in kCases alone would send it to the else branch, where its error 25 fails the
    // test.
    if (std::string(c.pszName) == "an error ends the script with its code")
        EXPECT_EQ(err, "25 Bad input argument!");
    else
        EXPECT_EQ(err, "");
    EXPECT_EQ(Output(), c.pszOutput);
    EXPECT_EQ(Marked(), c.pszAfter ? c.pszAfter : before);
}

// gtest wants parameter names of letters, digits and underscores, without duplicates. "Move -6
// three times" becomes Move__6_three_times.
INSTANTIATE_TEST_SUITE_P(All, DocAutomationCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CCase>& i) {
                             std::string s;
                             // The cast is needed because isalnum is undefined for negative values
                             // other than EOF, which a plain char can hold.
                             for (const char* p = i.param.pszName; *p; ++p)
                                 s += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

struct CMoveCase {
    const char* pszText;
    int nCode, nPos, nExpected;
};

// ApplyMove is static and gets the text, its length, a code and a start, so these rows need no
// fixture. A code of 0 or more is itself the position, cut to the text length: 99 in "ab cd\nef"
// gives 8.
TEST(DocAutomationMoves, CodesFromAPosition) {
    // In "ab cd\nef" the line break is at 5 and the end at 8. From 7, -3 gives the line end, 8,
    // and -4 the line start, 6. From 0, -6 stops at 2, after the word, and from there at 3, past
    // the space. -9 and -10 go to the start of the line above or below and do not keep the column:
    // -9 from 7 gives 0. On the last line -10 gives the text end.
    const CMoveCase cases[] = {
        {"ab cd\nef", 3, 0, 3},    {"ab cd\nef", 99, 0, 8}, {"ab cd\nef", -1, 2, 8},
        {"ab cd\nef", -2, 4, 0},   {"ab cd\nef", -3, 1, 5}, {"ab cd\nef", -3, 5, 5},
        {"ab cd\nef", -3, 7, 8},   {"ab cd\nef", -4, 7, 6}, {"ab cd\nef", -4, 6, 6},
        {"ab cd\nef", -5, 4, 2},   {"ab cd\nef", -5, 2, 1}, {"ab cd\nef", -5, 1, 0},
        {"ab cd\nef", -5, 0, 0},   {"ab cd\nef", -5, 8, 7}, {"ab cd\nef", -6, 0, 2},
        {"ab cd\nef", -6, 2, 3},   {"ab cd\nef", -6, 8, 8}, {"ab cd\nef", -7, 0, 0},
        {"ab cd\nef", -7, 3, 2},   {"ab cd\nef", -8, 8, 8}, {"ab cd\nef", -9, 7, 0},
        {"a\nb\nc", -9, 4, 2},     {"a\nb\nc", -9, 0, 0},   {"a\nb\nc", -10, 0, 2},
        {"a\nb\nc", -10, 4, 5},    {"ab", -11, 1, 1},       {"ab", -12, 1, 0},
        {"ab", -2147483647, 1, 0}, {"", -6, 0, 0},          {"", -5, 0, 0},
    };
    for (const CMoveCase& c : cases)
        EXPECT_EQ(CPlovDocAutomation::ApplyMove(c.pszText, int(strlen(c.pszText)), c.nCode, c.nPos),
                  c.nExpected)
            << c.pszText << " code " << c.nCode << " from " << c.nPos;
}

TEST_F(DocAutomation, EditsUndoAsTheyWereMade) {
    Start("|a-a-a");
    ASSERT_EQ(Run("Doc.Replace \"a\", \"bb\"\nAppend \"!\"\nSetSel 0, 2 : ReplaceSel \"Z\""), "");
    EXPECT_EQ(Marked(), "Z|-bb-bb!");
    // true undoes and false redoes. Steps come back in reverse order: the "Z" over two bytes, the
    // appended "!", then the replacements.
    ASSERT_TRUE(m_model.UndoRedo(true));
    EXPECT_EQ(std::string(m_doc.Text()), "bb-bb-bb!");
    ASSERT_TRUE(m_model.UndoRedo(true));
    EXPECT_EQ(std::string(m_doc.Text()), "bb-bb-bb");
    ASSERT_TRUE(m_model.UndoRedo(true)); // all three replacements at once
    EXPECT_EQ(std::string(m_doc.Text()), "a-a-a");
    // Three undos empty the history, so loading the text in Start left no step of its own.
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(DocAutomation, ThousandsOfReplacementsAreOneUndoStep) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "ab\n";
    Start("|" + text);
    ASSERT_EQ(Run("RegularReplace \"b\", \"xyz\""), "");
    // Each line grows from "ab\n", 3 bytes, to "axyz\n", 5 bytes.
    EXPECT_EQ(m_doc.Length(), 5000 * 5);
    // A single call has to bring back all 5000 lines; with a step for each match it would restore
    // just one.
    ASSERT_TRUE(m_model.UndoRedo(true));
    EXPECT_EQ(std::string(m_doc.Text()), text);
    ASSERT_TRUE(m_model.UndoRedo(false));
    EXPECT_EQ(m_doc.Length(), 5000 * 5);
}

TEST_F(DocAutomation, ReplaceKeepsTheBookmarksOnTheirText) {
    Start("|a-a-xa");
    m_doc.m_bookmarks = {{0, 4}, {1, 0}}; // on "x" and on the first "a"
    ASSERT_EQ(Run("Doc.Replace \"a\", \"bb\""), "");
    EXPECT_EQ(TextOf(m_doc), "bb-bb-xbb");
    ASSERT_EQ(m_doc.m_bookmarks.size(), 2u);
    // The x was at 4, and the two replacements before it add one byte each, which makes 6. The
    // third lies after it and does not count.
    EXPECT_EQ(m_doc.m_bookmarks[0].nPos, 6);
    // A bookmark at the very start of a replaced match stays at that start.
    EXPECT_EQ(m_doc.m_bookmarks[1].nPos, 0);
}

TEST_F(DocAutomation, BadPatternShowsTheEngineMessageFirst) {
    Start("ab|");
    EXPECT_EQ(Run("RegularReplace \"a(b\", \"x\""), "24 Bad regExp syntax!");
    ASSERT_EQ(m_host.m_vRegErrors.size(), 1u);
    // rfind with position 0 can match at the start only, so this is a prefix test; the rest of the
    // engine's message is left open.
    EXPECT_EQ(m_host.m_vRegErrors[0].rfind("RegExp error: ", 0), 0u);
    EXPECT_EQ(Marked(), "ab|");
}

TEST_F(DocAutomation, ViewCommandsGoToTheView) {
    Start("^ab|");
    ASSERT_EQ(Run("Copy : Paste : Tabify : Untabify : Indent : Unindent"), "");
    // Each member sends one id to the host, in script order.
    EXPECT_EQ(m_host.m_vCommands,
              (std::vector<int>{ID_EDIT_COPY, ID_EDIT_PASTE, ID_FORMAT_TABIFY, ID_FORMAT_UNTABIFY,
                                ID_EDIT_INDENT, ID_EDIT_UNINDENT}));
    // A host that refuses the command makes the member raise 438 with its own name in the message,
    // instead of passing silently.
    m_host.m_bHasCommands = false;
    EXPECT_EQ(Run("Doc.Tabify"), "438 Tabify is not available in this version");
}

TEST_F(DocAutomation, WithoutAViewMembersRaiseObjectRequired) {
    Start("ab|");
    // MacroView now returns null. Members that work on the view must raise 424, while Version and
    // FilePath still answer.
    m_host.m_pView = nullptr;
    EXPECT_EQ(Run("Out.Echo GetSize"), "424 The document has no view");
    EXPECT_EQ(Run("Out.Echo Version, FilePath"), "");
    EXPECT_EQ(Output(), "1 /tmp/a.txt");
}

TEST_F(DocAutomation, MissingRequiredArgument) {
    Start("ab|");
    // On Error Resume Next lets the script go on to the Echo, so Run returns "" and the error
    // number is read from the output.
    EXPECT_EQ(Run("On Error Resume Next\nSetSel 1\nOut.Echo Err.Number"), "");
    EXPECT_EQ(Output(), "450");
}

} // namespace
