// Saving the hard way: a child process saves a 50 MB document in a loop and is killed at
// random moments, and a save meets a full disk.
#include "TempDir.h"
#include "common/SafeFile.h"
#include "hex/HexFileIo.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class EKind { Text, Binary, HardLinked };

bool Save(EKind kind, const std::string& path, const std::string& bytes) {
    if (kind == EKind::Binary)
        return HexFileIo::SaveFileSafely(path, reinterpret_cast<const uint8_t*>(bytes.data()),
                                         int32_t(bytes.size()));
    return SaveTextFile(path, bytes.data(), int(bytes.size()), true);
}

// Two contents of about 50 MB that differ in every 4 KB and in length.
std::string Content(char fill, size_t extra) {
    std::string s((50u << 20) + extra, fill);
    for (size_t i = 0; i < s.size(); i += 4096)
        s[i] = '\n';
    return s;
}

// nFinished counts the kills after which the next open finished the save from its journal
// (only a file with two links is saved through one).
void KillSavesAtRandom(EKind kind, int& nFinished) {
    const CTempDir tmp;
    const std::string path = tmp.File("doc.bin");
    const std::string a = Content('a', 0), b = Content('b', 4093);
    ASSERT_TRUE(Save(kind, path, a));
    if (kind == EKind::HardLinked)
        fs::create_hard_link(path, tmp.File("other-name"));
    // One save's time, to spread the kills over it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(Save(kind, path, b));
    const auto nSaveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    std::mt19937 rng(29);
    nFinished = 0;
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                Save(kind, path, i % 2 ? a : b);
        }
        ::usleep(useconds_t(rng() % uint64_t(2 * nSaveUs + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // What the next open does first.
        const EInterruptedSave finished = FinishInterruptedSave(path);
        ASSERT_NE(finished, EInterruptedSave::Failed) << "kill " << kill;
        nFinished += finished == EInterruptedSave::Completed;
        ASSERT_FALSE(fs::exists(fs::symlink_status(InterruptedSaveJournal(path))));
        const std::string got = ReadFileBytes(path);
        ASSERT_TRUE(got == a || got == b)
            << "kill " << kill << ": " << got.size() << " bytes, neither the old nor the new";
        if (kind == EKind::HardLinked) {
            ASSERT_EQ(ReadFileBytes(tmp.File("other-name")), got) << "kill " << kill;
        }
        // A renaming save killed before its rename leaves its temporary file, as it must.
        for (const auto& e : fs::directory_iterator(tmp.Path()))
            if (e.path().extension() == ".tmp")
                fs::remove(e.path());
    }
}

TEST(SaveKill, TextSaveIsOldOrNewAfterEachKill) {
    int nFinished = 0;
    KillSavesAtRandom(EKind::Text, nFinished);
    EXPECT_EQ(nFinished, 0);
}

TEST(SaveKill, BinarySaveIsOldOrNewAfterEachKill) {
    int nFinished = 0;
    KillSavesAtRandom(EKind::Binary, nFinished);
    EXPECT_EQ(nFinished, 0);
}

TEST(SaveKill, FileWithTwoLinksIsOldOrNewOnceTheJournalIsRolledForward) {
    int nFinished = 0;
    KillSavesAtRandom(EKind::HardLinked, nFinished);
    std::printf("two links: %d of 20 kills left a journal that the next open finished\n",
                nFinished);
}

// Runs f in a child with a private 1 MB tmpfs at dir; its exit status, or -1 when no mount
// could be made (no user namespaces, or no rights).
int InSmallTmpfs(const std::string& dir, const std::function<int()>& f) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (uid != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(100);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        } else if (::unshare(CLONE_NEWNS) != 0) {
            ::_exit(100);
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", dir.c_str(), "tmpfs", 0, "size=1m") != 0)
            ::_exit(100);
        ::_exit(f());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return -1;
    return WEXITSTATUS(status);
}

// A save that does not fit fails, leaves the old file whole and leaves no temporary file.
TEST(SaveFullDisk, FailsAndKeepsTheOldFile) {
    const CTempDir tmp;
    for (EKind kind : {EKind::Text, EKind::Binary, EKind::HardLinked}) {
        const int rc = InSmallTmpfs(tmp.Str(), [&] {
            const std::string path = tmp.File("doc.txt");
            const std::string old(300 << 10, 'o');
            if (!Save(kind, path, old))
                return 1;
            if (kind == EKind::HardLinked)
                fs::create_hard_link(path, tmp.File("link"));
            if (Save(kind, path, std::string(900 << 10, 'n')))
                return 2; // reported as saved
            if (ReadFileBytes(path) != old)
                return 3;
            for (const auto& e : fs::directory_iterator(tmp.Path()))
                if (e.path().filename() != "doc.txt" && e.path().filename() != "link")
                    return 4;
            return 0;
        });
        if (rc < 0)
            GTEST_SKIP() << "no small tmpfs could be mounted (user namespaces refused): skipped";
        EXPECT_EQ(rc, 0) << int(kind) << " (text, binary, two links)"
                         << ": 1 first save failed, 2 reported saved, 3 old file changed, "
                            "4 temporary file left";
    }
}

} // namespace
