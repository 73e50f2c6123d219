#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Fills an open file with its new content; false when a write fails.
using FileWriter = std::function<bool(std::FILE*)>;

// Creates or truncates path and writes it; ownerOnly makes a file it creates mode 0600.
bool WriteFileInPlace(const std::string& path, const FileWriter& write, bool ownerOnly = false);

// Flushes a folder's names (a file created, renamed or removed in it) to disk; best effort.
void SyncFolder(const std::string& dir);

// False for a file that exists and may not be written, or that has no write permission bit.
bool IsFileWritable(const std::string& path);

// Replaces the file without ever leaving it half-written: the content goes to a new file beside
// the file (a symbolic link is followed to its target), takes the file's permissions, is flushed
// to disk and renamed over it. A file of another owner or with more than one hard link is
// written in place through a journal (SaveJournal.h); a folder that takes no new file gets the
// file written in place. A file that IsFileWritable refuses is not touched: false.
bool SaveFileSafely(const std::string& path, const FileWriter& write);

enum class EInterruptedSave {
    None,      // no journal of ours beside the file
    Completed, // the save was finished from the journal
    Discarded, // an incomplete journal, or one of another file, was removed; the file is untouched
    Failed,    // a complete journal could not be written into the file; both are kept
};
// Before a file is read: finishes a journalled save into it that a crash interrupted.
EInterruptedSave FinishInterruptedSave(const std::string& path);
// Where the journal of a save into path lies.
std::string InterruptedSaveJournal(const std::string& path);
