// Runs every script of the case table through the engine and through vbsrun.

#include "ScriptCases.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// The Engine test runs a case inside this process and the Vbsrun test runs it as a separate
// program, both against the same expected output.
class ScriptCaseTest : public testing::TestWithParam<CScriptCase> {};

// A final newline adds no empty element, but an empty line does: "a\n\n" gives "a" and "".
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line))
        v.push_back(line);
    return v;
}

TEST_P(ScriptCaseTest, Engine) {
    const CScriptCase& c = GetParam();
    CTestHost t;
    bool bOk = t.m_host.AddCode(c.m_strScript);
    // The script is ended before the comparison, so anything it writes while ending counts as
    // output too.
    t.m_host.EndScript();
    EXPECT_EQ(c.m_vOutput, t.m_vOutput);
    ASSERT_EQ(!c.m_bError, bOk) << VbFormatError("", t.m_host.Error());
    if (c.m_bError) {
        EXPECT_EQ(c.m_nErrorNumber, t.m_host.Error().m_nNumber);
        // With an empty file name the message is just the tail, which the Vbsrun test expects
        // after the script's path.
        EXPECT_EQ(c.m_strErrorTail, VbFormatError("", t.m_host.Error()));
    }
}

struct CRun {
    // Stays -1 when the program folder is not set or the command did not exit normally, which
    // matches neither expected code, 0 or 1.
    int m_nExit = -1;
    std::vector<std::string> m_vOut, m_vErr;
    std::string m_strScript;
};

// Runs the built vbsrun on the script with an empty standard input.
CRun RunVbsrun(const std::string& strScript) {
    CRun r;
    const char* pszDir = std::getenv("ZANDREL_PROGRAM_DIR");
    if (!pszDir)
        return r;
    const CTempDir dir;
    const std::filesystem::path tmp = dir.Path();
    r.m_strScript = (tmp / "case.vbs").string();
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before vbsrun starts.
    std::ofstream(r.m_strScript, std::ios::binary) << strScript;
    std::string cmd = std::string(pszDir) + "/vbsrun '" + r.m_strScript + "' >'" +
                      (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "' </dev/null";
    // system returns a wait status, which has to be decoded before it can be compared as an exit
    // code.
    int nStatus = std::system(cmd.c_str());
    if (WIFEXITED(nStatus))
        r.m_nExit = WEXITSTATUS(nStatus);
    r.m_vOut = SplitLines(ReadFileBytes(tmp / "out"));
    r.m_vErr = SplitLines(ReadFileBytes(tmp / "err"));
    return r;
}

TEST_P(ScriptCaseTest, Vbsrun) {
    const CScriptCase& c = GetParam();
    if (c.m_bEngineOnly)
        GTEST_SKIP() << "needs the test host";
    CRun r = RunVbsrun(c.m_strScript);
    EXPECT_EQ(c.m_bError ? 1 : 0, r.m_nExit);
    EXPECT_EQ(c.m_vOutput, r.m_vOut);
    if (c.m_bError)
        EXPECT_EQ(std::vector<std::string>{r.m_strScript + c.m_strErrorTail}, r.m_vErr);
    else
        EXPECT_TRUE(r.m_vErr.empty());
}

TEST(VbsrunTest, MsgBoxPrintsItsPromptAndInputBoxReadsStandardInput) {
    // The empty standard input makes InputBox return Empty, and MsgBox returns vbOK even when
    // asked for vbYesNo. "name?" comes before "True True" because the arguments are evaluated
    // before Echo prints; the last Echo gives the empty line.
    CRun r = RunVbsrun("MsgBox \"first\"\nx = MsgBox(\"second\" & 2, vbYesNo, \"T\")\n"
                       "WScript.Echo x = vbOK, IsEmpty(InputBox(\"name?\"))\nWScript.Echo\n");
    EXPECT_EQ(0, r.m_nExit);
    EXPECT_EQ((std::vector<std::string>{"first", "second2", "name?", "True True", ""}), r.m_vOut);
}

// Timer reads the clock to the millisecond: the smallest step seen between two readings is
// well under the hundredth of a second that a coarser clock would show.
TEST(VbsrunTest, TimerHasMillisecondSteps) {
    // The inner loop spins until Timer changes, and best keeps the smallest of 20 steps. The test
    // u > t drops a step across midnight, where Timer falls back to 0.
    CRun r = RunVbsrun("best = 1\nFor k = 1 To 20\n  t = Timer\n  Do\n    u = Timer\n"
                       "  Loop While u = t\n  If u > t And u - t < best Then best = u - t\n"
                       "Next\nWScript.Echo best < 0.005, TypeName(t), Timer >= 0, Timer < 86400\n");
    EXPECT_EQ(0, r.m_nExit);
    EXPECT_EQ(std::vector<std::string>{"True Double True True"}, r.m_vOut);
}

TEST(VbsrunTest, MissingFileIsReported) {
    const char* pszDir = std::getenv("ZANDREL_PROGRAM_DIR");
    ASSERT_NE(nullptr, pszDir);
    std::string cmd = std::string(pszDir) + "/vbsrun /nonexistent/x.vbs 2>/dev/null";
    int nStatus = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(nStatus));
    // A missing script file exits with 2, which sets it apart from the 1 of a script error.
    EXPECT_EQ(2, WEXITSTATUS(nStatus));
}

// GoogleTest wants unique names of letters, digits and underscores, so the file name is cut at its
// first dot and other characters are replaced: case "a-b" of "x.txt" becomes "x_a_b".
std::string CaseName(const testing::TestParamInfo<CScriptCase>& info) {
    std::string s =
        info.param.m_strFile.substr(0, info.param.m_strFile.find('.')) + "_" + info.param.m_strName;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptCaseTest, testing::ValuesIn(LoadScriptCases()), CaseName);

// A wrong source path would otherwise leave the table silently empty.
TEST(ScriptCaseTable, IsFound) {
    EXPECT_FALSE(LoadScriptCases().empty());
}

} // namespace
