// Several processes on one store: nobody loses values, and a killed writer leaves a
// readable store.
#include "TempDir.h"

#include "framework/ProfileStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t StartWriter(const std::string& strDir, const std::string& strPrefix,
                  const std::string& strCount) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(ZANDREL_PROFILE_WRITER, ZANDREL_PROFILE_WRITER, strDir.c_str(), strPrefix.c_str(),
              strCount.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(ProfileProcessTest, TwoProcessesWritingOneStoreBothKeepTheirValues) {
    CTempDir dir;
    const int kWrites = 150;
    pid_t a = StartWriter(dir.Str(), "A", std::to_string(kWrites));
    pid_t b = StartWriter(dir.Str(), "B", std::to_string(kWrites));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int statusA = WaitFor(a);
    int statusB = WaitFor(b);
    ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
    ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);

    CProfileStore store(dir.Str());
    EXPECT_EQ(store.EnumValues("Shared").size(), static_cast<size_t>(2 * kWrites));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store.GetInt("Shared", std::string("A") + std::to_string(i), -1), i);
        EXPECT_EQ(store.GetInt("Shared", std::string("B") + std::to_string(i), -1), i);
    }
    EXPECT_TRUE(store.GetSetAsidePath().empty());
}

TEST(ProfileProcessTest, KilledWriterLeavesAReadableStore) {
    CTempDir dir;
    CProfileStore store(dir.Str());
    std::int32_t nLastSeen = 0;
    for (int round = 0; round < 6; ++round) {
        pid_t pid = StartWriter(dir.Str(), "K", "loop");
        ASSERT_GT(pid, 0);
        // Let it write for a while, then kill it wherever it is.
        for (int i = 0; i < 400 && store.GetInt("Loop", "KCounter", 0) < 5; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 7));
        kill(pid, SIGKILL);
        int status = WaitFor(pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        CProfileStore after(dir.Str());
        std::optional<std::int32_t> nCounter = after.QueryInt("Loop", "KCounter");
        ASSERT_TRUE(nCounter.has_value()) << "round " << round;
        EXPECT_GE(*nCounter, 5);
        EXPECT_EQ(after.GetString("Loop", "KPadding", "").size(), 20000u);
        EXPECT_TRUE(after.GetSetAsidePath().empty());
        nLastSeen = *nCounter;
        // The next writer starts from a clean slate but the same file.
        ASSERT_TRUE(after.WriteInt("Loop", "KCounter", 0));
    }
    EXPECT_GT(nLastSeen, 0);
}

} // namespace
