#include "textview/TextFormat.h"
#include "textview/TextCompare.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using TextFormat::CSortOptions;

TEST(TextFormat, SortItems) {
    struct CRow {
        const char* text;
        const char* sep;
        bool asc, dups, caseSensitive;
        const char* out;
    };
    const CRow rows[] = {
        {"c,a,b", ",", true, false, true, "a,\nb,\nc,\n"},
        {"c,a,b", ",", false, false, true, "c,\nb,\na,\n"},
        {"c,a,", ",", true, false, true, "a,\nc,\n"},      // no empty last item
        {"b,,a", ",", true, false, true, ",\na,\nb,\n"},   // an empty item between
        {" c ,\ta\n", ",", true, false, true, "a,\nc,\n"}, // trimmed both ends
        {"zz,a,z", ",", true, false, true, "a,\nz,\nzz,\n"},
        {"x", ",", true, false, true, "x,\n"}, // the last item however short
        // Duplicates told apart by case: case-sensitive in byte order, otherwise equal.
        {"b,B,a", ",", true, false, true, "B,\na,\nb,\n"},
        {"b,B,a", ",", true, true, false, "a,\nb,\n"}, // the first of the equal ones kept
        {"B,b,a", ",", true, true, false, "a,\nB,\n"},
        {"b,B,a", ",", true, false, false, "a,\nB,\nb,\n"}, // equal: the later one first
        {"b,B,a", ",", false, false, false, "b,\nB,\na,\n"},
        {"a,a,a", ",", true, true, true, "a,\n"},
        // Windows-1252 byte order, and its case folding.
        {"\xe9,z", ",", true, false, true, "z,\n\xe9,\n"},
        {"\xc9,e", ",", true, false, false, "e,\n\xc9,\n"},
        {"\xc9,\xe9", ",", true, true, false, "\xc9,\n"},
        // Escapes in the separator; a separator with a line feed gets none added.
        {"y\nx\nw", "\\n", true, false, true, "w\nx\ny\n"},
        {"b\ta", "\\t", true, false, true, "a\t\nb\t\n"},
        {"b\\a", "\\\\", true, false, true, "a\\\nb\\\n"},
        {"b::a", "::", true, false, true, "a::\nb::\n"},
    };
    for (const CRow& r : rows) {
        CSortOptions o;
        o.strSeparator = r.sep;
        o.bAscending = r.asc;
        o.bRemoveDuplicates = r.dups;
        o.bCaseSensitive = r.caseSensitive;
        EXPECT_EQ(TextFormat::SortItems(r.text, o), r.out) << r.text << " / " << r.sep;
    }
}

// In UTF-8 only ASCII letters fold: the code page's folding of lead bytes (Ø C3 98 to E3 98)
// would sort two-byte characters among the three-byte ones.
TEST(TextFormat, SortItemsInUtf8FoldsAsciiOnly) {
    struct CRow {
        const char* text;
        bool dups;
        const char* out;
    };
    const CRow rows[] = {
        {"\xe3\x81\x82,\xc3\x98", false, "\xc3\x98,\n\xe3\x81\x82,\n"}, // Ø before あ
        {"\xc3\xa9,\xc3\x89,e", true, "e,\n\xc3\x89,\n\xc3\xa9,\n"},    // é and É differ
        {"b,B,\xc3\x98,a", true, "a,\nb,\n\xc3\x98,\n"},                // b and B do not
        {"\xe3\x81\x82x,\xe3\x81\x82X", true, "\xe3\x81\x82x,\n"},
    };
    for (const CRow& r : rows) {
        CSortOptions o;
        o.bRemoveDuplicates = r.dups;
        o.bCaseSensitive = false;
        EXPECT_EQ(TextFormat::SortItems(r.text, o, ETextEncoding::Utf8), r.out) << r.text;
    }
    // The same bytes as Windows-1252 keep the code page's folding.
    CSortOptions o;
    o.bCaseSensitive = false;
    EXPECT_EQ(TextFormat::SortItems("\xe3\x81\x82,\xc3\x98", o), "\xe3\x81\x82,\n\xc3\x98,\n");
}

TEST(TextFormat, FileTextForInsert) {
    struct CRow {
        std::string bytes;
        bool ok;
        const char* out;
    };
    const CRow rows[] = {
        {"", true, ""},
        {"one line", true, "one line\n"},
        {"a\nb\n", true, "a\nb\n"},
        {"a\r\nb\r\n", true, "a\nb\n"},
        {"a\rb", true, "a\nb\n"},
        {std::string("a\0b", 3), false, ""},
    };
    for (const CRow& r : rows) {
        std::string out;
        EXPECT_EQ(TextFormat::FileTextForInsert(r.bytes, out), r.ok) << r.bytes;
        if (r.ok) {
            EXPECT_EQ(out, r.out) << r.bytes;
        }
    }
}

namespace {

std::string Numbered(int n, int from = 0) {
    std::string t;
    for (int i = from; i < from + n; ++i)
        t += "line " + std::to_string(i) + "\n";
    return t;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

CCompareResult Compare(const std::string& a, const std::string& b, int startA = 0, int startB = 0) {
    return CompareTextLines(CCompareLines(a), startA, CCompareLines(b), startB);
}

} // namespace

TEST(TextCompare, MarksTheLinesWithoutCounterpart) {
    const std::string base = Numbered(40);
    const std::string inserted = Numbered(5) + "new\n" + Numbered(35, 5);
    const std::string changed = Numbered(5) + "changed\n" + Numbered(34, 6);
    const std::string block = Numbered(5) + Numbered(30, 100) + Numbered(35, 5);
    struct CRow {
        std::string a, b;
        int startA, startB;
        std::vector<int> marksA, marksB;
    };
    std::vector<int> blockB = Range(5, 25);
    for (int k = 25; k < 70; ++k)
        blockB.push_back(k);
    const CRow rows[] = {
        {base, base, 0, 0, {}, {}},
        {base, inserted, 0, 0, {}, {5}},
        {inserted, base, 0, 0, {5}, {}},
        {base, changed, 0, 0, {5}, {5}},
        // 30 extra lines: beyond the look-ahead, so A is marked to its end, 20 lines of B by
        // the re-synchronisation and the rest of B by the final step.
        {base, block, 0, 0, Range(5, 40), blockB},
        // A from line 10 against B from line 0.
        {Numbered(10, 100) + base, base, 10, 0, {}, {}},
        {"x\ny\nz", "x\ny\nz\n", 0, 0, {}, {}}, // the last line with and without its LF
        {"x\ny\nz", "x\ny\nw\n", 0, 0, {2}, {2}},
        {"", "a\n", 0, 0, {}, {0}},
    };
    for (const CRow& r : rows) {
        const CCompareResult res = Compare(r.a, r.b, r.startA, r.startB);
        EXPECT_EQ(res.m_marksA, r.marksA) << r.a.substr(0, 40) << " | " << r.b.substr(0, 40);
        EXPECT_EQ(res.m_marksB, r.marksB) << r.a.substr(0, 40) << " | " << r.b.substr(0, 40);
    }
}

namespace {

// The comparison as the plain loops: every remaining line of A against each candidate of B.
CCompareResult CompareByLoops(const CCompareLines& a, const CCompareLines& b) {
    auto line = [](const CCompareLines& t, int i) {
        return i < t.Count() ? t.Line(i) : std::string_view();
    };
    auto equal3 = [&](int i, int j) {
        for (int k = 0; k < 3; ++k)
            if (line(a, i + k) != line(b, j + k))
                return false;
        return true;
    };
    CCompareResult r;
    int i = 0, j = 0;
    while (i < a.Count() && j < b.Count()) {
        if (line(a, i) == line(b, j)) {
            ++i, ++j;
            continue;
        }
        const int limit = std::min(j + kCompareLookAhead, b.Count());
        int i2 = a.Count(), j2 = limit;
        bool found = false;
        for (int jj = j; jj < limit && !found; ++jj)
            for (int ii = i; ii < a.Count() && !found; ++ii)
                if (equal3(ii, jj)) {
                    i2 = ii, j2 = jj, found = true;
                }
        for (int k = i; k < i2; ++k)
            r.m_marksA.push_back(k);
        for (int k = j; k < j2; ++k)
            r.m_marksB.push_back(k);
        i = i2, j = j2;
    }
    for (int k = i; k < a.Count(); ++k)
        r.m_marksA.push_back(k);
    for (int k = j; k < b.Count(); ++k)
        r.m_marksB.push_back(k);
    return r;
}

} // namespace

// Random edits over texts of few distinct lines, where many candidates share a hash bucket.
TEST(TextCompare, GivesTheResultOfThePlainLoops) {
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 200; ++round) {
        std::string a, b;
        const int n = 20 + int(next() % 60);
        for (int k = 0; k < n; ++k) {
            const std::string l = std::to_string(next() % 6) + "\n";
            a += l;
            const unsigned op = next() % 10;
            if (op == 0)
                continue;
            b += op == 1 ? std::to_string(next() % 6) + "\n" : l;
            if (op == 2)
                b += std::to_string(next() % 6) + "\n";
        }
        const CCompareLines la(a), lb(b);
        const CCompareResult fast = CompareTextLines(la, 0, lb, 0), slow = CompareByLoops(la, lb);
        ASSERT_EQ(fast.m_marksA, slow.m_marksA) << a << "|" << b;
        ASSERT_EQ(fast.m_marksB, slow.m_marksB) << a << "|" << b;
    }
}

namespace {

// The sort as an ordered list built by insertion: each item goes before the first item not
// less than it, or is dropped when equal and duplicates are removed.
std::string SortByInsertion(const std::vector<std::string>& items, const CSortOptions& o) {
    auto fold = [&](const std::string& s) {
        return o.bCaseSensitive ? s : TextFormat::MakeLower(s);
    };
    std::vector<std::string> list;
    for (const std::string& item : items) {
        auto it = list.begin();
        while (it != list.end() && fold(*it).compare(fold(item)) < 0)
            ++it;
        if (it != list.end() && fold(*it) == fold(item) && o.bRemoveDuplicates)
            continue;
        list.insert(it, item);
    }
    if (!o.bAscending)
        std::reverse(list.begin(), list.end());
    std::string out;
    for (const std::string& item : list)
        out += item + ",\n";
    return out;
}

} // namespace

TEST(TextFormat, SortGivesTheOrderOfInsertion) {
    unsigned seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    const char alphabet[] = {'a', 'A', 'b', 'B', '\xe9', '\xc9', 'z'};
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> items;
        std::string text;
        const int n = 1 + int(next() % 30);
        for (int i = 0; i < n; ++i) {
            std::string item;
            for (unsigned k = 0, len = 1 + next() % 10; k < len; ++k)
                item += alphabet[next() % sizeof(alphabet)];
            items.push_back(item);
            text += (i ? "," : "") + item;
        }
        for (int flags = 0; flags < 8; ++flags) {
            CSortOptions o;
            o.bAscending = flags & 1;
            o.bRemoveDuplicates = flags & 2;
            o.bCaseSensitive = flags & 4;
            ASSERT_EQ(TextFormat::SortItems(text, o), SortByInsertion(items, o))
                << text << " flags " << flags;
        }
    }
}
