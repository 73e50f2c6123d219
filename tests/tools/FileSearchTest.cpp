/*
 * Checks the folder search without any window: file type lists, matching within lines, kinds of
 * files that are passed over, long lines, links, access errors and stopping. Most of the searches
 * go through Search, which builds a small tree, runs CFileSearch over it and hands back what the
 * sink CRecorder wrote down, with paths relative to the tree. Hits and messages share one list in
 * the order they came, so a comparison checks the order of the walk as well. The type list has to
 * be normalized before it reaches SearchFiles; Search does that itself, and the tests that call
 * SearchFiles directly pass the finished form.
 */
#include "TempDir.h"

#include "regexp/RegExp.h"
#include "tools/FileSearch.h"
#include "tools/FileTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Turns each callback into one line of text: "path(line):text" for a hit, "msg " and the text for
// a message. With m_strRoot set, that folder is cut out, so expected lines do not depend on where
// the temporary tree lies.
struct CRecorder : CFileSearchSink {
    std::vector<std::string> m_lines;
    std::string m_strRoot;
    // The slash is part of the comparison, so just paths inside the root are shortened: with root
    // /t/x, /t/x/sub/b.c becomes sub/b.c, while /t/xy/b.c stays whole.
    std::string Rel(const std::string& path) const {
        return !m_strRoot.empty() && path.rfind(m_strRoot + "/", 0) == 0
                   ? path.substr(m_strRoot.size() + 1)
                   : path;
    }
    void OnHit(const std::string& path, int nLine, std::string_view text) override {
        m_lines.push_back(Rel(path) + "(" + std::to_string(nLine) + "):" + std::string(text));
    }
    void OnMessage(const std::string& text) override {
        std::string t = text;
        // In a message the path stands somewhere inside the text, so it is searched for and not
        // expected at the front. The test for an empty root keeps a lone "/" from being cut out.
        const size_t at = t.find(m_strRoot + "/");
        if (!m_strRoot.empty() && at != std::string::npos)
            t.erase(at, m_strRoot.size() + 1);
        m_lines.push_back("msg " + t);
    }
};

// Runs one search over the tree; the recorded lines with paths relative to its root.
std::vector<std::string> Search(const CTempDir& tree, const std::string& what, int nOptions,
                                const std::string& types = "*.*", int* pHits = nullptr) {
    CRecorder rec;
    rec.m_strRoot = tree.Str();
    CRegExp re;
    // For plain text the expression is passed on uncompiled.
    if (nOptions & REG_OPT_REGEXP) {
        EXPECT_TRUE(re.Compile(what));
    }
    CFileSearch search(what, nOptions | REG_OPT_FORWARD, &re, rec);
    const int n = search.SearchFiles(tree.Str(), NormalizeFileTypes(types));
    if (pHits)
        *pHits = n;
    // The number returned must equal the hits delivered, messages not counted. Each test that goes
    // through Search gets this check as well.
    EXPECT_EQ(n, int(std::count_if(rec.m_lines.begin(), rec.m_lines.end(),
                                   [](auto& s) { return s.rfind("msg ", 0) != 0; })));
    return rec.m_lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(FileTypes, Normalize) {
    // Semicolons, blanks and tabs all turn into commas, letters become lower case, and each type
    // ends in a comma, the last one too. An empty text gives a single comma.
    const std::pair<const char*, const char*> cases[] = {
        {"*.cpp;*.h", "*.cpp,*.h,"}, {"*.*", "*.*,"}, {"*.C *.H", "*.c,*.h,"},
        {"*.c\t*.h", "*.c,*.h,"},    {"", ","},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeFileTypes(in), out) << in;
}

TEST(FileTypes, MatchByLastExtension) {
    // The whole extension must agree: "*.c" does not take a.cpp, nor "*.cpp" a.c. What follows the
    // last dot counts, so x.tar.c is a C file. "*." stands for names without an extension, and
    // "*.*" takes these as well.
    struct {
        const char* types;
        const char* name;
        bool bTaken;
    } cases[] = {
        {"*.c;*.h", "a.c", true},  {"*.c;*.h", "a.h", true},   {"*.c;*.h", "a.cpp", false},
        {"*.cpp", "a.c", false},   {"*.c", "A.C", true},       {"*.c", "x.tar.c", true},
        {"*.*", "Makefile", true}, {"*.*", "a.cpp", true},     {"*.", "Makefile", true},
        {"*.", "a.c", false},      {"*.c", "Makefile", false}, {"*.hh", "a.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeMatches(NormalizeFileTypes(c.types), c.name), c.bTaken)
            << c.types << " " << c.name;
}

TEST(FileSearch, TypesAndSubfolders) {
    CTempDir tree;
    tree.Write("a.c", "int a;\n");
    tree.Write("a.h", "int h;\n");
    tree.Write("a.cpp", "int cpp;\n");
    tree.Write("sub/b.cpp", "void f();\nint b;\n");
    tree.Write("sub/b.c", "int sub;\n");
    // Without the subfolder option sub/b.c stays out, though its type and text would fit.
    EXPECT_EQ(Search(tree, "int", 0, "*.c;*.h"), (Lines{"a.c(1):int a;", "a.h(1):int h;"}));
    EXPECT_EQ(Search(tree, "int", FIF_OPT_SUBFOLDERS, "*.cpp"),
              (Lines{"a.cpp(1):int cpp;", "sub/b.cpp(2):int b;"}));
    // Entries in byte order of their names, a folder where its name falls.
    EXPECT_EQ(Search(tree, "int", FIF_OPT_SUBFOLDERS),
              (Lines{"a.c(1):int a;", "a.cpp(1):int cpp;", "a.h(1):int h;", "sub/b.c(1):int sub;",
                     "sub/b.cpp(2):int b;"}));
}

TEST(FileSearch, LinesAndOptions) {
    CTempDir tree;
    std::string text;
    // Eleven lines with CR LF ends, so the three lines added below are numbers 12 to 14; the last
    // of them ends in a bare LF.
    for (int i = 1; i <= 11; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    text += "\tMain(a\tb)\r\nmainly a b\r\nmain\n";
    tree.Write("a.c", text);
    struct {
        const char* what;
        int nOptions;
        Lines lines;
    } cases[] = {
        {"a\tb", 0, {"a.c(12):\tMain(a\tb)"}},
        {"main", 0, {"a.c(12):\tMain(a\tb)", "a.c(13):mainly a b", "a.c(14):main"}},
        {"main", REG_OPT_MATCHCASE, {"a.c(13):mainly a b", "a.c(14):main"}},
        {"main", REG_OPT_WHOLEWORD, {"a.c(12):\tMain(a\tb)", "a.c(14):main"}},
        {"b)", 0, {"a.c(12):\tMain(a\tb)"}},
        {"b\r", 0, {}}, // the CR of a CR LF end is not part of the line
        {"b\nmain", 0, {}},
        {"^main$", REG_OPT_REGEXP, {"a.c(14):main"}},
        {"MAIN[^a-z]", REG_OPT_REGEXP, {"a.c(12):\tMain(a\tb)"}},
        {"line 1[01]", REG_OPT_REGEXP, {"a.c(10):line 10", "a.c(11):line 11"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(tree, c.what, c.nOptions), c.lines) << c.what;
}

TEST(FileSearch, FileKinds) {
    CTempDir tree;
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The digits in front of the names fix the order in which the files are met.
    tree.Write("1-unicode.txt", std::string("\xFF\xFEi\0n\0t\0", 8));
    // "int" stands on both sides of the zero bytes, and still the file gives neither a hit nor a
    // message. The same goes for the next two files, which hold the word as well.
    tree.Write("2-prog.exe", std::string("MZint\0\0\0int", 11));
    tree.Write("3-diff.zvd", "zvd2 int\n");
    tree.Write("4-c.syn", "syn2 int\n");
    tree.Write("5-empty.c", "");
    tree.Write("6-text.c", "int\n");
    EXPECT_EQ(Search(tree, "int", 0),
              (Lines{"msg 1-unicode.txt is Unicode: cannot read", "6-text.c(1):int"}));
}

// Lines longer than the read buffer are read whole, and a hit that straddles a read boundary
// is found once, with the right line number.
TEST(FileSearch, LongLinesAcrossBuffers) {
    CTempDir tree;
    const std::string longLine = std::string(3 << 20, 'x') + "needle";
    std::string text = "first\n" + longLine + "\nthird\n";
    // Pads with "y" until the length is 3 short of a multiple of 2^20, so "nee" falls before the
    // boundary and "dle" after it. The text is 3 * 2^20 + 19 bytes long here, the remainder is 19,
    // and 1048554 letters are added. The remainder must not exceed 2^20 - 3, or the count would
    // wrap round. The last line has no line end and must be found all the same.
    text += std::string((1 << 20) - 3 - text.size() % (1 << 20), 'y') + "needle\nlast needle";
    tree.Write("big.txt", text);
    const Lines lines = Search(tree, "needle", 0);
    // An assertion that ends the test, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "big.txt(2):" + longLine);
    EXPECT_EQ(lines[1].substr(0, 12), "big.txt(4):y");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 7), "yneedle");
    EXPECT_EQ(lines[2], "big.txt(5):last needle");
}

// The fast search over a block of lines finds exactly the lines that a search of each line
// alone finds, for patterns of every shape.
TEST(FileSearch, BlockSearchAgreesWithLineByLine) {
    // Several of these could run over a line end if the block were taken as one text: "\\s+x",
    // "[^a]+z$" and "\\W\\W" all accept a line feed. "x*" can match nothing at all, and "^" and
    // "$" must hold at each line, not just at the ends of the block.
    const char* patterns[] = {"ab+c",  "[a-z]+_id", "x*",      "^foo",  "a.c", "(ab|cd)e",
                              "\\d+;", "\\s+x",     "[^a]+z$", "q\\w*", "id$", "\\W\\W"};
    // CR LF and bare LF ends are mixed, with empty lines of both kinds.
    const std::string text =
        "abbc foo_id\r\nfoo bar\nxyz_id;\r\n\r\n  x\ncde ade\nqqq\r\nzzzz z\nid\r\n"
        "12;34\n  \tab\n\nfoo\r\n#!\n";
    for (const char* pattern : patterns) {
        CRegExp re;
        ASSERT_TRUE(re.Compile(pattern)) << pattern;
        CRecorder rec;
        CFileSearch search(pattern, REG_OPT_FORWARD | REG_OPT_REGEXP, &re, rec);
        search.SearchLines("f", text.data(), int(text.size()), 1);
        Lines expected;
        // The slow reference: getline splits at LF, so a CR left at the end is taken off by hand
        // before the line is searched.
        std::istringstream in(text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            int nLen = 0;
            // Position 0 counts as a hit and the length is not looked at, so an empty match counts
            // too.
            if (re.Search(line, 0, nLen, REG_OPT_FORWARD) >= 0)
                expected.push_back("f(" + std::to_string(n) + "):" + line);
        }
        EXPECT_EQ(rec.m_lines, expected) << pattern;
    }
}

TEST(FileSearch, LinkLoopVisitsEachFolderOnce) {
    CTempDir tree;
    tree.Write("a/x.c", "hit\n");
    tree.Write("b/y.c", "hit\n");
    // Under "a" the names run b-again, up, x.c. The first leads to the folder b, whose file is
    // reported by the path through the link; "up" leads back to the root, which is already being
    // walked. When b itself comes up it has been visited, so y.c is not listed a second time.
    std::filesystem::create_directory_symlink(tree.Str(), tree.File("a/up"));
    std::filesystem::create_directory_symlink(tree.File("b"), tree.File("a/b-again"));
    // A link to nothing has a fitting type but gives neither a hit nor a message.
    std::filesystem::create_symlink(tree.File("nowhere"), tree.File("dangling.c"));
    EXPECT_EQ(Search(tree, "hit", FIF_OPT_SUBFOLDERS),
              (Lines{"a/b-again/y.c(1):hit", "a/x.c(1):hit"}));
}

// Permissions do not bind the superuser: a test run as root searches as "nobody" in a child.
TEST(FileSearch, UnreadableFolderAndFileAreReported) {
    CTempDir tree;
    tree.Write("a.c", "hit\n");
    tree.Write("locked/b.c", "hit\n");
    tree.Write("secret.c", "hit\n");
    std::filesystem::permissions(tree.File("locked"), std::filesystem::perms::none);
    std::filesystem::permissions(tree.File("secret.c"), std::filesystem::perms::none);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child just writes to the pipe, so it gives up its reading end.
        close(fds[0]);
        // The group is changed first: once the user is changed, the right to change the group is
        // gone. A run that is not root searches as it is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        std::string out;
        for (const std::string& line : Search(tree, "hit", FIF_OPT_SUBFOLDERS))
            out += line + "\n";
        const ssize_t n = write(fds[1], out.data(), out.size());
        // _exit skips destructors and exit handlers, so the child does not delete the temporary
        // tree that the parent still uses. Status 3 stands for a short write, 2 above for a failed
        // change of user.
        _exit(n == ssize_t(out.size()) ? 0 : 3);
    }
    // Without this the parent would hold a writing end itself, and the read loop would not see the
    // end of the data.
    close(fds[1]);
    std::string out;
    char buf[256];
    // Reads to the end before waiting for the child; the other way round, a child blocked on a
    // full pipe would not exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    close(fds[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_EQ(out, "a.c(1):hit\nmsg Cannot open locked\nmsg Cannot open secret.c\n");
}

TEST(FileSearch, MissingFolderAndStop) {
    CTempDir tree;
    tree.Write("a.c", "hit\n");
    CRecorder rec;
    rec.m_strRoot = tree.Str();
    // A null expression will do here, since the options do not ask for a regular expression.
    CFileSearch missing("hit", REG_OPT_FORWARD, nullptr, rec);
    EXPECT_EQ(missing.SearchFiles(tree.File("gone"), "*.*,"), 0);
    EXPECT_EQ(rec.m_lines, (Lines{"msg Cannot open gone"}));

    std::atomic<bool> bStop{true};
    CFileSearch stopped("hit", REG_OPT_FORWARD, nullptr, rec);
    // The search is given the address of the flag, which is declared before it and so outlives it.
    // The flag is already set when the search begins, so the hit in a.c is not counted.
    stopped.SetStopFlag(&bStop);
    EXPECT_EQ(stopped.SearchFiles(tree.Str(), "*.*,"), 0);
    EXPECT_TRUE(stopped.WasStopped());
}

TEST(FileSearch, MessageLines) {
    EXPECT_EQ(SearchingForLine("a\tb"), "Searching for \"a\tb\"...");
    // The spelling "occurances" is part of the expected text; the Find in Files tests compare
    // against it too.
    EXPECT_EQ(OccurrencesLine(3), "3 occurances found");
    EXPECT_EQ(CannotOpenLine("/x"), "Cannot open /x");
    EXPECT_EQ(UnicodeLine("/u"), "/u is Unicode: cannot read");
}
