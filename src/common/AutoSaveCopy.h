// The rules of an autosave copy on disk, shared by the text and binary documents.
#pragma once

#include <string>
#include <vector>

// A copy that recovery reads in place of its file: a regular file with content, written after
// the file (a copy created at open and never written is empty). A missing file does not count
// against the copy.
bool IsRecoverableCopy(const std::string& copy, const std::string& original);

// The autosave copies in dir (names beginning with prefix, regular files of this user) that
// none of the named paths is; left behind by an editor that ended without deleting them.
std::vector<std::string> StrayCopies(const std::string& dir, const std::string& prefix,
                                     const std::vector<std::string>& named);
