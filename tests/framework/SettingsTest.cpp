#include "TempDir.h"

#include "framework/Settings.h"
#include "framework/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    CProfileStore m_store{m_dir.Str()};
};

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault) {
    CSettings s;
    s.m_nTabSize = 99; // must be overwritten by the loader
    LoadSettings(m_store, s);
    EXPECT_EQ(s.m_nLastType, -1);
    EXPECT_EQ(s.m_strAppDir, "");
    EXPECT_EQ(s.m_strFontName, "") << "the desktop's fixed-pitch face";
    EXPECT_EQ(s.m_nFontSize, -13);
    EXPECT_EQ(s.m_nTabSize, 4);
    EXPECT_FALSE(s.m_bVirtualSP);
    EXPECT_FALSE(s.m_bViewWhite);
    EXPECT_EQ(s.m_nFrameShowCmd, 1);
    EXPECT_TRUE(s.RestoreLastWnds());
    EXPECT_EQ(s.m_nAutoSaveMins, 1);
    EXPECT_EQ(s.m_clrBG, 0xFFFFFF);
    EXPECT_EQ(s.m_clrFG, 0x000000);
    EXPECT_EQ(s.m_clrSelBg, 0x000000);
    EXPECT_EQ(s.m_clrSelFg, 0xFFFFFF);
    EXPECT_EQ(s.m_clrGutter, 0xE0E0E0);
    EXPECT_EQ(s.m_clrWS, 0xAAAAAA);
    EXPECT_EQ(s.m_dMargins, (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(s.m_strPrintHeader, "$F");
    EXPECT_EQ(s.m_strPrintFooter, "$N$R");
    EXPECT_EQ(s.m_nHexBytesPerCol, 8);
    EXPECT_TRUE(s.m_bHexShowPos);
    EXPECT_EQ(s.m_nPreviewPages, 0);
}

TEST_F(SettingsTest, WritersStoreTheirGroupAndLoadReadsItBack) {
    CSettings s;
    s.m_strFontName = "Liberation Mono";
    s.m_nFontSize = -16;
    s.m_nTabSize = 2;
    s.m_bVirtualSP = true;
    s.m_clrBG = 0x102030;
    s.m_clrWS = 0x0000FF;
    s.m_nAutoSaveMins = 0;
    s.m_nRestoreLastWnds = 0;
    s.m_dMargins = {1.25, 0, 10, 2.5};
    s.m_strPrintHeader = "$P";
    s.m_nLastType = 3;
    s.m_nFrameShowCmd = 0;
    s.m_bViewWhite = true;
    ASSERT_TRUE(WriteSettingsGroup(m_store, s, ESettingsGroup::TextEditor));
    ASSERT_TRUE(WriteSettingsGroup(m_store, s, ESettingsGroup::General));
    ASSERT_TRUE(WriteSettingsGroup(m_store, s, ESettingsGroup::Print));
    ASSERT_TRUE(WriteSettingsGroup(m_store, s, ESettingsGroup::Exit));

    CSettings r;
    CProfileStore other(m_dir.Str());
    LoadSettings(other, r);
    EXPECT_EQ(r.m_strFontName, "Liberation Mono");
    EXPECT_EQ(r.m_nFontSize, -16);
    EXPECT_EQ(r.m_nTabSize, 2);
    EXPECT_TRUE(r.m_bVirtualSP);
    EXPECT_EQ(r.m_clrBG, 0x102030);
    EXPECT_EQ(r.m_clrWS, 0x0000FF);
    EXPECT_EQ(r.m_nAutoSaveMins, 0);
    EXPECT_FALSE(r.RestoreLastWnds());
    EXPECT_EQ(r.m_dMargins, (std::array<double, 4>{1.25, 0, 10, 2.5}));
    EXPECT_EQ(r.m_strPrintHeader, "$P");
    EXPECT_EQ(r.m_nLastType, 3);
    EXPECT_EQ(r.m_nFrameShowCmd, 0);
    EXPECT_TRUE(r.m_bViewWhite);
    EXPECT_EQ(other.GetString(kSettingsSection, "PrintMargins", ""),
              "1.250000,0.000000,10.000000,2.500000");
    // Only the groups' own values were written.
    EXPECT_FALSE(other.QueryInt(kSettingsSection, "nHexBytesPerCol").has_value());
}

TEST_F(SettingsTest, RestoreLastWndsCountsBitZeroAndIsWrittenAsZeroOrOne) {
    for (auto [nStored, bSet, nWritten] :
         {std::tuple{2, false, 0}, {3, true, 1}, {1, true, 1}, {0, false, 0}, {-1, true, 1}}) {
        m_store.WriteInt(kSettingsSection, "RestoreLastWnds", nStored);
        CSettings s;
        LoadSettings(m_store, s);
        EXPECT_EQ(s.RestoreLastWnds(), bSet) << nStored;
        WriteSettingsGroup(m_store, s, ESettingsGroup::General);
        EXPECT_EQ(m_store.GetInt(kSettingsSection, "RestoreLastWnds", 9), nWritten) << nStored;
    }
}

// The layout divides by the tab width: a stored size below 1 is read as the default.
TEST_F(SettingsTest, TabSizeBelowOneIsTheDefault) {
    for (int nStored : {0, -3, 1, 20}) {
        m_store.WriteInt(kSettingsSection, "TabSize", nStored);
        CSettings s;
        s.m_nTabSize = 99;
        LoadSettings(m_store, s);
        EXPECT_EQ(s.m_nTabSize, nStored < 1 ? CSettings().m_nTabSize : nStored) << nStored;
    }
}

TEST(MarginsTest, OnlyExactlyFourNumbersCount) {
    using M = std::array<double, 4>;
    EXPECT_EQ(ParseMargins("1,2,3,4"), (M{1, 2, 3, 4}));
    EXPECT_EQ(ParseMargins("0.25,0.5,0.75,1.0"), (M{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(ParseMargins(FormatMargins(M{0.1, 9.9, 3, 0})), (M{0.1, 9.9, 3, 0}));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,,4", "a,b,c,d", "1;2;3;4", "1,2,3,4,"})
        EXPECT_FALSE(ParseMargins(bad).has_value()) << bad;
}

// The documents keep the tab size in a byte: a stored size that would wrap there, or one the
// layout cannot divide by, reads as the default.
TEST_F(SettingsTest, TabSizeOutsideOneTo255ReadsAsFour) {
    const struct {
        int nStored, nRead;
    } cases[] = {{1, 1}, {8, 8}, {255, 255}, {0, 4}, {-3, 4}, {256, 4}, {260, 4}, {100000, 4}};
    for (const auto& c : cases) {
        m_store.WriteInt(kSettingsSection, "TabSize", c.nStored);
        CSettings s;
        LoadSettings(m_store, s);
        EXPECT_EQ(s.m_nTabSize, c.nRead) << c.nStored;
    }
}

TEST_F(SettingsTest, ThreeMarginNumbersGiveTheDefaultForAllFour) {
    m_store.WriteString(kSettingsSection, "PrintMargins", "1,2,3");
    CSettings s;
    LoadSettings(m_store, s);
    EXPECT_EQ(s.m_dMargins, (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));
}

TEST_F(SettingsTest, AppDirIsWrittenOnlyWhenEmpty) {
    CSettings s;
    s.m_strAppDir = "/opt/zandrel";
    EXPECT_TRUE(WriteAppDirIfEmpty(m_store, s));
    s.m_strAppDir = "/elsewhere";
    EXPECT_FALSE(WriteAppDirIfEmpty(m_store, s));
    EXPECT_EQ(m_store.GetString(kSettingsSection, "AppDir", ""), "/opt/zandrel");
}

TEST_F(SettingsTest, ToolsCountIsClampedToTen) {
    m_store.WriteInt("Tools", "Count", 25);
    for (int i = 0; i < 12; ++i)
        m_store.WriteString("Tools", std::string("Menu") + std::to_string(i),
                            std::string("tool") + std::to_string(i));
    m_store.WriteInt("Tools", "Mode3", 3);
    std::vector<CToolRecord> tools = LoadToolRecords(m_store);
    ASSERT_EQ(tools.size(), 10u);
    EXPECT_EQ(tools[9].m_strMenu, "tool9");
    EXPECT_EQ(tools[3].m_nMode, 3);
    EXPECT_EQ(tools[2].m_nMode, 0);
    m_store.WriteInt("Tools", "Count", -4);
    EXPECT_TRUE(LoadToolRecords(m_store).empty());
}

TEST_F(SettingsTest, ToolsAreRewrittenAsAWhole) {
    std::vector<CToolRecord> tools(12);
    for (int i = 0; i < 12; ++i)
        tools[i] = {std::string("m") + std::to_string(i), "c", "a", "d", i % 2};
    ASSERT_TRUE(SaveToolRecords(m_store, tools));
    EXPECT_EQ(m_store.GetInt("Tools", "Count", 0), 12);
    EXPECT_FALSE(m_store.QueryString("Tools", "Menu10").has_value());
    EXPECT_FALSE(m_store.QueryInt("Tools", "Mode0").has_value()); // 0 is not written
    EXPECT_EQ(m_store.GetInt("Tools", "Mode1", 0), 1);
    std::vector<CToolRecord> loaded = LoadToolRecords(m_store);
    EXPECT_EQ(loaded, std::vector<CToolRecord>(tools.begin(), tools.begin() + 10));

    ASSERT_TRUE(SaveToolRecords(m_store, {}));
    EXPECT_EQ(m_store.EnumValues("Tools"), std::vector<std::string>{"Count"});
    EXPECT_EQ(m_store.GetInt("Tools", "Count", -1), 0);
}

TEST(HistoryTest, AddKeepsTenNewestFirstWithoutDuplicates) {
    std::vector<std::string> h;
    EXPECT_FALSE(AddToHistory(h, ""));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(AddToHistory(h, std::string("s") + std::to_string(i)));
    EXPECT_EQ(h.front(), "s9");
    EXPECT_EQ(h.back(), "s0");
    AddToHistory(h, "s4"); // moves, drops nothing
    EXPECT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "s4");
    EXPECT_EQ(h.back(), "s0");
    EXPECT_EQ(std::count(h.begin(), h.end(), "s4"), 1);
    AddToHistory(h, "S4"); // case-sensitive: new entry, oldest goes
    EXPECT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "S4");
    EXPECT_EQ(h.back(), "s1");
}

TEST_F(SettingsTest, HistoryLoadClampsAndSkipsEmptyEntries) {
    EXPECT_TRUE(LoadHistory(m_store, "Search", "Find").empty());
    m_store.WriteInt("Search", "FindCount", 40);
    for (int i = 0; i < 12; ++i)
        m_store.WriteString("Search", std::string("Find") + std::to_string(i),
                            i == 1 ? "" : std::string("f") + std::to_string(i));
    std::vector<std::string> h = LoadHistory(m_store, "Search", "Find");
    EXPECT_EQ(h.size(), 9u); // ten read, one empty
    EXPECT_EQ(h[1], "f2");
    EXPECT_EQ(h.back(), "f9");

    ASSERT_TRUE(SaveHistory(m_store, "RecentDirs", "Dir", {"/a", "/b"}));
    EXPECT_EQ(m_store.GetInt("RecentDirs", "DirCount", 0), 2);
    EXPECT_EQ(LoadHistory(m_store, "RecentDirs", "Dir"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_FALSE(SaveHistory(m_store, "X", "", {"a"}));
    EXPECT_FALSE(m_store.KeyExists("X"));
}

TEST_F(SettingsTest, DirListAndHelpDefaults) {
    EXPECT_EQ(LoadDirListSettings(m_store), CDirListSettings{});
    EXPECT_EQ(LoadDirListSettings(m_store).m_strFilter, "*.*");
    CDirListSettings dl{true, "*.cpp", false, 2};
    ASSERT_TRUE(SaveDirListSettings(m_store, dl));
    EXPECT_EQ(LoadDirListSettings(m_store), dl);

    EXPECT_EQ(GetSyntaxHelpFile(m_store, "C++", "/opt/z"), "/opt/z/Zandrel.html");
    ASSERT_TRUE(SetSyntaxHelpFile(m_store, "C++", "/doc/cpp.html"));
    EXPECT_EQ(GetSyntaxHelpFile(m_store, "C++", "/opt/z"), "/doc/cpp.html");
    EXPECT_EQ(GetSyntaxHelpFile(m_store, "Perl", "/opt/z/"), "/opt/z/Zandrel.html");
    ASSERT_TRUE(ClearSyntaxHelpFile(m_store, "C++"));
    EXPECT_EQ(GetSyntaxHelpFile(m_store, "C++", "/opt/z"), "/opt/z/Zandrel.html");
    EXPECT_FALSE(m_store.QueryString("Help", "C++").has_value());
}

TEST(AutoSaveNameTest, PathWithSlashesOrTitleWithoutStar) {
    struct {
        const char* path;
        const char* title;
        const char* name;
    } cases[] = {{"/home/u/a.txt", "a.txt", "/home/u/a.txt"},
                 {"C:\\src\\main.c", "main.c*", "C:/src/main.c"},
                 {"", "Untitled1*", "Untitled1"},
                 {"", "Untitled2", "Untitled2"},
                 {"", "star**", "star*"}};
    for (const auto& c : cases)
        EXPECT_EQ(AutoSaveKeyName(c.path, c.title), c.name) << c.path << "|" << c.title;
    EXPECT_EQ(AutoSaveKey("/x/y"), "AutoSave\\/x/y");
    EXPECT_TRUE(IsUntitledKeyName("Untitled3"));
    EXPECT_FALSE(IsUntitledKeyName("/home/Untitled3"));
}

TEST_F(SettingsTest, AutoSaveEntriesAndUntitledWindows) {
    ASSERT_TRUE(WriteAutoSaveTmpPath(m_store, "/home/u/a.txt", "/tmp/$Zn1"));
    ASSERT_TRUE(RememberWindowEntry(m_store, "/home/u/a.txt", "0,1,-1,-1,-1,-1,1,2,3,4", 17, 3));
    ASSERT_TRUE(WriteAutoSaveTmpPath(m_store, "Untitled1", "/tmp/$Zn2"));
    EXPECT_FALSE(RememberWindowEntry(m_store, "Untitled1", "0,1,-1,-1,-1,-1,1,2,3,4", 5, 1));

    CAutoSaveEntry a = ReadAutoSaveEntry(m_store, "/home/u/a.txt");
    EXPECT_EQ(a.m_strTmpPath, "/tmp/$Zn1");
    EXPECT_EQ(a.m_strWndPos, "0,1,-1,-1,-1,-1,1,2,3,4");
    EXPECT_EQ(a.m_nCursorPos, 17);
    EXPECT_EQ(a.m_nLinePos, 3);
    EXPECT_EQ(m_store.EnumValues(AutoSaveKey("Untitled1")), std::vector<std::string>{"tmpPath"});
    EXPECT_EQ(AutoSaveKeyNames(m_store), (std::vector<std::string>{"/home/u/a.txt", "Untitled1"}));

    ASSERT_TRUE(DeleteAutoSaveTmpPath(m_store, "/home/u/a.txt"));
    EXPECT_EQ(ReadAutoSaveEntry(m_store, "/home/u/a.txt").m_strTmpPath, "");
    ASSERT_TRUE(DeleteAutoSaveSection(m_store));
    EXPECT_TRUE(AutoSaveKeyNames(m_store).empty());
    EXPECT_TRUE(DeleteAutoSaveSection(m_store)); // already gone is fine
}

TEST_F(SettingsTest, RecentFilesKeepOrderAndDropStaleEntries) {
    ASSERT_TRUE(SaveRecentFiles(m_store, {"/a", "/b", "/c", "/d"}));
    EXPECT_EQ(m_store.GetString("Recent File List", "File1", ""), "/a");
    EXPECT_EQ(LoadRecentFiles(m_store), (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
    ASSERT_TRUE(SaveRecentFiles(m_store, {"/z"}));
    EXPECT_EQ(LoadRecentFiles(m_store), std::vector<std::string>{"/z"});
    EXPECT_EQ(m_store.EnumValues("Recent File List"), std::vector<std::string>{"File1"});
}

TEST_F(SettingsTest, BarSizesBelowTheMinimumAreIgnored) {
    EXPECT_EQ(BarSizeSection("OutputBar", 59424), "OutputBar-SCBar-59424");
    ASSERT_TRUE(SaveBarSizes(m_store, "OutputBar", 59424, {300, 5, 40, 400, 250, 120}));
    CBarSizes sizes{200, 100, 200, 100, 200, 100};
    LoadBarSizes(m_store, "OutputBar", 59424, 50, 20, sizes);
    // 5 < 20 and 40 < 50 keep the current values.
    EXPECT_EQ(sizes, (CBarSizes{300, 100, 200, 400, 250, 120}));
    CBarSizes other{1, 2, 3, 4, 5, 6};
    LoadBarSizes(m_store, "ViewAsBar", 59425, 0, 0, other);
    EXPECT_EQ(other, (CBarSizes{1, 2, 3, 4, 5, 6}));
}

TEST(PlacementTest, TenNumbersExactly) {
    CWindowPlacement wp{2, 3, -1, -1, -8, -8, 10, 20, 810, 620};
    EXPECT_EQ(FormatPlacement(wp), "2,3,-1,-1,-8,-8,10,20,810,620");
    EXPECT_EQ(ParsePlacement("2,3,-1,-1,-8,-8,10,20,810,620"), wp);
    EXPECT_EQ(ParsePlacement("0,4294967295,0,0,0,0,-2147483648,0,2147483647,0")->m_nShowCmd,
              4294967295u);
    for (const char* bad :
         {"", "1,2,3,4,5,6,7,8,9", "1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9,",
          " 1,2,3,4,5,6,7,8,9,10", "-1,1,0,0,0,0,0,0,0,0", "1,2,3,4,5,6,7,8,9,1x",
          "0,1,0,0,0,0,0,0,0,2147483648", "0;1;0;0;0;0;0;0;0;0"})
        EXPECT_FALSE(ParsePlacement(bad).has_value()) << bad;
}

} // namespace

// ---- the owner

class SettingsOwnerTest : public SettingsTest {
protected:
    CSettingsOwner m_owner;
    std::vector<ESetting> m_told;
    void SetUp() override {
        m_owner.Bind(&m_store);
        m_owner.AddListener([this](ESetting id) { m_told.push_back(id); });
    }
    std::vector<std::string> Stored() { return m_store.EnumValues(kSettingsSection); }
};

TEST_F(SettingsOwnerTest, ReadsEachValueOnceWithItsDefault) {
    m_store.WriteInt(kSettingsSection, "TabSize", 8);
    m_store.WriteString(kSettingsSection, "FontName", "Liberation Mono");
    m_owner.Load();
    EXPECT_EQ(m_owner.Get().m_nTabSize, 8);
    EXPECT_EQ(m_owner.Get().m_strFontName, "Liberation Mono");
    EXPECT_EQ(m_owner.Get().m_nAutoSaveMins, 1);
    // Read once: a later change of the store is not seen until the next start.
    m_store.WriteInt(kSettingsSection, "TabSize", 2);
    EXPECT_EQ(m_owner.Get().m_nTabSize, 8);
    EXPECT_TRUE(m_told.empty());
}

TEST_F(SettingsOwnerTest, ChangeWritesAndTellsOnlyTheChangedValues) {
    EXPECT_TRUE(m_owner.Change([](CSettings& s) {
        s.m_nTabSize = 3;
        s.m_clrBG = 0x123456;
        s.m_bViewWhite = true;
        s.m_strFontName = ""; // the value it had: neither written nor told
    }));
    EXPECT_EQ(m_told,
              (std::vector<ESetting>{ESetting::TabSize, ESetting::ViewWhite, ESetting::BGColor}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"BGColor", "TabSize", "ViewWhite"}));
    CSettings r;
    LoadSettings(m_store, r);
    EXPECT_EQ(r.m_nTabSize, 3);
    EXPECT_EQ(r.m_clrBG, 0x123456);
    EXPECT_TRUE(r.m_bViewWhite);
    m_told.clear();
    EXPECT_TRUE(m_owner.Change([](CSettings&) {}));
    EXPECT_TRUE(m_told.empty());
}

TEST_F(SettingsOwnerTest, ExitValuesWaitForTheExitAndRestoreIsWrittenAsABit) {
    m_owner.Change([](CSettings& s) {
        s.m_nFrameShowCmd = 0;
        s.m_nLastType = 5;
        s.m_nRestoreLastWnds = 6;
    });
    EXPECT_EQ(m_told, (std::vector<ESetting>{ESetting::LastType, ESetting::FrameShowCmd,
                                             ESetting::RestoreLastWnds}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"RestoreLastWnds"});
    EXPECT_EQ(m_store.GetInt(kSettingsSection, "RestoreLastWnds", -1), 0);
    EXPECT_EQ(m_owner.Get().m_nFrameShowCmd, 0);
    ASSERT_TRUE(m_owner.SaveOnExit());
    EXPECT_EQ(m_store.GetInt(kSettingsSection, "FrameShowCmd", -1), 0);
    EXPECT_EQ(m_store.GetInt(kSettingsSection, "LastType", -1), 5);
    EXPECT_EQ(m_store.GetInt(kSettingsSection, "ViewWhite", -1), 0);
}

TEST_F(SettingsOwnerTest, GroupChangeWritesTheWholeGroup) {
    m_owner.ChangeGroup(ESettingsGroup::Print, [](CSettings& s) { s.m_strPrintHeader = "$P"; });
    EXPECT_EQ(m_told, std::vector<ESetting>{ESetting::PrintHeader});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"PrintFooter", "PrintHeader", "PrintMargins"}));
    EXPECT_EQ(m_store.GetString(kSettingsSection, "PrintMargins", ""),
              "0.500000,0.500000,0.500000,0.500000");
}

TEST_F(SettingsOwnerTest, ListenersMayLeaveWhileTold) {
    int nSecond = 0;
    int nId = 0;
    nId = m_owner.AddListener([&](ESetting) { m_owner.RemoveListener(nId); });
    m_owner.AddListener([&](ESetting) { ++nSecond; });
    m_owner.Change([](CSettings& s) {
        s.m_nTabSize = 7;
        s.m_bVirtualSP = true;
    });
    EXPECT_EQ(nSecond, 2);
    EXPECT_EQ(m_told.size(), 2u);
}

TEST(SettingNameTest, NamesAreTheStoredOnes) {
    EXPECT_STREQ(SettingName(ESetting::HexBytesPerCol), "nHexBytesPerCol");
    EXPECT_STREQ(SettingName(ESetting::HexShowPos), "bHexShowPos");
    EXPECT_STREQ(SettingName(ESetting::WSColor), "WSColor");
}
