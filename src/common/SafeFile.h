#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Fills an open file with its new content; false when a write fails.
using FileWriter = std::function<bool(std::FILE*)>;

// Creates or truncates path and writes it; ownerOnly makes a file it creates mode 0600.
bool WriteFileInPlace(const std::string& path, const FileWriter& write, bool ownerOnly = false);

// False for a file that exists and may not be written, or that has no write permission bit.
bool IsFileWritable(const std::string& path);

// Replaces the file without ever leaving it half-written: the content goes to a new file beside
// the file (a symbolic link is followed to its target), takes the file's permissions, is flushed
// to disk and renamed over it. A folder that takes no new file gets the file written in place,
// and so does a file of another owner or with more than one hard link, after the new file is
// flushed. A file that IsFileWritable refuses is not touched: false.
bool SaveFileSafely(const std::string& path, const FileWriter& write);
