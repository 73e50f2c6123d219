/*
 * Checks the directory listing helpers, from splitting a name to renaming a file. The split, text
 * and sort tests build their entries in memory with MakeDirEntry, while reading and renaming work
 * on real files in a temporary folder. Listings are compared by their names in order, through
 * Names.
 */
#include "TempDir.h"

#include <filesystem>

#include "tools/DirEntries.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <random>

namespace {

std::vector<std::string> Names(const std::vector<CDirEntry>& entries) {
    std::vector<std::string> names;
    for (const CDirEntry& e : entries)
        names.push_back(e.Name());
    return names;
}

using Names_t = std::vector<std::string>;

} // namespace

// The last dot splits the name, so "Archive.Tar" is the title; strKeyExt holds the extension in
// lower case. Without a dot the whole name is the title, and Name() adds none.
TEST(DirEntries, SplitKeepsCaseAndLastDot) {
    const CDirEntry e = MakeDirEntry("Archive.Tar.GZ", 5, 7);
    EXPECT_EQ(e.strTitle, "Archive.Tar");
    EXPECT_EQ(e.strExt, "GZ");
    EXPECT_EQ(e.strKeyExt, "gz");
    EXPECT_EQ(e.Name(), "Archive.Tar.GZ");
    const CDirEntry plain = MakeDirEntry("Makefile", 0, 0);
    EXPECT_EQ(plain.strExt, "");
    EXPECT_EQ(plain.Name(), "Makefile");
}

TEST(DirEntries, SizeAndTimeTexts) {
    // Up to 1024 the size is shown in bytes, above that in whole kilobytes rounded down: 2047 /
    // 1024 gives 1. The last size needs more than 32 bits.
    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "0"}, {1024, "1024"}, {1025, "1KB"}, {2047, "1KB"}, {5LL << 30, "5242880KB"}};
    for (const auto& [n, text] : sizes)
        EXPECT_EQ(DirSizeText(n), text) << n;
    // Months count from 0 and years from 1900, so 11 is December and 103 is 2003, shown as 03.
    // With tm_isdst at -1, mktime itself works out whether daylight saving applies.
    std::tm tm{};
    tm.tm_year = 99;
    tm.tm_mon = 11;
    tm.tm_mday = 21;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    tm.tm_isdst = -1;
    EXPECT_EQ(DirTimeText(std::mktime(&tm)), "12/21/99 14:05");
    tm.tm_year = 103;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 3;
    EXPECT_EQ(DirTimeText(std::mktime(&tm)), "01/02/03 03:05");
}

TEST(DirEntries, SortKeys) {
    std::vector<CDirEntry> entries = {
        MakeDirEntry("b.txt", 10, 300), MakeDirEntry("a.c", 10, 100),
        MakeDirEntry("x.y.C", 5, 200),  MakeDirEntry("Makefile", 2000, 50),
        MakeDirEntry("c.c", 10, 100),
    };
    // Names sort without regard to case, or Makefile would come before a.c. By extension, Makefile
    // leads with an empty one, and the three "c" files, x.y.C among them, tie and fall back to
    // their titles. By time, a.c and c.c tie at 100.
    struct {
        int nSort;
        bool bAsc;
        Names_t names;
    } cases[] = {
        {DIRSORT_NAME, true, {"a.c", "b.txt", "c.c", "Makefile", "x.y.C"}},
        {DIRSORT_NAME, false, {"x.y.C", "Makefile", "c.c", "b.txt", "a.c"}},
        {DIRSORT_EXT, true, {"Makefile", "a.c", "c.c", "x.y.C", "b.txt"}},
        {DIRSORT_TIME, true, {"Makefile", "a.c", "c.c", "x.y.C", "b.txt"}},
        // Equal sizes in the order of their titles, or the reverse.
        {DIRSORT_SIZE, true, {"x.y.C", "a.c", "b.txt", "c.c", "Makefile"}},
        {DIRSORT_SIZE, false, {"Makefile", "c.c", "b.txt", "a.c", "x.y.C"}},
    };
    for (const auto& c : cases) {
        std::vector<CDirEntry> sorted = entries;
        SortDirEntries(sorted, c.nSort, c.bAsc);
        EXPECT_EQ(Names(sorted), c.names) << c.nSort << c.bAsc;
    }
}

// Sorting gives the order of inserting one entry after the other, ties included (equal keys
// such as README beside readme).
TEST(DirEntries, SortEqualsInsertionOneByOne) {
    // The fixed seed repeats the same random numbers on every run.
    std::mt19937 rng(7);
    std::vector<CDirEntry> entries;
    const char* titles[] = {"readme", "README", "a", "b", "B", "main"};
    const char* exts[] = {"", "c", "C", "txt"};
    // Few titles, extensions, sizes and times over 300 entries force many ties; every seventh name
    // ends in its index, which sets it apart.
    for (int i = 0; i < 300; ++i)
        entries.push_back(MakeDirEntry(std::string(titles[rng() % 6]) + (rng() % 4 ? "." : "") +
                                           exts[rng() % 4] + (i % 7 ? "" : std::to_string(i)),
                                       rng() % 5, rng() % 4));
    for (int nSort = 0; nSort < 4; ++nSort)
        for (bool bAsc : {true, false}) {
            std::vector<CDirEntry> inserted;
            for (const CDirEntry& e : entries)
                inserted.insert(inserted.begin() + InsertPosition(inserted, e, nSort, bAsc), e);
            std::vector<CDirEntry> sorted = entries;
            SortDirEntries(sorted, nSort, bAsc);
            EXPECT_EQ(Names(sorted), Names(inserted)) << nSort << bAsc;
        }
}

TEST(DirEntries, ReadsPlainFilesWithTheirOwnCase) {
    CTempDir tree;
    tree.Write("README", "12345");
    tree.Write("readme", "1");
    tree.Write("Notes.TXT", "");
    tree.Write("sub/inner.txt", "");
    // "*.*" also takes names without a dot, such as README, while the folder sub and the file
    // inside it stay out. The two readme files need a file system that tells case apart.
    const std::vector<CDirEntry> all = ReadDirEntries(tree.Str(), "*.*");
    EXPECT_EQ(Names(all), (Names_t{"Notes.TXT", "README", "readme"}));
    EXPECT_EQ(all[1].nSize, 5);
    // The pattern ignores case, so "*.txt" finds Notes.TXT.
    EXPECT_EQ(Names(ReadDirEntries(tree.Str(), "*.txt")), (Names_t{"Notes.TXT"}));
    EXPECT_TRUE(ReadDirEntries(tree.File("gone"), "*.*").empty());
}

TEST(DirEntries, RenameNeverReplaces) {
    // A separator, an empty name and the two directory names are refused; leading dots alone are
    // no obstacle.
    const std::pair<const char*, bool> names[] = {{"new.txt", true}, {"a/b", false}, {".", false},
                                                  {"..", false},     {"", false},    {"..x", true}};
    for (const auto& [name, bOk] : names)
        EXPECT_EQ(IsPlainFileName(name), bOk) << name;

    CTempDir tree;
    tree.Write("one.txt", "one");
    tree.Write("two.txt", "two");
    EXPECT_FALSE(RenameNoReplace(tree.File("one.txt"), tree.File("two.txt")));
    // errno is read straight after the failed rename, before another call can change it.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Names(ReadDirEntries(tree.Str(), "*.*")), (Names_t{"one.txt", "two.txt"}));
    EXPECT_TRUE(RenameNoReplace(tree.File("one.txt"), tree.File("ONE")));
    EXPECT_EQ(Names(ReadDirEntries(tree.Str(), "*.*")), (Names_t{"ONE", "two.txt"}));
    EXPECT_EQ(DirEntryPath(tree.Str(), "ONE"), tree.File("ONE"));
}
