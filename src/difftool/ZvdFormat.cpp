/*
 * Converts the records of a difference file between memory and bytes, and derives file names from
 * paths. ZvdPut32 and ZvdGet32 fix the byte order as low byte first, and pieces and header sums
 * are built on them. CZvdHeader::Bytes and Parse must keep the same offsets: magic at 0, sums at 4
 * and 8, names at 12 and 44.
 */
#include "difftool/ZvdFormat.h"

#include <algorithm>
#include <cstring>

void ZvdPut32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint32_t ZvdGet32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void ZvdPutPiece(uint8_t* p, const CZvdPiece& piece) {
    // A piece takes 12 bytes; the casts to unsigned keep the bits, so ZvdGetPiece gets negative
    // values back too.
    ZvdPut32(p, uint32_t(piece.oldOffset));
    ZvdPut32(p + 4, uint32_t(piece.newOffset));
    ZvdPut32(p + 8, uint32_t(piece.length));
}

CZvdPiece ZvdGetPiece(const uint8_t* p) {
    return {int32_t(ZvdGet32(p)), int32_t(ZvdGet32(p + 4)), int32_t(ZvdGet32(p + 8))};
}

std::array<uint8_t, kZvdNameField> ZvdNameField(const std::string& strName) {
    std::array<uint8_t, kZvdNameField> field{};
    // At most kZvdNameField - 1 bytes are copied into the zeroed field, so a longer name is cut
    // and a zero byte still ends it.
    std::memcpy(field.data(), strName.data(), std::min(strName.size(), kZvdNameField - 1));
    return field;
}

std::array<uint8_t, kZvdHeaderSize> CZvdHeader::Bytes() const {
    std::array<uint8_t, kZvdHeaderSize> h{};
    std::memcpy(h.data(), kZvdMagic, 4);
    ZvdPut32(&h[4], crcOld);
    ZvdPut32(&h[8], crcNew);
    auto a = ZvdNameField(nameOld), b = ZvdNameField(nameNew);
    std::copy(a.begin(), a.end(), h.begin() + 12);
    std::copy(b.begin(), b.end(), h.begin() + 44);
    return h;
}

namespace {
// A stored name ends at its zero byte; a field without one is taken whole.
std::string NameFrom(const uint8_t* p) {
    const auto* end = std::find(p, p + kZvdNameField, 0);
    return std::string(reinterpret_cast<const char*>(p), size_t(end - p));
}
} // namespace

bool CZvdHeader::Parse(const uint8_t* p, size_t n) {
    // Tested before any assignment, so a refused header leaves the fields as they were.
    if (n < kZvdHeaderSize || std::memcmp(p, kZvdMagic, 4) != 0)
        return false;
    crcOld = ZvdGet32(p + 4);
    crcNew = ZvdGet32(p + 8);
    nameOld = NameFrom(p + 12);
    nameNew = NameFrom(p + 44);
    return true;
}

std::string ZvdBaseName(const std::string& strPath) {
    auto slash = strPath.find_last_of('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

std::string ZvdDiffPath(const std::string& strPath) {
    static const char kExt[] = ".zvd";
    if (strPath.size() >= 4) {
        bool bSame = true;
        for (size_t i = 0; i < 4; ++i) {
            char c = strPath[strPath.size() - 4 + i];
            // Folds ASCII capitals only: "A.ZVD" is returned as it stands, while "a.txt" becomes
            // "a.txt.zvd".
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            bSame = bSame && c == kExt[i];
        }
        if (bSame)
            return strPath;
    }
    return strPath + kExt;
}
