#include "framework/Unescape.h"

#include <gtest/gtest.h>

TEST(Unescape, OnePassFromLeftToRight) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\\\n", "\\n"},    // a backslash and n, as a C string holds them
        {"\\\\\\n", "\\\n"}, // backslash, then a line feed
        {"a\\tb\\nc", "a\tb\nc"},
        {"\\\\", "\\"},
        {"\\x\\d", "\\x\\d"}, // other backslashes stay
        {"end\\", "end\\"},
        {"\\\\\\\\", "\\\\"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unescape(c.in), c.out) << c.in;
}
