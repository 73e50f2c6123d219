/*
 * Tests which auto-save copies count as recoverable and which ones in a folder belong to no known
 * entry. The fixture gives each test an empty folder of its own and removes it afterwards. Its
 * Write helper creates files with a chosen age, because recovery depends on comparing modification
 * times.
 */
#include "common/AutoSaveCopy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AutoSaveCopyTest : public ::testing::Test {
protected:
    fs::path m_dir;
    void SetUp() override {
        // The test's name keeps the folders of the tests apart, and the removal below clears what
        // an aborted run with the same seed may have left.
        m_dir =
            fs::temp_directory_path() /
            ("autosavecopy-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& bytes, int nAgeSeconds = 0) {
        const fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        // The temporary stream above is closed at the end of its statement, so the time set here
        // is not overwritten by a late flush.
        fs::last_write_time(p,
                            fs::file_time_type::clock::now() - std::chrono::seconds(nAgeSeconds));
        return p.string();
    }
};

TEST_F(AutoSaveCopyTest, OnlyAWrittenCopyNewerThanItsFileIsRecovered) {
    // At 60 seconds old, the file lies between the copies: age 0 is newer than it, age 120 is
    // older.
    const std::string file = Write("file.txt", "disk", 60);
    const struct {
        const char* name;
        const char* bytes;
        int nAge;
        bool bRecovered;
    } cases[] = {
        {"newer", "unsaved", 0, true},
        {"empty", "", 0, false}, // created at open, never written
        {"older", "stale", 120, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRecoverableCopy(Write(c.name, c.bytes, c.nAge), file), c.bRecovered) << c.name;
    EXPECT_FALSE(IsRecoverableCopy((m_dir / "gone").string(), file));
    EXPECT_FALSE(IsRecoverableCopy("", file));
    EXPECT_FALSE(IsRecoverableCopy(m_dir.string(), file)); // a folder
    // Without a file (an untitled document) a written copy counts.
    EXPECT_TRUE(IsRecoverableCopy(Write("untitled", "text"), ""));
}

TEST_F(AutoSaveCopyTest, StrayCopiesAreThoseNoEntryNames) {
    const std::string named = Write("$Zn111", "a");
    const std::string stray = Write("$Zn222", "b");
    const std::string emptyStray = Write("$Zn333", "");
    Write("other", "c");
    fs::create_directory(m_dir / "$Zndir");
    fs::create_symlink(named, m_dir / "$Znlink");
    // The prefix alone is not enough: the folder and the symbolic link carry it and are still left
    // out. An empty copy is listed, unlike in the recovery test. The comparison is of vectors, so
    // the order counts too.
    EXPECT_EQ(StrayCopies(m_dir.string(), "$Zn", {named, "/nowhere/$Zn9"}),
              (std::vector<std::string>{stray, emptyStray}));
    EXPECT_TRUE(StrayCopies((m_dir / "none").string(), "$Zn", {}).empty());
}

} // namespace
