#include "TempDir.h"

#include "framework/ProfileJson.h"
#include "framework/ProfileStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    std::filesystem::path StorePath() const { return m_dir.Path() / "registry.json"; }
};

TEST_F(ProfileStoreTest, TypedValuesSurviveANewStoreObject) {
    {
        CProfileStore store(m_dir.Str());
        EXPECT_TRUE(store.WriteInt("Settings", "TabSize", 8));
        EXPECT_TRUE(store.WriteInt("Settings", "Min", INT32_MIN));
        EXPECT_TRUE(store.WriteInt("Settings", "Max", INT32_MAX));
        EXPECT_TRUE(store.WriteString("Settings", "FontName", "Liberation Mono"));
    }
    CProfileStore store(m_dir.Str());
    EXPECT_EQ(store.GetInt("Settings", "TabSize", 4), 8);
    EXPECT_EQ(store.GetInt("Settings", "Min", 0), INT32_MIN);
    EXPECT_EQ(store.GetInt("Settings", "Max", 0), INT32_MAX);
    EXPECT_EQ(store.GetString("Settings", "FontName", "Courier"), "Liberation Mono");
}

TEST_F(ProfileStoreTest, MissingOrOtherTypeGivesTheDefault) {
    CProfileStore store(m_dir.Str());
    store.WriteString("Settings", "Long", "more than four bytes");
    store.WriteString("Settings", "Short", "ab");
    store.WriteInt("Settings", "Number", 12);
    EXPECT_EQ(store.GetInt("Settings", "Long", -1), -1);
    EXPECT_EQ(store.GetInt("Settings", "Short", -2), -2);
    EXPECT_EQ(store.GetString("Settings", "Number", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("Settings", "Absent", 7), 7);
    EXPECT_EQ(store.GetInt("NoSuchSection", "TabSize", 5), 5);
    EXPECT_FALSE(store.QueryString("Settings", "Number").has_value());
}

TEST_F(ProfileStoreTest, BackslashLevelsEnumerationAndSubtreeDeletion) {
    CProfileStore store(m_dir.Str());
    store.WriteString("AutoSave\\/home/u/a.txt", "tmpPath", "/tmp/$Zn1");
    store.WriteString("AutoSave\\/home/u/b.txt", "tmpPath", "/tmp/$Zn2");
    store.WriteInt("AutoSave\\/home/u/b.txt\\deeper", "x", 1);
    store.WriteInt("Settings", "TabSize", 3);

    EXPECT_EQ(store.EnumKeys("AutoSave"),
              (std::vector<std::string>{"/home/u/a.txt", "/home/u/b.txt"}));
    EXPECT_EQ(store.EnumKeys(""), (std::vector<std::string>{"AutoSave", "Settings"}));
    EXPECT_EQ(store.EnumValues("Settings"), (std::vector<std::string>{"TabSize"}));
    EXPECT_TRUE(store.KeyExists("AutoSave\\/home/u/b.txt\\deeper"));

    EXPECT_TRUE(store.DeleteKey("AutoSave"));
    EXPECT_FALSE(store.KeyExists("AutoSave"));
    EXPECT_FALSE(store.KeyExists("AutoSave\\/home/u/b.txt\\deeper"));
    EXPECT_FALSE(store.DeleteKey("AutoSave"));
    EXPECT_EQ(CProfileStore(m_dir.Str()).GetInt("Settings", "TabSize", 0), 3);

    EXPECT_TRUE(store.DeleteKey(""));
    EXPECT_TRUE(CProfileStore(m_dir.Str()).EnumKeys("").empty());
}

TEST_F(ProfileStoreTest, DeleteValueAndCreateKey) {
    CProfileStore store(m_dir.Str());
    EXPECT_TRUE(store.CreateKey("Search"));
    EXPECT_TRUE(store.KeyExists("Search"));
    EXPECT_TRUE(store.EnumValues("Search").empty());
    store.WriteString("Search", "Find0", "x");
    EXPECT_TRUE(store.DeleteValue("Search", "Find0"));
    EXPECT_FALSE(store.DeleteValue("Search", "Find0"));
    EXPECT_TRUE(store.KeyExists("Search"));
}

TEST_F(ProfileStoreTest, TwoStoreObjectsKeepEachOthersValues) {
    CProfileStore a(m_dir.Str());
    CProfileStore b(m_dir.Str());
    EXPECT_EQ(a.GetInt("S", "x", 0), 0); // a now holds the empty tree in memory
    ASSERT_TRUE(b.WriteInt("S", "fromB", 2));
    ASSERT_TRUE(a.WriteInt("S", "fromA", 1));
    EXPECT_EQ(b.GetInt("S", "fromA", 0), 1);
    EXPECT_EQ(a.GetInt("S", "fromB", 0), 2);
}

TEST_F(ProfileStoreTest, StringsKeepEveryByte) {
    const std::string odd =
        std::string("quote\" back\\slash\nline\ttab\x01\x1f end ") + "\xc3\xa9\xe2\x82\xac\xff";
    {
        CProfileStore store(m_dir.Str());
        ASSERT_TRUE(store.WriteString("Odd \"key\"", "name\\with/slash", odd));
        ASSERT_TRUE(store.WriteString("Odd \"key\"", "", "default value"));
    }
    CProfileStore store(m_dir.Str());
    EXPECT_EQ(store.GetString("Odd \"key\"", "name\\with/slash", ""), odd);
    EXPECT_EQ(store.GetString("Odd \"key\"", "", ""), "default value");
    EXPECT_TRUE(store.GetSetAsidePath().empty());
}

TEST(ProfileJsonTest, ReadsEscapesWrittenByOthers) {
    std::optional<CProfileKey> root = ProfileFromJson(
        R"({"format":"zandrel-profile-1","values":{"a":"\u00e9\ud83d\ude00\/"},"keys":{}})");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(std::get<std::string>(root->m_values.at("a")), "\xc3\xa9\xf0\x9f\x98\x80/");
}

struct CBadStore {
    const char* m_pszName;
    std::string m_strText;
};

class UnreadableStoreTest : public ProfileStoreTest,
                            public ::testing::WithParamInterface<CBadStore> {};

TEST_P(UnreadableStoreTest, IsKeptAsideAndDefaultsAreUsed) {
    const std::string bad = GetParam().m_strText;
    WriteFileBytes(StorePath(), bad);
    CProfileStore store(m_dir.Str());
    std::string strNotice;
    store.SetNoticeHandler([&](const std::string& s) { strNotice = s; });

    EXPECT_EQ(store.GetInt("Settings", "TabSize", 4), 4);
    EXPECT_EQ(store.GetSetAsidePath(), StorePath().string() + ".unreadable");
    EXPECT_EQ(strNotice, store.GetSetAsidePath());
    EXPECT_EQ(ReadFileBytes(store.GetSetAsidePath()), bad);
    EXPECT_FALSE(std::filesystem::exists(StorePath()));

    // A fresh store is written beside it; a second bad store never replaces the first copy.
    ASSERT_TRUE(store.WriteInt("Settings", "TabSize", 2));
    EXPECT_EQ(CProfileStore(m_dir.Str()).GetInt("Settings", "TabSize", 4), 2);
    WriteFileBytes(StorePath(), bad);
    CProfileStore again(m_dir.Str());
    EXPECT_EQ(again.GetInt("Settings", "TabSize", 4), 4);
    EXPECT_EQ(again.GetSetAsidePath(), StorePath().string() + ".unreadable-1");
    EXPECT_EQ(ReadFileBytes(StorePath().string() + ".unreadable"), bad);
}

const std::string kGood = ProfileToJson([] {
    CProfileKey root;
    root.Create("Settings").m_values["TabSize"] = 8;
    root.Create("Settings").m_values["FontName"] = std::string("Courier");
    return root;
}());

INSTANTIATE_TEST_SUITE_P(
    Stores, UnreadableStoreTest,
    ::testing::Values(
        CBadStore{"empty", ""}, CBadStore{"truncated", kGood.substr(0, kGood.size() / 2)},
        CBadStore{"garbage", "\x7f"
                             "ELF\x02\x01\x01"},
        CBadStore{"array", "[1, 2, 3]"}, CBadStore{"foreignObject", R"({"window": {"width": 3}})"},
        CBadStore{"wrongFormat", R"({"format": "other", "values": {}})"},
        CBadStore{"intTooWide", R"({"format":"zandrel-profile-1","values":{"a":4294967296}})"},
        CBadStore{"fraction", R"({"format":"zandrel-profile-1","values":{"a":1.5}})"},
        CBadStore{"valueIsObject", R"({"format":"zandrel-profile-1","values":{"a":{}}})"},
        CBadStore{"trailingText", kGood + "x"}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(ProfileStoreTest, GoodStoreIsReadAsWritten) {
    WriteFileBytes(StorePath(), kGood);
    CProfileStore store(m_dir.Str());
    EXPECT_EQ(store.GetInt("Settings", "TabSize", 4), 8);
    EXPECT_TRUE(store.GetSetAsidePath().empty());
}

// A write that cannot complete (here: the file-size limit) reports failure and leaves the
// stored file and the values seen by others as they were.
TEST_F(ProfileStoreTest, FailedWriteLeavesThePreviousStore) {
    CProfileStore store(m_dir.Str());
    ASSERT_TRUE(store.WriteString("Settings", "FontName", "Courier"));
    const std::string before = ReadFileBytes(StorePath());

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = store.WriteString("Settings", "Big", std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFileBytes(StorePath()), before);
    EXPECT_FALSE(std::filesystem::exists(StorePath().string() + ".tmp"));
    EXPECT_EQ(store.GetString("Settings", "Big", "none"), "none");
    EXPECT_EQ(CProfileStore(m_dir.Str()).GetString("Settings", "FontName", ""), "Courier");
}

TEST_F(ProfileStoreTest, FolderIsCreatedOnFirstWriteOnly) {
    std::string strDir = (m_dir.Path() / "Vantocell" / "Zandrel").string();
    CProfileStore store(strDir);
    EXPECT_EQ(store.GetInt("Settings", "TabSize", 4), 4);
    EXPECT_FALSE(std::filesystem::exists(strDir));
    EXPECT_TRUE(store.WriteInt("Settings", "TabSize", 6));
    EXPECT_TRUE(std::filesystem::exists(strDir + "/registry.json"));
    auto perms = std::filesystem::status(strDir + "/registry.json").permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

} // namespace
