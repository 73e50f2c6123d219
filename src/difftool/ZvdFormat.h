#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Layout of a difference file: a 76-byte header, the literal block (L, then L bytes), the
// piece list (M, then M records of 12 bytes) and the CRC-32 of everything before it.
inline constexpr char kZvdMagic[4] = {'z', 'v', 'd', '2'};
inline constexpr size_t kZvdHeaderSize = 76;
inline constexpr size_t kZvdNameField = 32;
inline constexpr size_t kZvdMinFileSize = 80;
inline constexpr size_t kZvdPieceSize = 12;
inline constexpr size_t kZvdOverhead = 88; // header, L, M and the trailing CRC

struct CZvdPiece {
    int32_t oldOffset;
    int32_t newOffset;
    int32_t length;
    bool operator==(const CZvdPiece&) const = default;
};

struct CZvdHeader {
    uint32_t crcOld = 0;
    uint32_t crcNew = 0;
    std::string nameOld; // at most 31 bytes once stored
    std::string nameNew;

    std::array<uint8_t, kZvdHeaderSize> Bytes() const;
    // Reads the fields of a header that starts with the magic; false otherwise.
    bool Parse(const uint8_t* p, size_t n);
};

void ZvdPut32(uint8_t* p, uint32_t v);
uint32_t ZvdGet32(const uint8_t* p);
void ZvdPutPiece(uint8_t* p, const CZvdPiece& piece);
CZvdPiece ZvdGetPiece(const uint8_t* p);

// A name field: the first 31 bytes of the name and zeros up to 32.
std::array<uint8_t, kZvdNameField> ZvdNameField(const std::string& strName);

// The file name of a path, without its directory.
std::string ZvdBaseName(const std::string& strPath);

// The output path of the generator: ".zvd" appended unless it already ends so (any case).
std::string ZvdDiffPath(const std::string& strPath);
