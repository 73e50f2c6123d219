/*
 * Resolves backslash paths in the key tree, going down m_keys level by level from the key the call
 * is made on. SplitKeyPath does the parsing for the other functions, so they agree on what a path
 * means.
 */
#include "framework/ProfileKey.h"

std::vector<std::string> SplitKeyPath(std::string_view strPath) {
    std::vector<std::string> levels;
    size_t start = 0;
    while (start <= strPath.size()) {
        size_t end = strPath.find('\\', start);
        if (end == std::string_view::npos)
            end = strPath.size();
        if (end > start)
            levels.emplace_back(strPath.substr(start, end - start));
        // Steps over the separator. After the last level start is size + 1, which ends the loop.
        start = end + 1;
    }
    return levels;
}

const CProfileKey* CProfileKey::Find(std::string_view strPath) const {
    const CProfileKey* pKey = this;
    for (const std::string& level : SplitKeyPath(strPath)) {
        auto it = pKey->m_keys.find(level);
        if (it == pKey->m_keys.end())
            return nullptr;
        pKey = &it->second;
    }
    return pKey;
}

CProfileKey* CProfileKey::Find(std::string_view strPath) {
    // The cast is sound because this overload runs only on a non-const key.
    return const_cast<CProfileKey*>(static_cast<const CProfileKey*>(this)->Find(strPath));
}

CProfileKey& CProfileKey::Create(std::string_view strPath) {
    CProfileKey* pKey = this;
    // The [] operator adds missing levels and leaves existing ones as they are.
    for (const std::string& level : SplitKeyPath(strPath))
        pKey = &pKey->m_keys[level];
    return *pKey;
}

bool CProfileKey::Remove(std::string_view strPath) {
    std::vector<std::string> levels = SplitKeyPath(strPath);
    if (levels.empty()) {
        m_keys.clear();
        m_values.clear();
        return true;
    }
    CProfileKey* pParent = this;
    // Stops one level early, since an entry can only be erased from the map that holds it.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        auto it = pParent->m_keys.find(levels[i]);
        if (it == pParent->m_keys.end())
            return false;
        pParent = &it->second;
    }
    return pParent->m_keys.erase(levels.back()) > 0;
}
