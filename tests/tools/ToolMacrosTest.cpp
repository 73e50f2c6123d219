/*
 * Checks how macros in a tool's arguments and initial folder are expanded, with a real shell as
 * the judge of the quoting. The quoting test expands each form, lets the shell run printf on the
 * result and compares what arrives with the plain path. The other tests compare the returned
 * strings directly.
 */
#include "tools/ToolMacros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// What /bin/sh makes of the command line: printf's output.
std::string RunShell(const std::string& line, const std::string& dir) {
    // After the cd, a touch that escaped its quoting would leave its file in dir, where the test
    // looks for it.
    const std::string cmd = "cd " + ShellQuote(dir) + " && " + line;
    // popen already runs its command in a shell, so cmd is quoted once more to reach the inner
    // /bin/sh unchanged.
    std::FILE* p = ::popen(("/bin/sh -c " + ShellQuote(cmd)).c_str(), "r");
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    ::pclose(p);
    return out;
}

} // namespace

TEST(ToolMacros, FileDirIsEverythingBeforeTheLastSlash) {
    EXPECT_EQ(ToolFileDir("/home/u/a.c"), "/home/u");
    EXPECT_EQ(ToolFileDir("C:\\x\\y.c"), "C:\\x");
    EXPECT_EQ(ToolFileDir("plain"), "plain");
    EXPECT_EQ(ToolFileDir(""), "");
}

TEST(ToolMacros, EachValueReachesTheToolAsOneArgument) {
    const std::string dir = ::testing::TempDir() + "/toolmacros";
    std::filesystem::create_directories(dir);
    const char* names[] = {"a b.c",         "it's.c",    "x; touch pwned.c", "$(touch pwned2.c)",
                           "back\\slash.c", "q\"uote.c", "`touch pwned3.c`", "tab\there.c",
                           "$FD.c"};
    // The user's own quoting around the macro must not quote twice.
    const char* forms[] = {"$FP", "\"$FP\"", "'$FP'", "pre$FP", "\"pre $FP\""};
    for (const char* name : names) {
        CToolMacroValues v;
        v.m_strFilePath = dir + "/" + name;
        for (const char* form : forms) {
            const std::string args = ExpandToolArgs(form, v);
            // printf repeats its format for each further argument, so a path split at its space
            // would print as two bracketed pieces.
            const std::string out = RunShell("printf '[%s]\\n' " + args, dir);
            // "pre $FP" also contains "pre", so the form with the space has to be tested first.
            std::string want = v.m_strFilePath;
            if (std::string(form).find("pre $FP") != std::string::npos)
                want = "pre " + want;
            else if (std::string(form).find("pre") != std::string::npos)
                want = "pre" + want;
            EXPECT_EQ(out, "[" + want + "]\n") << name << " in " << form << ": " << args;
        }
    }
    for (const char* made : {"pwned.c", "pwned2.c", "pwned3.c"})
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + made)) << made;
}

TEST(ToolMacros, OnePassLeftToRight) {
    CToolMacroValues v;
    v.m_strFilePath = "/d/$CD.c"; // a value that looks like a macro stays as it is
    v.m_strCurDir = "/cur";
    EXPECT_EQ(ExpandToolArgs("$FP $FD $CD", v), "'/d/$CD.c' '/d' '/cur'");
    // Unknown macros stay as written; in $$FP the first dollar stays and the $FP after it is
    // expanded.
    EXPECT_EQ(ExpandToolArgs("$F $X $$FP", v), "$F $X $'/d/$CD.c'");
    // An untitled document: "$FD" is one empty argument.
    CToolMacroValues none;
    EXPECT_EQ(ExpandToolArgs("$FD", none), "''");
}

TEST(ToolMacros, InitialFolderIsAPath) {
    CToolMacroValues v;
    v.m_strFilePath = "/srv/it's here/a.c";
    // Unlike in arguments, the value gets no quotes, and $FP is left unexpanded.
    EXPECT_EQ(ExpandToolDir("$FD", v), "/srv/it's here");
    EXPECT_EQ(ExpandToolDir("$FD/sub", v), "/srv/it's here/sub");
    EXPECT_EQ(ExpandToolDir("$FP", v), "$FP");
}

TEST(ToolMacros, CommandLineAndHelpers) {
    EXPECT_EQ(ToolCommandLine("make", ""), "make ");
    EXPECT_EQ(ToolCommandLine("make", "-j4"), "make -j4");
    EXPECT_TRUE(ToolUsesMacros("x $FP", ""));
    EXPECT_TRUE(ToolUsesMacros("", "$FD"));
    EXPECT_FALSE(ToolUsesMacros("-v", "/tmp"));
    EXPECT_EQ(TrimTool(" \t cmd \r\n"), "cmd");
    EXPECT_EQ(TrimTool("   "), "");
}
