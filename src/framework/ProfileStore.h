// The per-user settings store: a tree of keys with integer and string values kept in one
// file, registry.json. Every change is written at once and survives a crash: under an
// exclusive lock the file is read again, changed, written to a temporary file and renamed
// over the old one, so several running editors never lose each other's values.
#pragma once

#include "framework/ProfileKey.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CProfileStore {
public:
    // strDir is the folder of registry.json; it is created on the first write.
    explicit CProfileStore(std::string strDir);

    const std::string& GetDir() const { return m_strDir; }
    std::string GetPath() const;

    // Reads see the file as it is now (it is read again when another process changed it).
    bool KeyExists(std::string_view strKey);
    std::optional<std::int32_t> QueryInt(std::string_view strKey, std::string_view strName);
    std::optional<std::string> QueryString(std::string_view strKey, std::string_view strName);
    // A missing value, or one of the other type, gives the default.
    std::int32_t GetInt(std::string_view strKey, std::string_view strName, std::int32_t nDefault);
    std::string GetString(std::string_view strKey, std::string_view strName,
                          std::string_view strDefault);
    std::vector<std::string> EnumKeys(std::string_view strKey);
    std::vector<std::string> EnumValues(std::string_view strKey);

    // Writes; each returns false and leaves the stored file as it was when it fails.
    bool CreateKey(std::string_view strKey);
    bool WriteInt(std::string_view strKey, std::string_view strName, std::int32_t nValue);
    bool WriteString(std::string_view strKey, std::string_view strName, std::string_view strValue);
    bool DeleteValue(std::string_view strKey, std::string_view strName);
    // Deletes the key with all its subkeys; the empty key clears the whole store.
    bool DeleteKey(std::string_view strKey);
    // Several changes as one durable write; fnChange returns false to write nothing.
    bool Modify(const std::function<bool(CProfileKey& root)>& fnChange);

    // The store's file when it could not be read and was moved aside; empty when none.
    const std::string& GetSetAsidePath() const { return m_strSetAside; }
    // Told the new name whenever an unreadable store is moved aside.
    void SetNoticeHandler(std::function<void(const std::string& strSetAside)> fn) {
        m_fnNotice = std::move(fn);
    }

private:
    struct CFileStamp {
        unsigned long long m_nDev = 0, m_nIno = 0, m_nSize = 0;
        long long m_nSec = -1, m_nNsec = 0;
        bool operator==(const CFileStamp&) const = default;
    };

    std::string m_strDir;
    CProfileKey m_root;
    CFileStamp m_stamp;
    bool m_bLoaded = false;
    std::string m_strSetAside;
    std::function<void(const std::string&)> m_fnNotice;

    const CProfileKey& Current();
    void Reload(bool bUnderLock);
    void SetAside(const std::string& strPath);
    CFileStamp Stamp() const;
    bool WriteFile(const CProfileKey& root);
};
