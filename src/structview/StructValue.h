// Values of the basic types as text and back: the View As bar shows and edits them, and the
// binary Insert dialog converts its "filled with" text with ParseValue too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of basic type nType at nPos of data[0, nSize): "?" when nPos + nSlot passes the
// end; empty for a structure (type 0). Only the type's own bytes are read, little-endian.
// char gives the byte itself, or "?" for a control byte, 127 or a byte of 128 and above.
// Integers are decimal, float4 "%f" and float8 "%.15lE", always with a '.' for the point.
std::string FormatValue(int nType, const uint8_t* pData, int64_t nSize, int64_t nPos,
                        int64_t nSlot);

// Converts text by type: char takes the first byte (0 for an empty text); the unsigned types
// read a decimal number ("%u"), int1, int2 and int4 decimal, 0x hexadecimal or 0 octal ("%i"),
// int8 decimal, float4 and float8 a floating-point number ("%f", "%lf"); leading white space
// and a sign are taken, and what follows the number is ignored. The result is nSlot bytes:
// the value little-endian, truncated to the type's size, then zeros. No value when the text
// holds none of the type (or nType is not a basic type, or nSlot is below the type's size).
std::optional<std::vector<uint8_t>> ParseValue(int nType, std::string_view text, int nSlot);
