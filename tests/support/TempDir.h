// A fresh folder under the system's temporary directory, removed again at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    // The path of name in the folder.
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Writes bytes as the file name in the folder (making the folders on its way); returns
    // its path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// The whole file, empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Replaces the file with bytes.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
