// A folder tree under the system's temporary directory for the find-in-files and directory
// list tests, removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class CTree {
public:
    CTree() {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() /
                 ("zandrel-tools-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_root);
    }
    ~CTree() {
        std::error_code ec;
        // Folders made unreadable by a test must be opened again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 m_root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_root, ec);
    }
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    std::string Root() const { return m_root.string(); }
    std::string Path(const std::string& rel) const { return (m_root / rel).string(); }
    std::string Write(const std::string& rel, const std::string& bytes) const {
        const std::filesystem::path p = m_root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    void MakeDir(const std::string& rel) const {
        std::filesystem::create_directories(m_root / rel);
    }

private:
    std::filesystem::path m_root;
};
