#include "common/SafeFile.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool WriteAndClose(std::FILE* f, const FileWriter& write, bool bSync) {
    bool ok = write(f);
    ok = std::fflush(f) == 0 && ok;
    if (bSync)
        ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// The file a save must replace: a symbolic link is followed to its target.
fs::path SaveTarget(const fs::path& path) {
    std::error_code ec;
    fs::path p = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        fs::path t = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = t.is_absolute() ? t : p.parent_path() / t;
    }
    return p;
}

// Opens a file that did not exist before ("x" refuses to reuse a name).
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& tmp) {
    std::random_device rd;
    std::mt19937 gen(rd());
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int tries = 0; tries < 20; ++tries) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", unsigned(gen()));
        std::string name(1, '.');
        name.append(target.filename().string()).append(1, '.').append(tag).append(".tmp");
        tmp = dir / name;
        if (std::FILE* f = std::fopen(tmp.c_str(), "wbx"))
            return f;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool WriteFileInPlace(const std::string& path, const FileWriter& write, bool ownerOnly) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    if (ownerOnly && !existed)
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
    return WriteAndClose(f, write, false);
}

bool SaveFileSafely(const std::string& path, const FileWriter& write) {
    const fs::path target = SaveTarget(path);
    fs::path tmp;
    std::FILE* f = CreateTemporaryBeside(target, tmp);
    if (!f)
        return WriteFileInPlace(target.string(), write);
    std::error_code ec;
    const auto st = fs::status(target, ec);
    if (!ec && fs::exists(st))
        fs::permissions(tmp, st.permissions(), fs::perm_options::replace, ec);
    if (!WriteAndClose(f, write, true)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}
