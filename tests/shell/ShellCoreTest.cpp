// The toolkit-free parts of the shell: file classes, the Open filter text, the command line
// and the single-instance messages.
#include "TempDir.h"
#include "shell/CommandLine.h"
#include "shell/DesktopEntry.h"
#include "shell/FileClass.h"
#include "shell/InstanceProtocol.h"
#include "shell/OpenFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Compares the shell's helper functions with literal expected results, mostly row by row from
// tables, with the failing row's name or input in the message. Classification runs twice per row,
// once on bytes in memory and once on a file in a temporary folder. The command line and instance
// tests check two directions: text that is built from arguments is split again, and a built
// request is fed to a reader. A reader keeps its state between Feed calls, so each message starts
// with a new one.
struct CClassCase {
    const char* m_pszName;
    std::string m_bytes;
    int m_nClass;
};

// at must be below n: the zero replaces one of the n letters and the length stays n.
std::string WithZeroAt(std::size_t n, std::size_t at) {
    std::string s(n, 'a');
    s[at] = '\0';
    return s;
}

} // namespace

TEST(ClassifyFile, ByFirstBytes) {
    using namespace std::string_literals;
    // Rows with zero bytes need the s suffix, since a plain literal would end at its first zero
    // and "ab\0cd" would arrive as "ab". "\xFF\xFE" stands apart from the letters after it because
    // a and b are hex digits and would join the escape. The first LF decides the line end class:
    // "ab\r\ncd\n" has a CR before it and is plain text, though its second LF stands alone.
    const CClassCase cases[] = {
        {"empty", "", FILECLASS_TEXT},
        {"no line end", "abc", FILECLASS_TEXT},
        {"CR LF", "ab\r\ncd\n", FILECLASS_TEXT},
        {"LF first byte", "\nabc", FILECLASS_TEXT},
        {"lone LF", "ab\ncd\r\n", FILECLASS_TEXT_LF},
        {"zero byte", "ab\0cd"s, FILECLASS_BINARY},
        {"utf-16",
         "\xFF\xFE"
         "a\0b\0"s,
         FILECLASS_UTF16},
        {"FF FE without zero",
         "\xFF\xFE"
         "ab\n",
         FILECLASS_TEXT_LF},
        {"difference", "zvd2\0\0\0\0"s, FILECLASS_DIFFERENCE},
        {"syntax", "syn2\0\x01"s, FILECLASS_SYNTAX},
        {"magic needs four bytes", "zvd", FILECLASS_TEXT},
        {"magic wins over LF", "zvd2\n", FILECLASS_DIFFERENCE},
        // Only the first 1000 bytes count.
        {"zero at 999", WithZeroAt(1200, 999), FILECLASS_BINARY},
        {"zero at 1000", WithZeroAt(1200, 1000), FILECLASS_TEXT},
    };
    const CTempDir tmp;
    const fs::path dir = tmp.Path();
    for (const CClassCase& c : cases) {
        // The caller cuts the length here, so the zero at index 1000 is outside the bytes passed.
        // The file check below gets the full 1200 bytes and relies on ClassifyFile to stop by
        // itself.
        EXPECT_EQ(ClassifyBytes(reinterpret_cast<const unsigned char*>(c.m_bytes.data()),
                                std::min(c.m_bytes.size(), kClassifyBytes)),
                  c.m_nClass)
            << c.m_pszName;
        const fs::path file = dir / "f";
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // ClassifyFile reads them. Opening truncates, which lets each row reuse the name, and
        // binary mode keeps the line ends as written.
        std::ofstream(file, std::ios::binary) << c.m_bytes;
        EXPECT_EQ(ClassifyFile(file.string()), c.m_nClass) << c.m_pszName << " (file)";
    }
    EXPECT_EQ(ClassifyFile((dir / "missing").string()), FILECLASS_UNREADABLE);
    // On Linux a folder can be opened for reading and only the read fails, so a successful open
    // does not prove a readable file.
    EXPECT_EQ(ClassifyFile(dir.string()), FILECLASS_UNREADABLE) << "a folder";
}

TEST(ClassifyFile, TextClassesHaveBitZeroClear) {
    EXPECT_TRUE(IsTextClass(FILECLASS_TEXT));
    EXPECT_TRUE(IsTextClass(FILECLASS_TEXT_LF));
    EXPECT_TRUE(IsTextClass(FILECLASS_UTF16));
    for (int c : {FILECLASS_UNREADABLE, FILECLASS_BINARY, FILECLASS_DIFFERENCE, FILECLASS_SYNTAX})
        EXPECT_FALSE(IsTextClass(c)) << c;
}

TEST(OpenFilter, PatternsAndFixedEntries) {
    // The dots both separate and enclose the extensions: ".c.h." yields c and h, and no empty
    // pattern comes from the last dot.
    EXPECT_EQ(ExtensionPattern(".c.h."), "*.c;*.h");
    EXPECT_EQ(ExtensionPattern(".cpp."), "*.cpp");
    EXPECT_EQ(ExtensionPattern(""), "");
    const std::string text = OpenFilterText({{"C", ".c.h."}, {"Pascal", ".pas."}});
    EXPECT_EQ(text, "C (*.c;*.h)| *.c;*.h|Pascal (*.pas)| *.pas|Syntax Files (*.syn)| *.syn|"
                    "Difference Files (*.zvd)| *.zvd|All Files (*.*)| *.*||");
    // Positions count from 1: three syntaxes take 1 to 3, so the fixed entries for syntax and
    // difference files follow at 4 and 5.
    EXPECT_EQ(SyntaxFilesFilter(3), 4);
    EXPECT_EQ(DifferenceFilesFilter(3), 5);
}

TEST(CommandLine, Forms) {
    CCommandLineInfo none = ParseCommandLine({});
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);

    CCommandLineInfo file = ParseCommandLine({"/home/u/a b.c"});
    EXPECT_EQ(file.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(file.m_strFileName, "/home/u/a b.c") << "an absolute path is no flag";

    for (const char* flag : {"-Embedding", "/embedding", "-EMBEDDING"}) {
        CCommandLineInfo e = ParseCommandLine({flag});
        EXPECT_TRUE(e.m_bRunEmbedded) << flag;
        EXPECT_EQ(e.m_nShellCommand, CCommandLineInfo::FileNew) << flag;
    }
    EXPECT_TRUE(ParseCommandLine({"/Automation"}).m_bRunAutomated);
    EXPECT_EQ(ParseCommandLine({"-Unregserver"}).m_nShellCommand, CCommandLineInfo::AppUnregister);
    EXPECT_EQ(ParseCommandLine({"/Unregister"}).m_nShellCommand, CCommandLineInfo::AppUnregister);

    CCommandLineInfo print = ParseCommandLine({"-p", "x.c"});
    EXPECT_EQ(print.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_EQ(print.m_strFileName, "x.c");

    // After /pt the next four arguments are taken by position as file, printer, driver and port.
    // The fifth must not displace any of them.
    CCommandLineInfo printTo = ParseCommandLine({"/pt", "x.c", "Laser", "drv", "lpt1", "extra"});
    EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(printTo.m_strFileName, "x.c");
    EXPECT_EQ(printTo.m_strPrinterName, "Laser");
    EXPECT_EQ(printTo.m_strDriverName, "drv");
    EXPECT_EQ(printTo.m_strPortName, "lpt1");

    std::string name;
    // A dash makes a flag of whatever non-empty word follows, but a slash also begins an absolute
    // path, so "/tmp" is refused while known words such as "/pt" are accepted above.
    EXPECT_TRUE(IsCommandFlag("-anything", name));
    EXPECT_EQ(name, "anything");
    EXPECT_FALSE(IsCommandFlag("/tmp", name));
    EXPECT_FALSE(IsCommandFlag("-", name));
}

TEST(CommandLine, TextQuotesWhatWouldNotComeBackWhole) {
    // Each row is checked in both directions. Spaces, tabs, quotes, backslashes and emptiness call
    // for quotes, inside which a quote or backslash gets a backslash before it. The first and last
    // rows keep no arguments distinct from one empty argument.
    const struct {
        std::vector<std::string> m_args;
        const char* m_pszText;
    } cases[] = {
        {{}, ""},
        {{"a.c"}, "a.c"},
        {{"/tmp/a.c", "b.c", "-p"}, "/tmp/a.c b.c -p"},
        {{"/tmp/a b.c"}, "\"/tmp/a b.c\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"say \"hi\".c", "back\\slash"}, "\"say \\\"hi\\\".c\" \"back\\\\slash\""},
        {{""}, "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineText(c.m_args), c.m_pszText);
        EXPECT_EQ(SplitCommandLineText(c.m_pszText), c.m_args) << c.m_pszText;
    }
    // A text of an older sender, unquoted, splits at its spaces.
    EXPECT_EQ(SplitCommandLineText("  a  b "), (std::vector<std::string>{"a", "b"}));
}

TEST(CommandLine, SeveralFilesAndTheirPaths) {
    CCommandLineInfo info = ParseCommandLine({"a.c", "-Embedding", "b c.c"});
    EXPECT_EQ(info.m_strFileName, "a.c");
    EXPECT_EQ(info.m_files, (std::vector<std::string>{"a.c", "b c.c"}));
    // A visible prefix in place of real path lookup shows exactly which arguments were treated as
    // files. After /pt the printer, driver and port stay as they are, and mapping resumes with
    // y.c.
    const auto abs = [](const std::string& s) { return "/cwd/" + s; };
    EXPECT_EQ(MapFileArgs({"a.c", "-p", "b.c"}, abs),
              (std::vector<std::string>{"/cwd/a.c", "-p", "/cwd/b.c"}));
    EXPECT_EQ(MapFileArgs({"/pt", "x.c", "Laser", "drv", "lpt1", "y.c"}, abs),
              (std::vector<std::string>{"/pt", "/cwd/x.c", "Laser", "drv", "lpt1", "/cwd/y.c"}));
}

TEST(InstanceReader, WellFormedMessageInPieces) {
    const std::string msg = InstanceRequest("/tmp/a b.c");
    // The length is given because the text holds zeros: 13 for the topic, 1 for its NUL, 10 for
    // the path and 1 for the last NUL make 25.
    ASSERT_EQ(msg, std::string("ZANDREL_TOPIC\0/tmp/a b.c\0", 25));
    CInstanceReader reader;
    // Byte by byte: the topic is accepted at its NUL, the text at the last NUL.
    for (std::size_t i = 0; i + 1 < msg.size(); ++i) {
        const auto state = reader.Feed(std::string_view(&msg[i], 1));
        // Indexes 0 to 12 are the topic and 13 is its NUL. The state then stays Accepted up to
        // index 23, leaving the NUL at 24 to complete the message.
        EXPECT_EQ(state, i < 13 ? CInstanceReader::NeedMore : CInstanceReader::Accepted) << i;
    }
    EXPECT_EQ(reader.Feed(std::string_view(&msg.back(), 1)), CInstanceReader::Complete);
    EXPECT_EQ(reader.Text(), "/tmp/a b.c");
}

TEST(InstanceReader, MalformedMessagesAreRefused) {
    using namespace std::string_literals;
    const struct {
        const char* m_pszName;
        std::string m_bytes;
    } cases[] = {
        {"other topic", "OTHER_TOPIC\0x\0"s},
        {"topic in lower case", "zandrel_topic\0x\0"s},
        {"topic too long without NUL", "ZANDREL_TOPICXX"},
        {"bytes after the text", "ZANDREL_TOPIC\0a\0b"s},
        {"second message", "ZANDREL_TOPIC\0a\0ZANDREL_TOPIC\0b\0"s},
        {"text without end", "ZANDREL_TOPIC\0"s + std::string(kMaxInstanceMessage + 1, 'x')},
    };
    for (const auto& c : cases) {
        CInstanceReader reader;
        EXPECT_EQ(reader.Feed(c.m_bytes), CInstanceReader::Refused) << c.m_pszName;
        // Refusal is final, so later bytes cannot revive the reader. Text stays empty even where a
        // whole text "a" came before the surplus bytes.
        EXPECT_EQ(reader.Feed("more"), CInstanceReader::Refused) << c.m_pszName;
        EXPECT_TRUE(reader.Text().empty()) << c.m_pszName;
    }
    CInstanceReader empty;
    EXPECT_EQ(empty.Feed(""s), CInstanceReader::NeedMore);
    EXPECT_EQ(empty.Feed("ZANDREL_TOPIC\0\0"s), CInstanceReader::Complete);
    EXPECT_EQ(empty.Text(), "") << "an empty command line is well formed";
}

// The program's path as one Exec argument: plain where it can be, else in double quotes with
// ", `, $ and \ escaped, "%" doubled, and every backslash doubled again for the file.
TEST(DesktopEntryTest, ExecArgumentQuotesWhatTheLineWouldSplitOrExpand) {
    // For $HOME, quoting first gives \$ and the file's own escaping then gives \\$. A backslash in
    // the path passes both steps and ends as four. A percent sign alone is doubled without needing
    // quotes.
    const struct {
        const char* m_pszPath;
        const char* m_pszArg;
    } cases[] = {
        {"/opt/zandrel/zandrel", "/opt/zandrel/zandrel"},
        {"/home/a b/zandrel", "\"/home/a b/zandrel\""},
        {"/x/100%/zandrel", "/x/100%%/zandrel"},
        {"/x/$HOME/zandrel", "\"/x/\\\\$HOME/zandrel\""},
        {"/x/a\"b/zandrel", "\"/x/a\\\\\"b/zandrel\""},
        {"/x/back\\slash/zandrel", "\"/x/back\\\\\\\\slash/zandrel\""},
        {"/x/`id`;rm/z", "\"/x/\\\\`id\\\\`;rm/z\""},
        {"/x/caf\xc3\xa9/zandrel", "/x/caf\xc3\xa9/zandrel"},
    };
    // The fallback text makes a missing result show up as an ordinary mismatch, where value()
    // would throw.
    for (const auto& c : cases)
        EXPECT_EQ(ExecArgument(c.m_pszPath).value_or("(none)"), c.m_pszArg) << c.m_pszPath;
    for (const char* psz : {"/x/line\nbreak/z", "/x/tab\t/z", "/x/\x7f/z"})
        EXPECT_FALSE(ExecArgument(psz).has_value()) << psz;
}

TEST(DesktopEntryTest, UserEntryKeepsTheShippedKeysWithItsOwnExecAndIcon) {
    const std::string shipped = "[Desktop Entry]\nType=Application\nName=Zandrel\n"
                                "Exec=zandrel %F\nIcon=zandrel\nTerminal=false\n"
                                "Categories=Utility;TextEditor;\nMimeType=text/plain;\n";
    // Exec gets the program path in quotes because of its space, with %F kept outside them. Icon
    // takes its path unquoted, space included.
    EXPECT_EQ(UserDesktopEntry(shipped, "/opt/my tools/zandrel", "/opt/my tools/zandrel.svg")
                  .value_or("(none)"),
              "[Desktop Entry]\nType=Application\nName=Zandrel\n"
              "Exec=\"/opt/my tools/zandrel\" %F\nIcon=/opt/my tools/zandrel.svg\n"
              "Terminal=false\nCategories=Development;TextEditor;\nMimeType=text/plain;\n");
    // A line break in the program path has no Exec form, so no entry is produced at all.
    EXPECT_FALSE(UserDesktopEntry(shipped, "/opt/a\nb/zandrel", "zandrel").has_value());
}
