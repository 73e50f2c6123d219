/*
 * Sorts a file into an open mode from its first kClassifyBytes bytes; ClassifyFile reads them and
 * ClassifyBytes tests signatures, then zero bytes, then the first line end, and the first match
 * wins.
 */
#include "shell/FileClass.h"

#include <cstdio>
#include <cstring>

int ClassifyBytes(const unsigned char* p, std::size_t n) {
    if (n >= 4 && std::memcmp(p, "zvd2", 4) == 0)
        return FILECLASS_DIFFERENCE;
    if (n >= 4 && std::memcmp(p, "syn2", 4) == 0)
        return FILECLASS_SYNTAX;
    if (std::memchr(p, 0, n))
        return n >= 2 && p[0] == 0xFF && p[1] == 0xFE ? FILECLASS_UTF16 : FILECLASS_BINARY;
    if (n == 0)
        return FILECLASS_TEXT;
    // Only the first LF counts: "a\nb\r\n" is FILECLASS_TEXT_LF, "a\r\nb\n" is FILECLASS_TEXT.
    const auto* pLF = static_cast<const unsigned char*>(std::memchr(p, '\n', n));
    if (!pLF || pLF == p || pLF[-1] == '\r')
        return FILECLASS_TEXT;
    return FILECLASS_TEXT_LF;
}

int ClassifyFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return FILECLASS_UNREADABLE;
    unsigned char buf[kClassifyBytes];
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    // A folder opens on Linux but reads nothing and fails.
    const bool bFailed = std::ferror(f) != 0;
    std::fclose(f);
    return bFailed ? FILECLASS_UNREADABLE : ClassifyBytes(buf, n);
}
