// The run of equal typed values that the binary Insert dialog puts at the caret.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The most bytes one Insert may add.
constexpr int64_t kMaxInsertRun = int64_t(1) << 30;

// nCount elements of basic type nType (1 char ... 11 float8) holding the value of text, each
// the type's size, little-endian. No value when the text holds no value of the type or the
// run would pass kMaxInsertRun; an empty run for a count of 0 or less.
std::optional<std::vector<uint8_t>> BuildInsertRun(int nType, std::string_view text,
                                                   int64_t nCount);
