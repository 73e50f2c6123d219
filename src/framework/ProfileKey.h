// The in-memory tree of the profile store: keys with subkeys and typed values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using CProfileValue = std::variant<std::int32_t, std::string>;

class CProfileKey {
public:
    std::map<std::string, CProfileKey> m_keys;
    std::map<std::string, CProfileValue> m_values;

    // Key paths are relative to this key, levels separated by backslashes; empty levels are
    // skipped, so "" names this key itself.
    const CProfileKey* Find(std::string_view strPath) const;
    CProfileKey* Find(std::string_view strPath);
    CProfileKey& Create(std::string_view strPath);
    // Removes the key at strPath with everything below it; false when it did not exist.
    // The empty path empties this key.
    bool Remove(std::string_view strPath);

    bool operator==(const CProfileKey&) const = default;
};

std::vector<std::string> SplitKeyPath(std::string_view strPath);
