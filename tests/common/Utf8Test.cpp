#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DetectionTakesUtf8OnlyForWellFormedMultiByteTextOrTheBom) {
    struct Case {
        std::string text;
        ETextEncoding expected;
    };
    const std::string longAscii(1000, 'a');
    const Case cases[] = {
        {"", ETextEncoding::Windows1252},
        {"plain ascii\nint main() {}\n", ETextEncoding::Windows1252},
        {"caf\xC3\xA9\n", ETextEncoding::Utf8},             // é
        {longAscii + "\xE6\x97\xA5", ETextEncoding::Utf8},  // 日 after the 8-byte steps
        {"caf\xE9\n", ETextEncoding::Windows1252},          // é in Windows-1252
        {"\xC3\xA9 then \xE9", ETextEncoding::Windows1252}, // valid, then a stray byte
        {longAscii + "\xC3", ETextEncoding::Windows1252},   // cut at the end
        {"\xC0\xAF", ETextEncoding::Windows1252},           // overlong '/'
        {"\xED\xA0\x80", ETextEncoding::Windows1252},       // a surrogate
        {"\xF4\x90\x80\x80", ETextEncoding::Windows1252},   // past U+10FFFF
        {"\xEF\xBB\xBFplain", ETextEncoding::Utf8},         // BOM, ASCII after it
        {"\xEF\xBB\xBF\xE9", ETextEncoding::Utf8},          // BOM decides even so
        {"\xF0\x9F\x98\x80", ETextEncoding::Utf8},          // four bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectTextEncoding(c.text.data(), c.text.size()), c.expected)
            << "text of " << c.text.size() << " bytes ending in "
            << static_cast<int>(static_cast<unsigned char>(c.text.empty() ? 0 : c.text.back()));
}

TEST(Utf8, EncodeAndDecodeRoundTripAtTheLengthBoundaries) {
    const uint32_t points[] = {0x24,   0x7F,   0x80,    0xE9,    0x7FF,   0x800,
                               0x20AC, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (uint32_t cp : points) {
        char buf[4];
        const int n = Utf8::Encode(cp, buf);
        ASSERT_GT(n, 0) << std::hex << cp;
        EXPECT_EQ(Utf8::SequenceLength(buf, buf + n), n) << std::hex << cp;
        EXPECT_EQ(Utf8::Decode(buf, n), cp);
    }
    char buf[4];
    EXPECT_EQ(Utf8::Encode(0xD800, buf), 0);
    EXPECT_EQ(Utf8::Encode(0x110000, buf), 0);
}

// Stepping back and forth over a line of mixed characters lands on every character start and
// crosses an invalid byte one byte at a time.
TEST(Utf8, StepsCoverWholeSequencesAndSingleInvalidBytes) {
    const std::string line = "a\xC3\xA9\xE6\x97\xA5\xFF\x80z\xF0\x9F\x98\x80";
    const int starts[] = {0, 1, 3, 6, 7, 8, 9, 13};
    const int end = static_cast<int>(line.size());
    int pos = 0;
    for (size_t i = 1; i < std::size(starts); ++i) {
        pos = Utf8::NextEnd(line.data(), pos, end);
        EXPECT_EQ(pos, starts[i]) << "forward step " << i;
    }
    for (size_t i = std::size(starts) - 1; i > 0; --i) {
        pos = Utf8::PrevStart(line.data(), 0, pos);
        EXPECT_EQ(pos, starts[i - 1]) << "back step " << i;
    }
    // Never before the line start, even inside a sequence.
    EXPECT_EQ(Utf8::PrevStart(line.data(), 2, 3), 2);
    EXPECT_EQ(Utf8::PrevStart(line.data(), 0, 0), 0);
}

// A position inside a well-formed sequence belongs to its start; every other one stays.
TEST(Utf8, CharStartOfPositionsInsideSequences) {
    const std::string line = "a\xC3\xA9\xE6\x97\xA5\xFF\x80\xF0\x9F\x98\x80\xE6\x97";
    // a é(1-2) 日(3-5) FF 80 😀(8-11) and a cut 日 (12-13)
    const int expected[] = {0, 1, 1, 3, 3, 3, 6, 7, 8, 8, 8, 8, 12, 13, 14};
    const int end = static_cast<int>(line.size());
    for (int pos = 0; pos <= end; ++pos)
        EXPECT_EQ(Utf8::CharStart(line.data(), pos, end), expected[pos]) << "at " << pos;
}

// CharAt gives what a view shows; IsWide the characters two cells wide.
TEST(Utf8, CharAtAndWideCharacters) {
    const std::string t = "\xc3\xa9\xff\xe6\x97\xa5\xc3";
    const int end = static_cast<int>(t.size());
    struct Case {
        int pos, len;
        uint32_t cp;
    };
    const Case cases[] = {{0, 2, 0xE9}, {2, 1, 0xFFFD}, {3, 3, 0x65E5}, {6, 1, 0xFFFD}};
    for (const Case& c : cases) {
        uint32_t cp = 0;
        EXPECT_EQ(Utf8::CharAt(t.data(), c.pos, end, cp), c.len) << c.pos;
        EXPECT_EQ(cp, c.cp) << c.pos;
    }
    for (uint32_t cp : {0x65E5u, 0x3042u, 0xAC00u, 0xFF21u, 0x1F600u, 0x20000u, 0x1100u})
        EXPECT_TRUE(Utf8::IsWide(cp)) << std::hex << cp;
    for (uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x10FFu, 0x303Fu, 0xFF61u, 0xFEFFu})
        EXPECT_FALSE(Utf8::IsWide(cp)) << std::hex << cp;
}

} // namespace
