/*
 * Tests how CSyntaxList finds a definition by extension or by file path, and how it fills itself
 * from a folder. Index 0 is the empty definition and doubles as the answer for an unknown
 * extension, so real entries start at 1. The fixture gives each folder test a temporary directory
 * of its own.
 */
#include "syntax/SyntaxList.h"
#include "SynTestUtil.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

CSyntax Named(const char* name, const char* exts) {
    CSyntax s;
    s.m_szName = MakeSynString(name);
    s.m_szExtensions = MakeSynString(exts);
    return s;
}

class SyntaxListFolder : public ::testing::Test {
protected:
    CTempDir m_tmp;
    // Members are initialised in the order of declaration, so m_tmp has to stay above m_dir.
    const fs::path m_dir = m_tmp.Path();
};

} // namespace

TEST(SyntaxList, ExtensionLookupUsesListOrderCaseAndDots) {
    CSyntaxList list;
    list.Add(Named("C", ".c.h."));
    list.Add(Named("Cpp", ".cpp.c."));
    list.Add(Named("Text", ".text."));
    struct {
        const char* ext;
        int index;
    } cases[] = {{"c", 1},   {"cpp", 2},  {"C", 1},   {"H", 1},  {"", 0},
                 {"txt", 0}, {"text", 3}, {"ext", 0}, {"p.c", 0}};
    // Both C and Cpp list "c", and the earlier entry wins. An extension must match a whole item:
    // "ext" is only part of "text", and "p.c" is refused although ".cpp.c." contains it.
    for (const auto& c : cases)
        EXPECT_EQ(list.SyntaxForExtension(c.ext), c.index) << c.ext;
}

TEST(SyntaxList, EntryZeroIsTheEmptyStartingState) {
    CSyntaxList list;
    ASSERT_EQ(list.Count(), 1);
    const CSyntax& none = list.At(0);
    EXPECT_TRUE(none.m_bCaseSensitive);
    EXPECT_TRUE(none.m_blocks.empty());
    EXPECT_EQ(none.m_szName[0], 0);
    EXPECT_EQ(&list.At(99), &list.At(0));
}

TEST_F(SyntaxListFolder, LoadsEveryGoodFileInNameOrderOnce) {
    for (auto [n, e] : {std::pair{"Zeta", ".z."}, {"Alpha", ".a."}, {"Mid", ".m."}})
        ASSERT_TRUE(Named(n, e).Save(m_dir.string()));
    std::ofstream(m_dir / "Broken.syn") << "syn3";
    std::ofstream(m_dir / "Short.syn") << "syn2";
    std::ofstream(m_dir / "notes.txt") << "syn2";
    CSyntaxList list;
    // LoadAll replaces the list, so this entry must be gone afterwards; the lookup of "s" below
    // checks that.
    list.Add(Named("Stale", ".s."));
    list.LoadAll(m_dir.string());
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(SynView(list.At(1).m_szName), "Alpha");
    EXPECT_EQ(SynView(list.At(2).m_szName), "Mid");
    EXPECT_EQ(SynView(list.At(3).m_szName), "Zeta");
    EXPECT_EQ(list.SyntaxForExtension("m"), 2);
    EXPECT_EQ(list.SyntaxForExtension("s"), 0);

    const std::string dir = m_dir.string() + "/";
    EXPECT_EQ(list.SyntaxForFile(dir + "Mid.syn", dir), 2);
    // The file name is compared with its case, and a miss gives -1, not the 0 of the extension
    // lookup.
    EXPECT_EQ(list.SyntaxForFile(dir + "mid.syn", dir), -1);
    EXPECT_EQ(list.SyntaxForFile("/elsewhere/Mid.syn", dir), -1);
    EXPECT_EQ(list.SyntaxForFile(dir + "Other.syn", dir), -1);
}

TEST_F(SyntaxListFolder, MissingFolderLeavesOnlyEntryZero) {
    CSyntaxList list;
    list.LoadAll((m_dir / "absent").string());
    EXPECT_EQ(list.Count(), 1);
}
