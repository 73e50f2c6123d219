/*
 * Checks that a store of output lines returns file, line number and text by index, with messages
 * and hits kept in the order they were added. One test looks closely at three lines, the other at
 * 200001.
 */
#include "tools/OutputStore.h"

#include <gtest/gtest.h>

TEST(OutputStore, HitsAndMessagesAsShown) {
    COutputStore store;
    store.AddMessage("Searching for \"int\"...");
    store.Add("/src/a.c", 12, "\tint\tx;");
    store.Add("/src/a.c", 13, "");
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.DisplayText(0), "Searching for \"int\"...");
    // Each tab is shown as four spaces, while Line(1) below still holds the raw tabs.
    EXPECT_EQ(store.DisplayText(1), "/src/a.c(12):    int    x;");
    EXPECT_EQ(store.DisplayText(2), "/src/a.c(13):");
    const COutputLine line = store.Line(1);
    EXPECT_EQ(line.nLine, 12);
    EXPECT_EQ(line.strFile, "/src/a.c");
    EXPECT_EQ(line.strText, "\tint\tx;");
    EXPECT_EQ(store.LineNumber(0), -1);
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
}

// Texts fill many blocks and one text is larger than a block; each stays as it was added.
TEST(OutputStore, ManyLinesKeepTheirTexts) {
    COutputStore store;
    const std::string huge(3 << 20, 'h');
    for (int i = 0; i < 200000; ++i) {
        store.Add("/f" + std::to_string(i / 1000), i + 1, "text " + std::to_string(i));
        if (i == 100000)
            store.Add("/huge", 1, huge);
    }
    ASSERT_EQ(store.Count(), 200001u);
    EXPECT_EQ(store.Text(0), "text 0");
    // The huge text follows i = 100000, so later lines sit one index past their i: index 100002
    // holds i = 100001.
    EXPECT_EQ(store.Text(100001), huge);
    EXPECT_EQ(store.File(100001), "/huge");
    EXPECT_EQ(store.Text(100002), "text 100001");
    EXPECT_EQ(store.File(100002), "/f100");
    EXPECT_EQ(store.Text(200000), "text 199999");
    EXPECT_EQ(store.LineNumber(200000), 200000);
}
