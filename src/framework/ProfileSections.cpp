/*
 * Translates tool lists, histories, window positions and similar settings into named values of a
 * CProfileStore and back. Loaders ask the store for one value at a time and fall back to a default
 * when it is missing or of the other type. Savers with several values fill a key inside one Modify
 * call, so the values reach the file together or not at all; single values go through WriteString
 * and DeleteValue. Nothing is cached here: the store holds all the state.
 */
#include "framework/ProfileSections.h"

#include <algorithm>

namespace {

constexpr const char* kTools = "Tools";
constexpr const char* kDirList = "DirList";
constexpr const char* kHelp = "Help";
constexpr const char* kRecentFileList = "Recent File List";

std::string Numbered(std::string_view strPrefix, int n) {
    return std::string(strPrefix) + std::to_string(n);
}

// Adds the value or overwrites an equal name. A string_view does not convert to std::string by
// itself, so callers holding one must build the string first.
void SetValue(CProfileKey& key, std::string_view strName, CProfileValue value) {
    key.m_values[std::string(strName)] = std::move(value);
}

} // namespace

std::vector<CToolRecord> LoadToolRecords(CProfileStore& store) {
    // The clamp comes before the vector is sized, so a stored -3 gives no tools and a stored 5000
    // gives 10.
    int nCount = std::clamp(store.GetInt(kTools, "Count", 0), 0, kMaxUserTools);
    std::vector<CToolRecord> tools(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        CToolRecord& tool = tools[static_cast<size_t>(i)];
        tool.m_strMenu = store.GetString(kTools, Numbered("Menu", i), "");
        tool.m_strCommand = store.GetString(kTools, Numbered("Command", i), "");
        tool.m_strArgs = store.GetString(kTools, Numbered("Args", i), "");
        tool.m_strIDir = store.GetString(kTools, Numbered("IDir", i), "");
        tool.m_nMode = store.GetInt(kTools, Numbered("Mode", i), 0);
    }
    return tools;
}

bool SaveToolRecords(CProfileStore& store, const std::vector<CToolRecord>& tools) {
    return store.Modify([&](CProfileKey& root) {
        // Removing the section first drops values of a longer earlier list: after five tools,
        // saving two leaves no "Menu2" to "Menu4" behind.
        root.Remove(kTools);
        CProfileKey& key = root.Create(kTools);
        SetValue(key, "Count", static_cast<std::int32_t>(tools.size()));
        for (int i = 0; i < kMaxUserTools && i < static_cast<int>(tools.size()); ++i) {
            const CToolRecord& tool = tools[static_cast<size_t>(i)];
            SetValue(key, Numbered("Menu", i), tool.m_strMenu);
            SetValue(key, Numbered("Command", i), tool.m_strCommand);
            SetValue(key, Numbered("Args", i), tool.m_strArgs);
            SetValue(key, Numbered("IDir", i), tool.m_strIDir);
            // Mode 0 is left out because LoadToolRecords reads a missing "Mode" as 0.
            if (tool.m_nMode != 0)
                SetValue(key, Numbered("Mode", i), tool.m_nMode);
        }
        return true;
    });
}

std::vector<std::string> LoadHistory(CProfileStore& store, std::string_view strSection,
                                     std::string_view strPrefix) {
    std::vector<std::string> entries;
    if (!store.KeyExists(strSection))
        return entries;
    std::string strCount = std::string(strPrefix) + "Count";
    int nCount = std::clamp(store.GetInt(strSection, strCount, 0), 0, kMaxHistory);
    for (int i = 0; i < nCount; ++i) {
        std::string strEntry = store.GetString(strSection, Numbered(strPrefix, i), "");
        // Empty or missing entries are skipped, so the result can be shorter than the count: a
        // count of 3 with no entry 1 gives two strings, still in order.
        if (!strEntry.empty())
            entries.push_back(std::move(strEntry));
    }
    return entries;
}

bool SaveHistory(CProfileStore& store, std::string_view strSection, std::string_view strPrefix,
                 const std::vector<std::string>& entries) {
    if (strPrefix.empty())
        return false;
    return store.Modify([&](CProfileKey& root) {
        // The section is not removed first, so its other values, such as a history under another
        // prefix, survive. Shrinking from 5 entries to 3 leaves numbers 3 and 4 stored, but
        // LoadHistory stops at the count.
        CProfileKey& key = root.Create(strSection);
        int nCount = std::min(static_cast<int>(entries.size()), kMaxHistory);
        SetValue(key, std::string(strPrefix) + "Count", nCount);
        for (int i = 0; i < nCount; ++i)
            SetValue(key, Numbered(strPrefix, i), entries[static_cast<size_t>(i)]);
        return true;
    });
}

bool AddToHistory(std::vector<std::string>& entries, std::string_view strText) {
    if (strText.empty())
        return false;
    // The match is exact, case included. Erasing a duplicate frees its place; otherwise a full
    // list of 10 is cut to 9, so the insert below brings it back to 10.
    auto it = std::find(entries.begin(), entries.end(), strText);
    if (it != entries.end())
        entries.erase(it);
    else if (entries.size() >= static_cast<size_t>(kMaxHistory))
        entries.resize(kMaxHistory - 1);
    entries.insert(entries.begin(), std::string(strText));
    return true;
}

CDirListSettings LoadDirListSettings(CProfileStore& store) {
    CDirListSettings dl;
    // The defaults come from the freshly built struct, so changing an initializer in
    // CDirListSettings also changes what a missing value means. Flags are stored as integers, and
    // any nonzero one reads as true.
    dl.m_bDetails = store.GetInt(kDirList, "bDetails", dl.m_bDetails) != 0;
    dl.m_strFilter = store.GetString(kDirList, "sFilter", dl.m_strFilter);
    dl.m_bAsc = store.GetInt(kDirList, "bAsc", dl.m_bAsc) != 0;
    dl.m_nSort = store.GetInt(kDirList, "nSort", dl.m_nSort);
    return dl;
}

bool SaveDirListSettings(CProfileStore& store, const CDirListSettings& dl) {
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(kDirList);
        SetValue(key, "bDetails", dl.m_bDetails ? 1 : 0);
        SetValue(key, "sFilter", dl.m_strFilter);
        SetValue(key, "bAsc", dl.m_bAsc ? 1 : 0);
        SetValue(key, "nSort", dl.m_nSort);
        return true;
    });
}

std::string GetSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax,
                              std::string_view strAppDir) {
    // Asking for the optional keeps "not set" apart from "set to an empty string": a stored empty
    // string is returned as it is, without the default.
    std::optional<std::string> path = store.QueryString(kHelp, strSyntax);
    if (path)
        return *path;
    std::string strDefault(strAppDir);
    // Both "/opt/app" and "/opt/app/" give "/opt/app/Zandrel.html"; an empty folder gives the bare
    // file name, not one in the root folder.
    if (!strDefault.empty() && strDefault.back() != '/')
        strDefault += '/';
    return strDefault + "Zandrel.html";
}

bool SetSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax, std::string_view strPath) {
    return !strSyntax.empty() && store.WriteString(kHelp, strSyntax, strPath);
}

// Also false when the syntax had no entry, because DeleteValue reports a missing value as false.
bool ClearSyntaxHelpFile(CProfileStore& store, std::string_view strSyntax) {
    return !strSyntax.empty() && store.DeleteValue(kHelp, strSyntax);
}

std::string AutoSaveKeyName(std::string_view strPath, std::string_view strTitle) {
    if (strPath.empty()) {
        // Dropping the one trailing star gives "Untitled1*" and "Untitled1" the same key, whether
        // or not the title carries the mark.
        if (!strTitle.empty() && strTitle.back() == '*')
            strTitle.remove_suffix(1);
        return std::string(strTitle);
    }
    std::string strName(strPath);
    // AutoSaveKey puts a backslash between section and name, so the name itself must not contain
    // one.
    std::replace(strName.begin(), strName.end(), '\\', '/');
    return strName;
}

std::string AutoSaveKey(std::string_view strKeyName) {
    return std::string(kAutoSaveSection) + "\\" + std::string(strKeyName);
}

bool IsUntitledKeyName(std::string_view strKeyName) {
    return strKeyName.starts_with("Untitled");
}

// A document without an entry gives empty strings and zeros, the same as an entry holding those
// values.
CAutoSaveEntry ReadAutoSaveEntry(CProfileStore& store, std::string_view strKeyName) {
    std::string strKey = AutoSaveKey(strKeyName);
    CAutoSaveEntry entry;
    entry.m_strTmpPath = store.GetString(strKey, "tmpPath", "");
    entry.m_strWndPos = store.GetString(strKey, "WndPos", "");
    entry.m_nCursorPos = store.GetInt(strKey, "CursorPos", 0);
    entry.m_nLinePos = store.GetInt(strKey, "LinePos", 0);
    return entry;
}

bool WriteAutoSaveTmpPath(CProfileStore& store, std::string_view strKeyName,
                          std::string_view strTmpPath) {
    // Only "tmpPath" is set; a window position already stored under the same key stays.
    return !strKeyName.empty() && store.WriteString(AutoSaveKey(strKeyName), "tmpPath", strTmpPath);
}

bool DeleteAutoSaveTmpPath(CProfileStore& store, std::string_view strKeyName) {
    return store.DeleteValue(AutoSaveKey(strKeyName), "tmpPath");
}

bool RememberWindowEntry(CProfileStore& store, std::string_view strKeyName,
                         std::string_view strWndPos, int nCursorPos, int nLinePos) {
    // Refused before Modify, so neither the lock nor the file is touched.
    if (strKeyName.empty() || IsUntitledKeyName(strKeyName))
        return false;
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(AutoSaveKey(strKeyName));
        SetValue(key, "WndPos", std::string(strWndPos));
        SetValue(key, "CursorPos", nCursorPos);
        SetValue(key, "LinePos", nLinePos);
        return true;
    });
}

std::vector<std::string> AutoSaveKeyNames(CProfileStore& store) {
    return store.EnumKeys(kAutoSaveSection);
}

bool DeleteAutoSaveSection(CProfileStore& store) {
    // A section that is already absent counts as success, which DeleteKey alone need not report.
    return !store.KeyExists(kAutoSaveSection) || store.DeleteKey(kAutoSaveSection);
}

std::vector<std::string> LoadRecentFiles(CProfileStore& store, int nSize) {
    std::vector<std::string> files;
    // These names start at 1, unlike the tools and histories, which start at 0.
    for (int i = 1; i <= nSize; ++i) {
        std::string strFile = store.GetString(kRecentFileList, Numbered("File", i), "");
        if (!strFile.empty())
            files.push_back(std::move(strFile));
    }
    return files;
}

bool SaveRecentFiles(CProfileStore& store, const std::vector<std::string>& files, int nSize) {
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(kRecentFileList);
        for (int i = 1; i <= nSize; ++i) {
            // There is no stored count, so unused slots must be erased or old files would come
            // back. With two files and nSize 4, "File1" and "File2" are written and "File3" and
            // "File4" erased; slots above nSize stay as they are.
            if (i <= static_cast<int>(files.size()))
                SetValue(key, Numbered("File", i), files[static_cast<size_t>(i - 1)]);
            else
                key.m_values.erase(Numbered("File", i));
        }
        return true;
    });
}

std::string BarSizeSection(std::string_view strBarName, int nCtrlId) {
    // For example, "Output" and 59 give "Output-SCBar-59".
    return std::string(strBarName) + "-SCBar-" + std::to_string(nCtrlId);
}

void LoadBarSizes(CProfileStore& store, std::string_view strBarName, int nCtrlId, int nMinCX,
                  int nMinCY, CBarSizes& sizes) {
    std::string strSection = BarSizeSection(strBarName, nCtrlId);
    auto load = [&](const char* pszName, int nMin, int& nValue) {
        // Each of the six sizes is judged alone. With a minimum of 32, a stored 20 or a missing
        // value leaves the caller's size, while a stored 32 is taken, so sizes must hold usable
        // values beforehand.
        std::optional<std::int32_t> stored = store.QueryInt(strSection, pszName);
        if (stored && *stored >= nMin)
            nValue = *stored;
    };
    load("sizeHorzCX", nMinCX, sizes.m_nHorzCX);
    load("sizeHorzCY", nMinCY, sizes.m_nHorzCY);
    load("sizeVertCX", nMinCX, sizes.m_nVertCX);
    load("sizeVertCY", nMinCY, sizes.m_nVertCY);
    load("sizeFloatCX", nMinCX, sizes.m_nFloatCX);
    load("sizeFloatCY", nMinCY, sizes.m_nFloatCY);
}

bool SaveBarSizes(CProfileStore& store, std::string_view strBarName, int nCtrlId,
                  const CBarSizes& sizes) {
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(BarSizeSection(strBarName, nCtrlId));
        SetValue(key, "sizeHorzCX", sizes.m_nHorzCX);
        SetValue(key, "sizeHorzCY", sizes.m_nHorzCY);
        SetValue(key, "sizeVertCX", sizes.m_nVertCX);
        SetValue(key, "sizeVertCY", sizes.m_nVertCY);
        SetValue(key, "sizeFloatCX", sizes.m_nFloatCX);
        SetValue(key, "sizeFloatCY", sizes.m_nFloatCY);
        return true;
    });
}
