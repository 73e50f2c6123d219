// The files of one directory as the directory list shows them: read, sorted, formatted, and
// the file operations of the list (delete, rename without replacing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum EDirSort { DIRSORT_NAME = 0, DIRSORT_EXT = 1, DIRSORT_TIME = 2, DIRSORT_SIZE = 3 };

struct CDirEntry {
    std::string strTitle; // the name up to its last ".", in the file's own letter case
    std::string strExt;   // after the last "." (may be empty), own case
    std::int64_t nSize = 0;
    std::int64_t tModified = 0; // seconds since the epoch
    std::string strKeyTitle;    // title and extension in lower case, for sorting
    std::string strKeyExt;

    // Title, "." and the extension when there is one.
    std::string Name() const;
};

// Splits a name at its last "." (none: an empty extension).
CDirEntry MakeDirEntry(std::string_view name, std::int64_t nSize, std::int64_t tModified);

// The regular files of dir (links followed) whose names match filter ("*.*" takes all; else a
// shell pattern, letter case ignored), in byte order of their names. Empty when dir cannot
// be read.
std::vector<CDirEntry> ReadDirEntries(const std::string& dir, const std::string& filter);

// Where a new entry goes: ascending, before the first entry whose key is greater than or equal
// to its own; descending, before the first whose key is less than or equal. Keys compare the
// lower-case title and extension byte by byte.
std::size_t InsertPosition(const std::vector<CDirEntry>& entries, const CDirEntry& entry, int nSort,
                           bool bAsc);
// The entries in the order that inserting them one by one gives.
void SortDirEntries(std::vector<CDirEntry>& entries, int nSort, bool bAsc);

// "%d" up to 1024 bytes, else whole kilobytes as "%dKB".
std::string DirSizeText(std::int64_t nSize);
// Local time as "MM/DD/YY HH:MM".
std::string DirTimeText(std::int64_t tModified);

// dir, "/", name.
std::string DirEntryPath(const std::string& dir, std::string_view name);
// A name a file can be renamed to in place: not empty, no "/", not "." or "..".
bool IsPlainFileName(std::string_view name);
// Renames without ever replacing another file; false (errno set) when it did not rename.
bool RenameNoReplace(const std::string& oldPath, const std::string& newPath);
