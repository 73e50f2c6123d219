/*
 * Checks HexFileIo on real files: whole-file reads, saves that replace a file, and backups,
 * including the cases where they fail. Each test gets a fresh temporary folder from the fixture,
 * so counting its entries shows whether a save left anything behind. Tests prepare content with
 * Write, act through HexFileIo and compare what Read finds on disk.
 */
#include "hex/HexFileIo.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HexFileIoTest : public ::testing::Test {
protected:
    static void Write(const fs::path& p, const std::string& s) { WriteFileBytes(p, s); }
    static std::string Read(const fs::path& p) { return ReadFileBytes(p); }
    static bool Save(const fs::path& p, const std::string& s) {
        return HexFileIo::SaveFileSafely(p.string(), reinterpret_cast<const uint8_t*>(s.data()),
                                         int32_t(s.size()));
    }
    CTempDir m_tmp;
    // Initialised from m_tmp, so it must stay declared after it.
    const fs::path dir = m_tmp.Path();
};

TEST_F(HexFileIoTest, ReadWholeFileKeepsZeroBytesAndReportsMissingFiles) {
    const std::string data("a\0b\0\0", 5);
    Write(dir / "d.bin", data);
    uint8_t* p = nullptr;
    int32_t n = -1;
    ASSERT_EQ(HexFileIo::ReadWholeFile((dir / "d.bin").string(), p, n), HexFileIo::ReadResult::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), size_t(n)), data);
    // The buffer belongs to the caller and is released with free, not delete.
    std::free(p);

    Write(dir / "empty", "");
    ASSERT_EQ(HexFileIo::ReadWholeFile((dir / "empty").string(), p, n), HexFileIo::ReadResult::Ok);
    EXPECT_EQ(n, 0);
    // p still held the freed address before this read, so null here shows that an empty file
    // resets it.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(HexFileIo::ReadWholeFile((dir / "none").string(), p, n),
              HexFileIo::ReadResult::CannotOpen);
    // A folder is refused like a missing file.
    EXPECT_EQ(HexFileIo::ReadWholeFile(dir.string(), p, n), HexFileIo::ReadResult::CannotOpen);
}

TEST_F(HexFileIoTest, SaveReplacesContentKeepsPermissionsAndLeavesNoTemporary) {
    fs::path f = dir / "data.bin";
    // 28 bytes give way to 3, so a leftover tail of the old content would show.
    Write(f, "old contents that are longer");
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Save(f, std::string("n\0w", 3)));
    EXPECT_EQ(Read(f), std::string("n\0w", 3));
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The one entry is data.bin; a second would be a temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(HexFileIoTest, SaveWritesThroughASymbolicLink) {
    fs::path target = dir / "real.bin";
    fs::path link = dir / "link.bin";
    Write(target, "old");
    fs::create_symlink(target, link);
    ASSERT_TRUE(Save(link, "new"));
    // The link must survive: a new file renamed onto the link's path would turn it into a regular
    // file and leave real.bin with "old".
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(Read(target), "new");
}

TEST_F(HexFileIoTest, FailedSaveReportsAndLeavesTheDiskAsItWas) {
    EXPECT_FALSE(Save(dir / "nodir" / "x.bin", "x"));
    fs::path sub = dir / "taken";
    fs::create_directory(sub);
    Write(sub / "inner", "keep");
    EXPECT_FALSE(Save(sub, "data"));
    EXPECT_EQ(Read(sub / "inner"), "keep");
    // Only "taken" is there: the failed saves neither created "nodir" nor left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(HexFileIoTest, ReadOnlyFolderFallsBackToWritingInPlace) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    fs::path sub = dir / "ro";
    fs::create_directory(sub);
    fs::path f = sub / "data.bin";
    Write(f, "old");
    // Without write permission no file can be created or renamed in the folder, but data.bin
    // itself stays writable, so only writing into it can succeed.
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(Save(f, "new"));
    EXPECT_EQ(Read(f), "new");
}

// Only the last extension goes, so file.tar.gz gives file.tar.BAK. A dot in a folder name does not
// count, and a backslash separates folders just as a slash does.
TEST_F(HexFileIoTest, BackupNamesReplaceTheLastExtension) {
    struct Case {
        const char* path;
        const char* bak;
    } cases[] = {
        {"/a/data.bin", "/a/data.BAK"},
        {"/a/name", "/a/name.BAK"},
        {"/a.dir/name", "/a.dir/name.BAK"},
        {"C:\\x.y\\file.tar.gz", "C:\\x.y\\file.tar.BAK"},
        {"rel.txt", "rel.BAK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexFileIo::BackupPathFor(c.path), c.bak) << c.path;
    EXPECT_EQ(HexFileIo::BackupNameFor("/a/data.bin"), "data.BAK");
}

TEST_F(HexFileIoTest, BackupCopiesTheFileOnDiskOverAnOldBackup) {
    fs::path f = dir / "data.bin";
    Write(f, "disk");
    Write(dir / "data.BAK", "stale");
    ASSERT_TRUE(HexFileIo::MakeBackup(f.string()));
    EXPECT_EQ(Read(dir / "data.BAK"), "disk");
    // With no file on disk there is nothing to copy, and the caller is told so.
    EXPECT_FALSE(HexFileIo::MakeBackup((dir / "missing").string()));
}

} // namespace
