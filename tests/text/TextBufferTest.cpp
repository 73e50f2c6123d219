/*
 * Checks CTextBuffer's text and line table after inserts, overwrites, deletes and whole-text
 * assignment. Small cases have fixed answers, while the larger ones go through ExpectMatches,
 * which works out every line start from a plain string and compares it with the buffer. Random
 * edits are applied to the buffer and to a std::string side by side, so any drift between the two
 * shows. The generators have fixed seeds, so a failure repeats on the next run.
 */
#include "text/TextBuffer.h"
#include "OwnedBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks every line query against a plain count of the expected text.
void ExpectMatches(const CTextBuffer& b, const std::string& text) {
    ASSERT_EQ(b.Length(), int(text.size()));
    ASSERT_EQ(std::string(b.Text(), size_t(b.Length())), text);
    ASSERT_EQ(b.Text()[b.Length()], 0);
    std::vector<int> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(int(i) + 1);
    ASSERT_EQ(b.Lines(), int(starts.size()));
    int sum = 0;
    for (int l = 0; l < b.Lines(); ++l) {
        ASSERT_EQ(b.LineStart(l), starts[size_t(l)]) << l;
        sum += b.LineLen(l);
    }
    // Each line counts its LF, and the last line counts the terminating NUL instead. "ab\ncd"
    // gives 3 + 3 = 6, one more than its length of 5.
    ASSERT_EQ(sum, b.Length() + 1);
    for (int pos = 0; pos <= b.Length(); ++pos) {
        // The line is the last one that starts at or before pos. With starts {0, 3}, position 2
        // gives 1 - 1 = 0 and position 3 gives 2 - 1 = 1. The loop includes pos == Length(), the
        // place after the last character.
        int line = int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        ASSERT_EQ(b.LineOfPos(pos), line) << pos;
    }
    EXPECT_GT(b.Alloc(), b.Length());
    EXPECT_GE(b.LinePeak(), b.Lines());
}

} // namespace

TEST(TextBuffer, NewBufferAndTheSmallExample) {
    CTextBuffer b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Lines(), 1);
    EXPECT_EQ(b.LineLen(0), 1);
    EXPECT_EQ(b.LineStart(0), 0);
    // A line past the last one starts at the end of the text, here 0; in the example below
    // LineStart(2) gives 5 for the same reason. A negative line gives 0, but a negative position
    // gives line -1.
    EXPECT_EQ(b.LineStart(5), 0);
    EXPECT_EQ(b.LineOfPos(0), 0);
    EXPECT_EQ(b.LineOfPos(-1), -1);
    EXPECT_EQ(b.Alloc(), 500);

    // False because the inserted text holds an LF.
    EXPECT_FALSE(b.Insert(0, "ab\ncd", 5));
    EXPECT_EQ(b.LineStart(1), 3);
    EXPECT_EQ(b.LineOfPos(2), 0);
    EXPECT_EQ(b.LineOfPos(5), 1);
    EXPECT_EQ(b.LineLen(0), 3);
    EXPECT_EQ(b.LineLen(1), 3);
    EXPECT_EQ(b.LineStart(-3), 0);
    EXPECT_EQ(b.LineStart(2), 5);
}

TEST(TextBuffer, ResultTellsWhetherLinesWereRecounted) {
    // Edits that neither add nor remove an LF return true, the others false. The final Delete(0,
    // 4) takes "q\ne\n" off the front and leaves the text checked at the end.
    CTextBuffer b;
    b.Insert(0, "one\ntwo\nthree", 13);
    EXPECT_TRUE(b.Insert(5, "xx", 2));
    EXPECT_FALSE(b.Insert(1, "\n", 1));
    EXPECT_TRUE(b.Overwrite(0, "Z", 1));
    EXPECT_FALSE(b.Overwrite(1, "q", 1)); // replaces a LF: two lines join
    EXPECT_FALSE(b.Overwrite(2, "\n", 1));
    EXPECT_TRUE(b.Delete(0, 1));
    EXPECT_FALSE(b.Delete(0, 4));
    ExpectMatches(b, "txxwo\nthree");
}

TEST(TextBuffer, RandomEditsKeepTheLineTableExact) {
    std::mt19937 gen(3);
    CTextBuffer b;
    std::string model;
    // Two of the six characters are LF, so about a third of the inserted text is line ends. The
    // sizeof - 1 below leaves out the literal's NUL.
    const char alphabet[] = "ab\n\n c";
    for (int i = 0; i < 3000; ++i) {
        // May equal the length, so inserts also happen at the very end. Delete there changes
        // nothing, which is why the model skips it.
        const int pos = int(gen() % (model.size() + 1));
        switch (gen() % 3) {
        case 0: {
            std::string ins;
            for (int k = int(gen() % 700); k >= 0; --k) // sometimes more than the growth step
                ins += alphabet[gen() % (sizeof alphabet - 1)];
            b.Insert(pos, ins.data(), int(ins.size()));
            model.insert(size_t(pos), ins);
            break;
        }
        case 1: {
            const int n = 1 + int(gen() % 30);
            b.Delete(pos, n); // clamps at the end
            if (pos < int(model.size()))
                model.erase(size_t(pos), size_t(n));
            break;
        }
        default:
            if (pos < int(model.size())) {
                char c = alphabet[gen() % (sizeof alphabet - 1)];
                b.Overwrite(pos, &c, 1);
                model[size_t(pos)] = c;
            }
        }
        // The full comparison visits every position and would be slow after each edit. The other
        // rounds check one position by counting the LFs before it, with pos cut to the model's
        // length because a delete may have shortened the text.
        if (i % 50 == 0)
            ExpectMatches(b, model);
        else
            ASSERT_EQ(
                b.LineOfPos(pos),
                int(std::count(model.begin(),
                               model.begin() + std::min<long>(pos, long(model.size())), '\n')));
    }
    ExpectMatches(b, model);
}

TEST(TextBuffer, AssignTakesTheArrayAndCountsLines) {
    CTextBuffer b;
    const std::string t = "x\n\nlast";
    b.Assign(MallocText(t), int(t.size()));
    // The buffer keeps the given array at its exact size, text plus NUL, so the insert below has
    // no spare room and must grow it.
    EXPECT_EQ(b.Alloc(), int(t.size()) + 1);
    ExpectMatches(b, t);
    b.Insert(b.Length(), "!", 1); // grows from an exact fit
    ExpectMatches(b, t + "!");
    b.Init();
    ExpectMatches(b, "");
}

// A table the read counted is taken as it is; one that does not add up to the text is not
// trusted and the text is counted instead.
TEST(TextBuffer, AssignTakesALineTableThatFitsTheText) {
    // The text has 11 characters, so a fitting table adds up to 12: 3 + 1 + 3 + 5. The second
    // table adds up to 11 and must be dropped in favour of a fresh count.
    const std::string t = "ab\n\ncd\nlast";
    const struct {
        std::vector<int32_t> table;
        const char* what;
    } cases[] = {
        {{3, 1, 3, 5}, "fits"},
        {{3, 1, 3, 4}, "one short"},
        {{}, "none"},
    };
    for (const auto& c : cases) {
        CTextBuffer b;
        std::vector<int32_t> table = c.table;
        b.Assign(MallocText(t), int(t.size()), std::move(table));
        ExpectMatches(b, t);
        EXPECT_EQ(b.Lines(), 4) << c.what;
    }
}

TEST(TextBuffer, AssignCountsEveryMixOfShortAndLongLines) {
    std::mt19937 gen(11);
    for (int round = 0; round < 200; ++round) {
        // From runs of empty lines to lines longer than the 64-byte scan steps.
        const unsigned density = round == 0 ? 1 : 1 + gen() % 200;
        // Round 0 has density 1, so all 5000 characters become LF and the buffer must count 5001
        // lines. Later rounds use up to 2999 characters, possibly none.
        std::string t(round == 0 ? 5000 : gen() % 3000, 'a');
        for (char& c : t)
            if (gen() % density == 0)
                c = '\n';
        CTextBuffer b;
        b.Assign(MallocText(t), int(t.size()));
        ExpectMatches(b, t);
    }
}
