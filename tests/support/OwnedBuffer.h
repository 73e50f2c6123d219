// Copies for the cores that take a malloc'd array and free it themselves.
#pragma once

#include <cstdint>
#include <string_view>

// The bytes with a NUL after them, as the text buffer takes them.
char* MallocText(std::string_view text);

// The bytes, at least one byte allocated, as the binary document takes them.
uint8_t* MallocBytes(std::string_view bytes);
