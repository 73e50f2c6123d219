/*
 * Keeps a copy of the settings tree in memory and brings it in line with the JSON file. Reads go
 * through Current, which compares the file's stamp with the remembered one and reloads on a
 * difference. Writes go through Modify, which takes the lock, reloads, changes a copy and has
 * WriteFile replace the file; only then does the copy become the tree in memory. A file that
 * cannot be read or parsed is moved aside under that same lock.
 */
#include "framework/ProfileStore.h"

#include "framework/ProfileJson.h"

#include "common/SafeFile.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFileName = "registry.json";

// Holds the store's lock file locked exclusively for its lifetime.
class CStoreLock {
public:
    // The lock sits on a file of its own because each write renames a new file over registry.json,
    // and a lock on the old one would not stop a process opening the new one. Callers must test
    // IsHeld, as a failed open or flock leaves m_fd at -1.
    explicit CStoreLock(const std::string& strDir) {
        std::string strPath = strDir + "/" + kFileName + ".lock";
        m_fd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~CStoreLock() {
        // Closing the descriptor releases the lock; the lock file itself stays in the folder.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Missing is the normal state before the first write and means an empty store; Failed leads to
// setting the file aside.
enum class EReadResult { Missing, Read, Failed };

EReadResult ReadWholeFile(const std::string& strPath, std::string& text) {
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? EReadResult::Missing : EReadResult::Failed;
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return EReadResult::Failed;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return EReadResult::Read;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the data: if 60 of 100 bytes go out, the next round starts
        // at byte 60. A result of 0 counts as failure, so the loop cannot spin forever.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CProfileStore::CProfileStore(std::string strDir) : m_strDir(std::move(strDir)) {}

std::string CProfileStore::GetPath() const {
    return m_strDir + "/" + kFileName;
}

CProfileStore::CFileStamp CProfileStore::Stamp() const {
    struct stat st {};
    CFileStamp stamp;
    // With no file the default stamp is returned, whose m_nSec of -1 stands for "no file" in
    // Reload and Modify.
    if (::stat(GetPath().c_str(), &st) != 0)
        return stamp;
    stamp.m_nDev = st.st_dev;
    stamp.m_nIno = st.st_ino;
    stamp.m_nSize = static_cast<unsigned long long>(st.st_size);
    stamp.m_nSec = st.st_mtim.tv_sec;
    stamp.m_nNsec = st.st_mtim.tv_nsec;
    return stamp;
}

// Moves the unreadable file to the first free name beside it; an earlier copy is never
// overwritten because link() refuses an existing target.
void CProfileStore::SetAside(const std::string& strPath) {
    // The names tried are ".unreadable", then ".unreadable-1" up to ".unreadable-999". The notice
    // handler runs while the store lock is held, so it must not call a writing method, which would
    // wait for that lock.
    for (int i = 0; i < 1000; ++i) {
        std::string strAside = strPath + ".unreadable";
        if (i > 0) {
            strAside += '-';
            strAside += std::to_string(i);
        }
        if (::link(strPath.c_str(), strAside.c_str()) == 0) {
            ::unlink(strPath.c_str());
            m_strSetAside = strAside;
            if (m_fnNotice)
                m_fnNotice(strAside);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

void CProfileStore::Reload(bool bUnderLock) {
    // The stamp is taken before the read. If the file is replaced in between, the remembered stamp
    // is the older one and the next Current reloads; taken afterwards, it would hide the change.
    CFileStamp stamp = Stamp();
    std::string text;
    EReadResult result = ReadWholeFile(GetPath(), text);
    m_bLoaded = true;
    if (result == EReadResult::Missing) {
        m_root = CProfileKey();
        m_stamp = CFileStamp();
        return;
    }
    if (result == EReadResult::Read) {
        if (std::optional<CProfileKey> root = ProfileFromJson(text)) {
            m_root = std::move(*root);
            m_stamp = stamp;
            return;
        }
    }
    // Unreadable: decide under the lock, since a writer may be replacing the file right now.
    if (!bUnderLock) {
        // bUnderLock must be true when the caller holds the lock: flock treats a second open of
        // the lock file as a rival even within one process, so locking again would hang. Without
        // the lock the file is left alone and the tree is empty.
        CStoreLock lock(m_strDir);
        if (lock.IsHeld()) {
            Reload(true);
            return;
        }
    } else {
        SetAside(GetPath());
        stamp = Stamp();
    }
    m_root = CProfileKey();
    m_stamp = stamp;
}

// The reference points at m_root, which a later reload replaces, so the query methods copy their
// results out.
const CProfileKey& CProfileStore::Current() {
    if (!m_bLoaded || Stamp() != m_stamp)
        Reload(false);
    return m_root;
}

bool CProfileStore::WriteFile(const CProfileKey& root) {
    std::string strTemp = GetPath() + ".tmp";
    int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The data is synced before the rename, so after a crash the real name does not lead to
    // half-written contents. The fixed temporary name relies on Modify holding the lock.
    bool ok = WriteAll(fd, ProfileToJson(root)) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(strTemp.c_str(), GetPath().c_str()) == 0;
    if (!ok) {
        ::unlink(strTemp.c_str());
        return false;
    }
    SyncFolder(m_strDir);
    return true;
}

// fnChange must not call the store's writing methods, since a nested Modify would wait for the
// lock this one holds.
bool CProfileStore::Modify(const std::function<bool(CProfileKey& root)>& fnChange) {
    std::error_code ec;
    // An error here is not examined: without the folder, the lock file cannot be opened and the
    // next test returns false.
    std::filesystem::create_directories(m_strDir, ec);
    CStoreLock lock(m_strDir);
    if (!lock.IsHeld())
        return false;
    Reload(true);
    // Working on a copy keeps m_root equal to the file when fnChange declines or the write fails.
    CProfileKey changed = m_root;
    if (!fnChange(changed))
        return false;
    // An unchanged tree is not written again, except when there is no file yet, which creates one.
    if (changed == m_root && m_stamp != CFileStamp())
        return true;
    if (!WriteFile(changed))
        return false;
    m_root = std::move(changed);
    // Taken while still locked, so the store's own write is not mistaken for another process's
    // change.
    m_stamp = Stamp();
    return true;
}

bool CProfileStore::KeyExists(std::string_view strKey) {
    return Current().Find(strKey) != nullptr;
}

std::optional<std::int32_t> CProfileStore::QueryInt(std::string_view strKey,
                                                    std::string_view strName) {
    const CProfileKey* pKey = Current().Find(strKey);
    if (!pKey)
        return std::nullopt;
    auto it = pKey->m_values.find(std::string(strName));
    if (it == pKey->m_values.end() || !std::holds_alternative<std::int32_t>(it->second))
        return std::nullopt;
    return std::get<std::int32_t>(it->second);
}

std::optional<std::string> CProfileStore::QueryString(std::string_view strKey,
                                                      std::string_view strName) {
    const CProfileKey* pKey = Current().Find(strKey);
    if (!pKey)
        return std::nullopt;
    auto it = pKey->m_values.find(std::string(strName));
    if (it == pKey->m_values.end() || !std::holds_alternative<std::string>(it->second))
        return std::nullopt;
    return std::get<std::string>(it->second);
}

std::int32_t CProfileStore::GetInt(std::string_view strKey, std::string_view strName,
                                   std::int32_t nDefault) {
    return QueryInt(strKey, strName).value_or(nDefault);
}

std::string CProfileStore::GetString(std::string_view strKey, std::string_view strName,
                                     std::string_view strDefault) {
    std::optional<std::string> value = QueryString(strKey, strName);
    return value ? *value : std::string(strDefault);
}

std::vector<std::string> CProfileStore::EnumKeys(std::string_view strKey) {
    std::vector<std::string> names;
    if (const CProfileKey* pKey = Current().Find(strKey))
        for (const auto& entry : pKey->m_keys)
            names.push_back(entry.first);
    return names;
}

std::vector<std::string> CProfileStore::EnumValues(std::string_view strKey) {
    std::vector<std::string> names;
    if (const CProfileKey* pKey = Current().Find(strKey))
        for (const auto& entry : pKey->m_values)
            names.push_back(entry.first);
    return names;
}

bool CProfileStore::CreateKey(std::string_view strKey) {
    return Modify([&](CProfileKey& root) {
        root.Create(strKey);
        return true;
    });
}

bool CProfileStore::WriteInt(std::string_view strKey, std::string_view strName,
                             std::int32_t nValue) {
    return Modify([&](CProfileKey& root) {
        root.Create(strKey).m_values[std::string(strName)] = nValue;
        return true;
    });
}

bool CProfileStore::WriteString(std::string_view strKey, std::string_view strName,
                                std::string_view strValue) {
    return Modify([&](CProfileKey& root) {
        root.Create(strKey).m_values[std::string(strName)] = std::string(strValue);
        return true;
    });
}

bool CProfileStore::DeleteValue(std::string_view strKey, std::string_view strName) {
    return Modify([&](CProfileKey& root) {
        CProfileKey* pKey = root.Find(strKey);
        // A missing key or value makes Modify return false without writing, so the caller sees the
        // same result as for a failed write.
        return pKey && pKey->m_values.erase(std::string(strName)) > 0;
    });
}

bool CProfileStore::DeleteKey(std::string_view strKey) {
    return Modify([&](CProfileKey& root) { return root.Remove(strKey); });
}
