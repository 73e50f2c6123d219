/*
 * Reads one directory into records, puts them in order, and turns sizes, times and paths into
 * text. ReadDirEntries filters the names, checks each on disk and builds its record through
 * MakeDirEntry. SortDirEntries and InsertPosition share Compare, so a single insertion fits a list
 * sorted with the same settings. Nothing is kept between calls; a failed rename leaves its cause
 * in errno.
 */
#include "tools/DirEntries.h"

#include "tools/FileTypes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works on the lower-case keys, so "A.txt" and "a.txt" tie. By time or size only the title breaks
// a tie: "a.c" and "a.h" of equal size give 0. An unknown nSort sorts by name.
int Compare(const CDirEntry& a, const CDirEntry& b, int nSort) {
    auto sign = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    switch (nSort) {
    case DIRSORT_EXT:
        if (int n = a.strKeyExt.compare(b.strKeyExt))
            return sign(n);
        return sign(a.strKeyTitle.compare(b.strKeyTitle));
    case DIRSORT_TIME:
        if (a.tModified != b.tModified)
            return a.tModified < b.tModified ? -1 : 1;
        return sign(a.strKeyTitle.compare(b.strKeyTitle));
    case DIRSORT_SIZE:
        if (a.nSize != b.nSize)
            return a.nSize < b.nSize ? -1 : 1;
        return sign(a.strKeyTitle.compare(b.strKeyTitle));
    default:
        if (int n = a.strKeyTitle.compare(b.strKeyTitle))
            return sign(n);
        return sign(a.strKeyExt.compare(b.strKeyExt));
    }
}

// fnmatch would demand a dot for "*.*" and drop "Makefile", so that filter is answered before the
// call.
bool FilterMatches(const std::string& filter, const char* pszName) {
    if (filter.empty() || filter == "*.*" || filter == "*")
        return true;
    return fnmatch(filter.c_str(), pszName, FNM_CASEFOLD) == 0;
}

} // namespace

std::string CDirEntry::Name() const {
    return strExt.empty() ? strTitle : strTitle + "." + strExt;
}

CDirEntry MakeDirEntry(std::string_view name, std::int64_t nSize, std::int64_t tModified) {
    CDirEntry e;
    // "a.tar.gz" splits into "a.tar" and "gz"; ".profile" has an empty title and the extension
    // "profile". Without a dot, npos makes substr take the whole name.
    const size_t nDot = name.rfind('.');
    e.strTitle = std::string(name.substr(0, nDot));
    if (nDot != std::string_view::npos)
        e.strExt = std::string(name.substr(nDot + 1));
    e.strKeyTitle = AsciiLower(e.strTitle);
    e.strKeyExt = AsciiLower(e.strExt);
    e.nSize = nSize;
    e.tModified = tModified;
    return e;
}

std::vector<CDirEntry> ReadDirEntries(const std::string& dir, const std::string& filter) {
    std::vector<CDirEntry> entries;
    DIR* pDir = opendir(dir.c_str());
    if (!pDir)
        return entries;
    const int fd = dirfd(pDir);
    std::vector<std::string> names;
    // The type from readdir only weeds out sure directories early; links and unknown types pass
    // and are settled by fstatat below.
    while (const dirent* pEntry = readdir(pDir))
        if (FilterMatches(filter, pEntry->d_name) && pEntry->d_type != DT_DIR)
            names.emplace_back(pEntry->d_name);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat st {};
        // Names are resolved against the open directory, so the stream must stay open until this
        // loop ends. Flag 0 follows links: a link to a directory or to nothing is dropped here.
        if (fstatat(fd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        entries.push_back(MakeDirEntry(name, st.st_size, st.st_mtim.tv_sec));
    }
    closedir(pDir);
    return entries;
}

std::size_t InsertPosition(const std::vector<CDirEntry>& entries, const CDirEntry& entry, int nSort,
                           bool bAsc) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int n = Compare(entries[i], entry, nSort);
        if (bAsc ? n >= 0 : n <= 0)
            return i;
    }
    return entries.size();
}

// Inserting one by one puts a new entry before the ones it ties with, so ties end up in the
// reverse of their reading order: a stable sort of the reversed list gives the same.
void SortDirEntries(std::vector<CDirEntry>& entries, int nSort, bool bAsc) {
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [nSort, bAsc](const CDirEntry& a, const CDirEntry& b) {
                         // The comparison is strict in both directions, so ties count as equal and
                         // stable_sort keeps them in the reversed order.
                         const int n = Compare(a, b, nSort);
                         return bAsc ? n < 0 : n > 0;
                     });
}

std::string DirSizeText(std::int64_t nSize) {
    // 1024 gives "1024", 1025 gives "1KB" and 2047 still "1KB", as the division drops the
    // remainder.
    if (nSize <= 1024)
        return std::to_string(nSize);
    return std::to_string(nSize / 1024) + "KB";
}

std::string DirTimeText(std::int64_t tModified) {
    const std::time_t t = static_cast<std::time_t>(tModified);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return {};
    char sz[32];
    // tm_mon counts from 0 and tm_year from 1900: the year 2024 is held as 124 and printed as 24.
    std::snprintf(sz, sizeof sz, "%02d/%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year % 100, tm.tm_hour, tm.tm_min);
    return sz;
}

std::string DirEntryPath(const std::string& dir, std::string_view name) {
    if (!dir.empty() && dir.back() == '/')
        return dir + std::string(name);
    return dir + "/" + std::string(name);
}

bool IsPlainFileName(std::string_view name) {
    // A NUL is refused too, because c_str() would end the name there for the system calls.
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool RenameNoReplace(const std::string& oldPath, const std::string& newPath) {
    if (renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the flag or the call is not supported; others, such as EEXIST for a
    // taken name, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails where the name is taken,
    // and the old name goes only once the new one stands.
    if (link(oldPath.c_str(), newPath.c_str()) != 0)
        return false;
    // If the old name cannot be removed, the new link is taken back, and errno is restored because
    // that unlink may overwrite it.
    if (unlink(oldPath.c_str()) != 0) {
        const int nError = errno;
        unlink(newPath.c_str());
        errno = nError;
        return false;
    }
    return true;
}
