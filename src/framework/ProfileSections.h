// The rules of the profile sections other than "Settings": user tools, histories, the
// directory list, help files, per-document autosave keys, recent files and bar sizes.
#pragma once

#include "framework/ProfileStore.h"

#include <string>
#include <string_view>
#include <vector>

// ---- "Tools": rewritten as a whole
constexpr int kMaxUserTools = 10;

struct CToolRecord {
    std::string m_strMenu, m_strCommand, m_strArgs, m_strIDir;
    int m_nMode = 0; // bit 0: capture output; bit 1: prompt for arguments
    bool operator==(const CToolRecord&) const = default;
};

// "Count" is clamped into 0..10.
std::vector<CToolRecord> LoadToolRecords(CProfileStore& store);
// Deletes the section, writes "Count" and the values of the first 10 tools in one write.
bool SaveToolRecords(CProfileStore& store, const std::vector<CToolRecord>& tools);

// ---- History lists: "<prefix>Count" and "<prefix>0".. in a section, newest first
constexpr int kMaxHistory = 10;

std::vector<std::string> LoadHistory(CProfileStore& store, std::string_view strSection,
                                     std::string_view strPrefix);
bool SaveHistory(CProfileStore& store, std::string_view strSection, std::string_view strPrefix,
                 const std::vector<std::string>& entries);
// Puts strText at the front: an existing equal entry moves, else the oldest beyond 10 goes.
// An empty text changes nothing and gives false.
bool AddToHistory(std::vector<std::string>& entries, std::string_view strText);

// ---- "DirList"
struct CDirListSettings {
    bool m_bDetails = false;
    std::string m_strFilter = "*.*";
    bool m_bAsc = true;
    int m_nSort = 0;
    bool operator==(const CDirListSettings&) const = default;
};
CDirListSettings LoadDirListSettings(CProfileStore& store);
bool SaveDirListSettings(CProfileStore& store, const CDirListSettings& dl);

// ---- "Help": one lookup per syntax name (a file, a web address with %s, or "man:"); the
// default is the manual, "Zandrel.html" in the program folder
std::string GetSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax,
                              std::string_view strAppDir);
bool SetSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax, std::string_view strPath);
// The syntax takes the default again.
bool ClearSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax);

// ---- "AutoSave": one subkey per open document
constexpr const char* kAutoSaveSection = "AutoSave";

// The path with a slash for each backslash; without a path, the title without its "*".
std::string AutoSaveKeyName(std::string_view strPath, std::string_view strTitle);
std::string AutoSaveKey(std::string_view strKeyName); // "AutoSave\<name>"
bool IsUntitledKeyName(std::string_view strKeyName);

struct CAutoSaveEntry {
    std::string m_strTmpPath;
    std::string m_strWndPos;
    int m_nCursorPos = 0;
    int m_nLinePos = 0;
};
CAutoSaveEntry ReadAutoSaveEntry(CProfileStore& store, std::string_view strKeyName);
bool WriteAutoSaveTmpPath(CProfileStore& store, std::string_view strKeyName,
                          std::string_view strTmpPath);
bool DeleteAutoSaveTmpPath(CProfileStore& store, std::string_view strKeyName);
// Writes "WndPos", "CursorPos" and "LinePos"; a key name beginning "Untitled" writes nothing.
bool RememberWindowEntry(CProfileStore& store, std::string_view strKeyName,
                         std::string_view strWndPos, int nCursorPos, int nLinePos);
std::vector<std::string> AutoSaveKeyNames(CProfileStore& store);
bool DeleteAutoSaveSection(CProfileStore& store);

// ---- "Recent File List": "File1".."File<n>"
constexpr int kRecentFiles = 4;
std::vector<std::string> LoadRecentFiles(CProfileStore& store, int nSize = kRecentFiles);
bool SaveRecentFiles(CProfileStore& store, const std::vector<std::string>& files,
                     int nSize = kRecentFiles);

// ---- Sizes of a sizing bar, section "%s-SCBar-%d"
struct CBarSizes {
    int m_nHorzCX = 0, m_nHorzCY = 0;
    int m_nVertCX = 0, m_nVertCY = 0;
    int m_nFloatCX = 0, m_nFloatCY = 0;
    bool operator==(const CBarSizes&) const = default;
};
std::string BarSizeSection(std::string_view strBarName, int nCtrlId);
// A stored width (height) replaces the current one only when it is at least nMinCX (nMinCY).
void LoadBarSizes(CProfileStore& store, std::string_view strBarName, int nCtrlId, int nMinCX,
                  int nMinCY, CBarSizes& sizes);
bool SaveBarSizes(CProfileStore& store, std::string_view strBarName, int nCtrlId,
                  const CBarSizes& sizes);
