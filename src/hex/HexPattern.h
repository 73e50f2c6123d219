// The byte-pattern notation of the binary find and replace: plain words mixed with typed
// numbers such as u2(0x1234) or s4(-1).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Converts a pattern item by item: "char(c)", u1/u2/u4/u8 with "(0x...)" or "(decimal)",
// s1/s2/s4/s8 with a C integer (decimal, 0x hexadecimal, 0 octal), little-endian; anything
// else is its characters up to the next white space. White space between items adds nothing,
// and no new item starts once 200 bytes are collected (a plain word is always taken whole).
std::vector<uint8_t> ParsePattern(std::string_view text);
