// Deciding by its first bytes how a file is opened.
#pragma once

#include <cstddef>
#include <string>

enum EFileClass {
    FILECLASS_UNREADABLE = -1,
    FILECLASS_TEXT = 0, // empty, no LF, or the first LF follows a CR (or starts the file)
    FILECLASS_BINARY = 1,
    FILECLASS_TEXT_LF = 2,    // the first line ends with a lone LF
    FILECLASS_DIFFERENCE = 3, // "zvd2"
    FILECLASS_UTF16 = 4,      // 0xFF 0xFE and some zero byte
    FILECLASS_SYNTAX = 5,     // "syn2"
};

// Bytes read for the decision.
constexpr std::size_t kClassifyBytes = 1000;

int ClassifyBytes(const unsigned char* pBytes, std::size_t n);
int ClassifyFile(const std::string& path);
// Text classes have bit 0 clear.
inline bool IsTextClass(int nClass) {
    return nClass >= 0 && (nClass & 1) == 0;
}
