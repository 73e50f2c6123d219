/*
 * Holds the message texts of the difference tool as constants, with one helper that puts a path
 * into those that have a place for it. Texts without "%s" can be shown as they are.
 */
#pragma once

#include <string>

// The texts the difference tool shows; "%s" stands for a path.
namespace ZvdMsg {
inline constexpr const char* kNotCalled = "This program must be called from Zandrel!";
inline constexpr const char* kNotValid = "%s is not a valid difference file";
inline constexpr const char* kCorrupt = "%s is corrupt";
inline constexpr const char* kCannotRead = "Cannot open %s for read";
inline constexpr const char* kCannotOpen = "Cannot open %s";
inline constexpr const char* kCannotWrite = "Cannot open %s for write";
inline constexpr const char* kCannotLoad = "Cannot load %s into memory";
inline constexpr const char* kWrongBase = "The base of this difference file was not %s";
inline constexpr const char* kReadError = "Error occured during file reading.";
inline constexpr const char* kNoMemory = "Not enough mem for processing";
inline constexpr const char* kUserAbort = "User abort!";
inline constexpr const char* kException = "An exception occured!\nFile not created.";
inline constexpr const char* kReady = "Ready.";
inline constexpr const char* kUpdated = "Update successfull!";

// Replaces the first "%s" by plain text substitution, not printf, so percent signs in the path
// stay as they are. Format(kCorrupt, "a.zvd") gives "a.zvd is corrupt"; a text with no "%s" comes
// back unchanged.
inline std::string Format(const char* pszText, const std::string& strPath) {
    std::string s = pszText;
    auto at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, strPath);
    return s;
}
} // namespace ZvdMsg
