// The journal of in-place saves: what the next open does with what a crash left beside a file,
// and that a save never writes through what someone put at the journal's name.
#include "TempDir.h"
#include "common/CrcEngine.h"
#include "common/SafeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Put(std::string& s, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        s += char(v >> (8 * i));
}

// A journal as a save killed after flushing it leaves it: the content, then "zandrelJ", the
// device, inode and length (8 bytes each, little-endian) and the CRC-32 of all before it.
std::string JournalFor(const std::string& target, const std::string& content) {
    struct stat st {};
    EXPECT_EQ(::stat(target.c_str(), &st), 0);
    std::string t = "zandrelJ";
    Put(t, uint64_t(st.st_dev), 8);
    Put(t, uint64_t(st.st_ino), 8);
    Put(t, content.size(), 8);
    std::string j = content + t;
    Put(j, Crc32Of(j.data(), j.size()), 4);
    return j;
}

void WritePrivate(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

bool SaveBytes(const std::string& path, const std::string& bytes) {
    return SaveFileSafely(path, [&](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}

} // namespace

TEST(SaveJournal, TheNextOpenFinishesAWholeJournalAndDropsAnyOther) {
    const std::string oldText = "old text\n", newText = "the new, longer text\n";
    const struct {
        const char* name;
        std::function<std::string(const std::string& target, const std::string& other)> journal;
        EInterruptedSave result;
        std::string after; // the file once the open has dealt with the journal
    } cases[] = {
        {"whole", [&](auto& t, auto&) { return JournalFor(t, newText); },
         EInterruptedSave::Completed, newText},
        {"whole, empty content", [&](auto& t, auto&) { return JournalFor(t, ""); },
         EInterruptedSave::Completed, ""},
        {"cut short", [&](auto& t, auto&) { return JournalFor(t, newText).substr(0, 30); },
         EInterruptedSave::Discarded, oldText},
        {"no trailer yet", [&](auto&, auto&) { return newText; }, EInterruptedSave::Discarded,
         oldText},
        {"empty", [&](auto&, auto&) { return std::string(); }, EInterruptedSave::Discarded,
         oldText},
        {"a byte changed",
         [&](auto& t, auto&) {
             std::string j = JournalFor(t, newText);
             j[3] ^= 1;
             return j;
         },
         EInterruptedSave::Discarded, oldText},
        {"of another file", [&](auto&, auto& o) { return JournalFor(o, newText); },
         EInterruptedSave::Discarded, oldText},
    };
    for (const auto& c : cases) {
        const CTempDir tmp;
        const std::string path = tmp.File("doc.txt"), other = tmp.File("other.txt");
        WriteFileBytes(path, oldText);
        WriteFileBytes(other, oldText);
        const std::string journal = InterruptedSaveJournal(path);
        EXPECT_EQ(fs::path(journal).filename(), ".doc.txt.zandrel-journal");
        WritePrivate(journal, c.journal(path, other));
        EXPECT_EQ(FinishInterruptedSave(path), c.result) << c.name;
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.name;
        EXPECT_FALSE(fs::exists(journal)) << c.name;
        EXPECT_EQ(FinishInterruptedSave(path), EInterruptedSave::None) << c.name;
    }
}

// Only a private regular file of this user is a journal: anything else may carry someone
// else's content into the file, and is left alone.
TEST(SaveJournal, WhatIsNotOurJournalIsLeftAlone) {
    const std::string oldText = "old\n";
    const struct {
        const char* name;
        std::function<void(const std::string& journal, const std::string& whole)> place;
    } cases[] = {
        {"a link to a whole journal",
         [](auto& j, auto& whole) {
             const std::string elsewhere = j + ".elsewhere";
             WritePrivate(elsewhere, whole);
             fs::create_symlink(elsewhere, j);
         }},
        {"readable by others",
         [](auto& j, auto& whole) {
             WriteFileBytes(j, whole);
             fs::permissions(j, fs::perms(0644));
         }},
        {"a FIFO", [](auto& j, auto&) { ASSERT_EQ(::mkfifo(j.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        const CTempDir tmp;
        const std::string path = tmp.File("doc.txt");
        WriteFileBytes(path, oldText);
        const std::string journal = InterruptedSaveJournal(path);
        c.place(journal, JournalFor(path, "planted\n"));
        EXPECT_EQ(FinishInterruptedSave(path), EInterruptedSave::None) << c.name;
        EXPECT_EQ(ReadFileBytes(path), oldText) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(journal))) << c.name;
    }
}

TEST(SaveJournal, AnInPlaceSaveKeepsTheLinksAndLeavesNoJournal) {
    const CTempDir tmp;
    const std::string path = tmp.File("doc.txt"), link = tmp.File("link.txt");
    WriteFileBytes(path, "first version, longer\n");
    fs::create_hard_link(path, link);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(SaveBytes(path, "second\n"));
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(link), "second\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(InterruptedSaveJournal(path))));
}

// What lies at the journal's name before a save is older than the save: a stale journal is
// replaced, and a link placed there is removed, never written through.
TEST(SaveJournal, ASaveNeverWritesThroughWhatLiesAtTheJournalName) {
    const struct {
        const char* name;
        bool bLink;
    } cases[] = {{"a stale journal", false}, {"a link to another file", true}};
    for (const auto& c : cases) {
        const CTempDir tmp;
        const std::string path = tmp.File("doc.txt"), victim = tmp.File("victim.txt");
        WriteFileBytes(path, "old\n");
        fs::create_hard_link(path, tmp.File("link.txt"));
        WriteFileBytes(victim, "victim\n");
        const std::string journal = InterruptedSaveJournal(path);
        if (c.bLink)
            fs::create_symlink(victim, journal);
        else
            WritePrivate(journal, JournalFor(path, "stale\n"));
        ASSERT_TRUE(SaveBytes(path, "new\n")) << c.name;
        EXPECT_EQ(ReadFileBytes(path), "new\n") << c.name;
        EXPECT_EQ(ReadFileBytes(victim), "victim\n") << c.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << c.name;
    }
}

// A whole journal that cannot be written into its file stays, so that nothing of the save is
// lost; the file is as it was.
TEST(SaveJournal, AWholeJournalThatCannotBeAppliedIsKept) {
    const CTempDir tmp;
    const std::string target = tmp.File("folder");
    fs::create_directory(target); // no file can be opened for writing here, not even by root
    const std::string journal = InterruptedSaveJournal(target);
    WritePrivate(journal, JournalFor(target, "new\n"));
    EXPECT_EQ(FinishInterruptedSave(target), EInterruptedSave::Failed);
    EXPECT_EQ(ReadFileBytes(journal), JournalFor(target, "new\n"));
    EXPECT_TRUE(fs::is_directory(target));
}
