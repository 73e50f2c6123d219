/*
 * Reads a file's modification time and size through error codes; if either call fails, the result
 * is an empty stamp with m_bExists false.
 */
#include "structview/FileStamp.h"

#include <chrono>
#include <filesystem>

CFileStamp FileStampOf(const std::string& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return {};
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return {};
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return {true, int64_t(ns), int64_t(size)};
}
