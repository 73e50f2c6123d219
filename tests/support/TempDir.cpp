/*
 * Creates a randomly named folder in the constructor and deletes it with its contents in the
 * destructor. The file helpers open in binary mode, so bytes pass through without newline
 * translation.
 */
#include "TempDir.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

CTempDir::CTempDir() {
    std::random_device rd;
    m_path = fs::temp_directory_path() /
             (std::string("zandrel-test-") + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(m_path);
}

CTempDir::~CTempDir() {
    // Tests take rights away to make writes fail; give them back so the folder can go.
    std::error_code ec;
    // The error_code overloads report failures in ec instead of throwing filesystem_error out of
    // the destructor.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator enters a folder on increment, after the loop body has given its rights back.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string CTempDir::Write(const std::string& name, std::string_view bytes) const {
    std::error_code ec;
    fs::create_directories((m_path / name).parent_path(), ec);
    WriteFileBytes(m_path / name, bytes);
    return File(name);
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return {};
    // Opening with ios::ate puts the position at the end, so tellg gives the size.
    std::string s(size_t(f.tellg()), '\0');
    f.seekg(0);
    f.read(s.data(), std::streamsize(s.size()));
    s.resize(size_t(f.gcount()));
    return s;
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}
