#include "text/TextFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextFileFolder : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        return m_tmp.Write(name, bytes);
    }
    static std::string Read(const fs::path& p) { return ReadFileBytes(p); }
    CTempDir m_tmp;
    const fs::path m_dir = m_tmp.Path();
};

} // namespace

TEST_F(TextFileFolder, ReadFoldsLineEndsAndSetsTheUnixFlag) {
    struct {
        std::string bytes, text;
        bool unix;
        int loneCR, nul;
    } cases[] = {
        {"a\nb\n", "a\nb\n", true, 0, 0},
        {"a\r\nb\r\n", "a\nb\n", false, 0, 0},
        {"a\rb\rc", "a\nb\nc", false, 2, 0},
        {"a\r\nb\rc\r", "a\nb\nc\n", false, 2, 0},
        {"keep\x1A lost\r\n", "keep", true, 0, 0},
        {"\x1A", "", true, 0, 0},
        {"", "", true, 0, 0},
        {std::string("n\0u\0l", 5), std::string("n\0u\0l", 5), true, 0, 2},
    };
    for (const auto& c : cases) {
        const std::string path = Write("in.txt", c.bytes);
        CTextFileContent content;
        ASSERT_EQ(ReadTextFile(path, content), ETextRead::Ok);
        EXPECT_EQ(std::string(content.pText, size_t(content.nLength)), c.text) << c.bytes;
        EXPECT_EQ(content.pText[content.nLength], 0);
        EXPECT_EQ(content.bUnix, c.unix) << c.bytes;
        EXPECT_EQ(content.nLoneCR, c.loneCR) << c.bytes;
        EXPECT_EQ(content.nNul, c.nul) << c.bytes;
    }
    CTextFileContent content;
    EXPECT_EQ(ReadTextFile((m_dir / "absent").string(), content), ETextRead::CannotOpen);
}

TEST_F(TextFileFolder, NulBytesAreReplacedWhenAsked) {
    const std::string path = Write("nul.txt", std::string("a\0b\0\0c", 6));
    CTextFileContent content;
    ASSERT_EQ(ReadTextFile(path, content), ETextRead::Ok);
    ASSERT_EQ(content.nNul, 3);
    content.ReplaceNul(' ');
    EXPECT_EQ(std::string(content.pText, size_t(content.nLength)), "a b  c");
    EXPECT_EQ(int(strlen(content.pText)), content.nLength); // NUL ends the text again
}

namespace {

struct Folded {
    std::string text;
    bool unix;
    int loneCR, nul;
};

// The line-end rules applied one byte at a time.
Folded FoldByteByByte(const std::string& in) {
    Folded f{"", true, 0, 0};
    const std::string img = in.substr(0, in.find('\x1A'));
    for (size_t i = 0; i < img.size(); ++i) {
        if (img[i] == '\r') {
            f.unix = false;
            if (i + 1 < img.size() && img[i + 1] == '\n')
                continue;
            f.text += '\n';
            ++f.loneCR;
            continue;
        }
        f.nul += img[i] == 0;
        f.text += img[i];
    }
    return f;
}

void ExpectFolded(const CTextFileContent& c, const Folded& f, const std::string& what) {
    // The first difference only: a whole diff of megabyte texts would not fit the report.
    const std::string got(c.pText, size_t(c.nLength));
    const auto diff = std::mismatch(got.begin(), got.end(), f.text.begin(), f.text.end());
    ASSERT_EQ(got.size(), f.text.size()) << what;
    ASSERT_TRUE(diff.first == got.end())
        << what << ": first difference at " << diff.first - got.begin();
    ASSERT_EQ(c.pText[c.nLength], 0) << what;
    ASSERT_EQ(c.bUnix, f.unix) << what;
    ASSERT_EQ(c.nLoneCR, f.loneCR) << what;
    ASSERT_EQ(c.nNul, f.nul) << what;
    if (c.lineLengths.empty())
        return; // folded in memory: the buffer counts the lines
    // Each line with its LF; the last one counts the terminating NUL.
    std::vector<int32_t> lines;
    size_t start = 0;
    for (size_t lf = got.find('\n'); lf != std::string::npos; lf = got.find('\n', start)) {
        lines.push_back(int32_t(lf + 1 - start));
        start = lf + 1;
    }
    lines.push_back(int32_t(got.size() - start) + 1);
    ASSERT_EQ(c.lineLengths, lines) << what;
}

} // namespace

TEST_F(TextFileFolder, FoldAgreesWithTheByteRulesOnRandomImages) {
    std::mt19937 gen(5);
    const std::string tokens[] = {"\r\n", "\r\n", "\r", "\n", std::string(1, 0), "\x1A"};
    for (int round = 0; round < 300; ++round) {
        // Plain runs shorter and longer than 16 bytes between line ends; the cut byte is rarer.
        const unsigned longest = 1 + gen() % 60;
        std::string img;
        for (int n = int(gen() % 40); n > 0; --n)
            img.append(gen() % longest, 'a').append(tokens[gen() % (round % 3 ? 5 : 6)]);
        const Folded expect = FoldByteByByte(img);
        std::vector<char> buf(img.begin(), img.end());
        buf.push_back(0);
        CTextFileContent info;
        info.nLength = FoldTextImage(buf.data(), int(img.size()), info);
        info.pText = static_cast<char*>(std::malloc(buf.size()));
        std::memcpy(info.pText, buf.data(), buf.size());
        ExpectFolded(info, expect, "image " + std::to_string(round));
        if (round % 10 == 0) {
            CTextFileContent read;
            ASSERT_EQ(ReadTextFile(Write("r.txt", img), read), ETextRead::Ok);
            ExpectFolded(read, expect, "file " + std::to_string(round));
        }
    }
}

TEST_F(TextFileFolder, LineEndsAcrossTheReadPiecesOfALargeFile) {
    // Large files are read and folded a megabyte at a time: a CR LF pair, a lone CR and the
    // cut byte each meet a piece boundary.
    constexpr size_t kPiece = size_t(1) << 20;
    std::string big;
    for (int i = 0; big.size() < 3 * kPiece + 100; ++i)
        big += i % 5 ? "a line of text, longer than sixteen bytes\r\n" : "lone\rcr\n";
    const struct {
        size_t at;
        std::string put;
    } cases[] = {
        {kPiece - 1, "\r\n"},
        {kPiece - 1, "\rx"},
        {2 * kPiece - 1, "\r\r"},
        {2 * kPiece, "\x1A"},
        {3 * kPiece - 1, std::string("\0\r", 2)},
    };
    for (const auto& c : cases) {
        std::string img = big;
        img.replace(c.at, c.put.size(), c.put);
        CTextFileContent read;
        ASSERT_EQ(ReadTextFile(Write("big.txt", img), read), ETextRead::Ok);
        ExpectFolded(read, FoldByteByByte(img), "at " + std::to_string(c.at));
    }
}

// The read folds 16 bytes at a time from pieces of a quarter megabyte, on a second thread for
// files of 8 MB and more: each line end, NUL and cut byte lands on every place in a block and
// beside a block and a piece end; the text and the line table agree with the byte rules.
TEST_F(TextFileFolder, ReadAtBlockAndPieceEdges) {
    const std::string tokens[] = {"\r\n", "\r",     "\n",
                                  "\r\r", "\r\r\n", std::string(1, 0),
                                  "\x1A", "\r\x1A", std::string("\r\0", 2),
                                  "\n\r"};
    for (const std::string& t : tokens) {
        // Short files: the token at every offset of the first blocks, files ending in it.
        for (size_t len : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
            for (size_t at = 0; at <= len; ++at) {
                std::string img(len, 'b');
                img.insert(at, t);
                CTextFileContent read;
                ASSERT_EQ(ReadTextFile(Write("e.txt", img), read), ETextRead::Ok);
                ExpectFolded(read, FoldByteByByte(img),
                             "len " + std::to_string(len) + " at " + std::to_string(at));
            }
        }
    }
    constexpr size_t kPiece = size_t(256) << 10;
    for (const size_t size : {3 * kPiece + 5, (size_t(9) << 20) + 7}) {
        std::string big;
        for (int i = 0; big.size() < size; ++i)
            big += i % 3 ? "a line, seventeen\r\n" : "short\n";
        big.resize(size);
        for (const std::string& t : tokens) {
            if (t.find('\x1A') != std::string::npos)
                continue; // one cut case below: the rest of the file would not be read
            std::string img = big;
            for (size_t piece = kPiece; piece + 40 < size; piece += kPiece)
                for (const size_t back : {1u, 2u, 16u, 17u})
                    img.replace(piece - back, t.size(), t);
            img.replace(size - t.size(), t.size(), t); // in the short last block
            CTextFileContent read;
            ASSERT_EQ(ReadTextFile(Write("big.txt", img), read), ETextRead::Ok);
            ExpectFolded(read, FoldByteByByte(img), std::to_string(size) + " " + t);
        }
        std::string img = big;
        img[2 * kPiece - 1] = '\x1A';
        CTextFileContent read;
        ASSERT_EQ(ReadTextFile(Write("big.txt", img), read), ETextRead::Ok);
        ExpectFolded(read, FoldByteByByte(img), std::to_string(size) + " cut");
    }
}

// The read notes whether any byte had its top bit wherever it lies (in the 16-byte steps, in
// the tails, beside CR and across the read pieces); the encoding follows from the bytes.
TEST_F(TextFileFolder, ReadNotesHighBytesForTheEncoding) {
    const std::string longLine(100, 'a');
    struct {
        std::string bytes;
        bool high;
        ETextEncoding e;
    } cases[] = {
        {"plain\r\nascii\n", false, ETextEncoding::Windows1252},
        {longLine + "\n" + longLine, false, ETextEncoding::Windows1252},
        {"caf\xc3\xa9", true, ETextEncoding::Utf8},                        // in the tail
        {longLine + "\xe6\x97\xa5" + longLine, true, ETextEncoding::Utf8}, // in a step
        {longLine + "\r\xc3\xa9\r\n" + longLine, true, ETextEncoding::Utf8},
        {std::string("x\0\xe9", 3), true, ETextEncoding::Windows1252},
        {longLine + "\xe9\r\n", true, ETextEncoding::Windows1252},
        {"\xef\xbb\xbf", true, ETextEncoding::Utf8},
        {"", false, ETextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        CTextFileContent content;
        ASSERT_EQ(ReadTextFile(Write("in.txt", c.bytes), content), ETextRead::Ok);
        EXPECT_EQ(content.bHighBytes, c.high) << c.bytes;
        EXPECT_EQ(content.Encoding(), c.e) << c.bytes;
    }
    // One multi-byte character right after the first piece of a large ASCII file.
    std::string big(3u << 20, 'a');
    big.replace((1u << 20) + 5, 2, "\xc3\xa9");
    CTextFileContent content;
    ASSERT_EQ(ReadTextFile(Write("big.txt", big), content), ETextRead::Ok);
    EXPECT_TRUE(content.bHighBytes);
    EXPECT_EQ(content.Encoding(), ETextEncoding::Utf8);
    big.replace((1u << 20) + 5, 2, "ab");
    ASSERT_EQ(ReadTextFile(Write("big.txt", big), content), ETextRead::Ok);
    EXPECT_FALSE(content.bHighBytes);
}

TEST_F(TextFileFolder, SaveWritesTheChosenLineEnds) {
    const std::string path = (m_dir / "out.txt").string();
    ASSERT_TRUE(SaveTextFile(path, "a\nb\n", 4, false));
    EXPECT_EQ(Read(path), "a\r\nb\r\n");
    ASSERT_TRUE(SaveTextFile(path, "a\nb\n", 4, true));
    EXPECT_EQ(Read(path), "a\nb\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// CR LF saving converts blocks of 512 KiB, sixteen bytes at a time: line ends right at, before
// and after a block's end, runs of them, a line longer than two blocks and a text without a
// final line end all come out whole.
TEST_F(TextFileFolder, SaveWithCrLfAcrossBlockEnds) {
    constexpr size_t kBlock = size_t(1) << 19;
    auto crlf = [](const std::string& t) {
        std::string out;
        for (char c : t)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    std::string manyLines;
    for (int i = 0; manyLines.size() < 3 * kBlock; ++i)
        manyLines += "line " + std::to_string(i) + (i % 7 ? "\n" : "\n\n");
    const std::vector<std::string> texts = {
        std::string(kBlock - 2, 'a') + "\nb",
        std::string(kBlock - 1, 'a') + "\nb\n",
        std::string(kBlock, 'a') + "\n\nb",
        std::string(kBlock + 1, 'a') + "\n",
        std::string(2 * kBlock + 5, 'x'),
        "\n" + std::string(kBlock - 1, 'y') + "\n",
        manyLines,
        "",
    };
    const std::string path = (m_dir / "crlf.txt").string();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        ASSERT_TRUE(SaveTextFile(path, t.data(), int(t.size()), false)) << i;
        EXPECT_TRUE(Read(path) == crlf(t)) << "text " << i;
    }
}

TEST_F(TextFileFolder, SaveKeepsPermissionsAndWritesThroughALink) {
    const std::string target = Write("real.txt", "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = m_dir / "link.txt";
    fs::create_symlink("real.txt", link);
    ASSERT_TRUE(SaveTextFile(link.string(), "new\n", 4, true));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextFileFolder, FailedSaveLeavesNothingBehind) {
    // The target is a folder: neither the rename nor a write in place can succeed.
    fs::create_directories(m_dir / "sub.txt");
    EXPECT_FALSE(SaveTextFile((m_dir / "sub.txt").string(), "x", 1, true));
    EXPECT_TRUE(fs::is_directory(m_dir / "sub.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(SaveTextFile((m_dir / "no" / "such" / "dir.txt").string(), "x", 1, true));
}

TEST_F(TextFileFolder, SaveWritesInPlaceWhenTheFolderTakesNoNewFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    const std::string path = Write("fixed.txt", "old");
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(SaveTextFile(path, "new", 3, true));
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(Read(path), "new");
}

TEST_F(TextFileFolder, InPlaceWriteForPrivateCopiesIsOwnerOnly) {
    const std::string path = (m_dir / "$Zncopy").string();
    ASSERT_TRUE(WriteTextInPlace(path, "secret\n", 7, false, true));
    EXPECT_EQ(Read(path), "secret\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TextFileFolder, SaveWritesInPlaceWhenNoTemporaryNameFits) {
    // A name this long leaves no room for the temporary file's longer name.
    const std::string path = Write(std::string(250, 'n'), "old");
    EXPECT_TRUE(SaveTextFile(path, "a\nb", 3, false));
    EXPECT_EQ(Read(path), "a\r\nb");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}
