/*
 * Judges autosave copies by what the file system reports: one function weighs a copy against its
 * original, the other scans a directory for copies absent from a given list.
 */
#include "common/AutoSaveCopy.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

bool IsRecoverableCopy(const std::string& copy, const std::string& original) {
    std::error_code ec;
    if (copy.empty() || !fs::is_regular_file(copy, ec) || fs::file_size(copy, ec) == 0 || ec)
        return false;
    const auto tCopy = fs::last_write_time(copy, ec);
    if (ec)
        return false;
    // When the original's time cannot be read, as for a missing file, the copy wins; equal times
    // do not count as newer.
    const auto tFile = fs::last_write_time(original, ec);
    return ec || tCopy > tFile;
}

std::vector<std::string> StrayCopies(const std::string& dir, const std::string& prefix,
                                     const std::vector<std::string>& named) {
    std::vector<std::string> stray;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // is_regular_file follows links, so a link to a regular file needs its own test.
        if (name.rfind(prefix, 0) != 0 || !e.is_regular_file(ec) || e.is_symlink(ec))
            continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        const std::string path = e.path().string();
        // equivalent catches the same file under another spelling of its path; if it fails it
        // yields false.
        const bool bNamed = std::any_of(named.begin(), named.end(), [&](const std::string& n) {
            std::error_code eq;
            return n == path || fs::equivalent(n, path, eq);
        });
        if (!bNamed)
            stray.push_back(path);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(stray.begin(), stray.end());
    return stray;
}
