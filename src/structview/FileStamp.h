// What tells a changed file from an unchanged one: its modification time to the nanosecond
// and its size (two saves within one second differ in one or the other).
#pragma once

#include <cstdint>
#include <string>

struct CFileStamp {
    bool m_bExists = false;
    int64_t m_nTimeNs = 0;
    int64_t m_nSize = 0;

    bool operator==(const CFileStamp&) const = default;
};

CFileStamp FileStampOf(const std::string& path);
