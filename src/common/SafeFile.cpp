#include "common/SafeFile.h"

#include "common/SaveJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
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

void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsFileWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    // No write bit at all marks a file read-only also for a user whom the system lets write.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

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
    struct stat st {};
    const bool bExists = ::stat(target.c_str(), &st) == 0;
    if (bExists && !IsFileWritable(target.string()))
        return false;
    // A rename would give another owner's file to us and cut a hard link off: such a file
    // takes the new content in place, through a journal that a crash leaves for the next open.
    if (bExists && (st.st_uid != ::geteuid() || st.st_nlink > 1)) {
        const EJournalSave r = SaveThroughJournal(target.string(), st, write);
        if (r != EJournalSave::NoJournal)
            return r == EJournalSave::Saved;
        return WriteFileInPlace(target.string(), write);
    }
    fs::path tmp;
    std::FILE* f = CreateTemporaryBeside(target, tmp);
    if (!f)
        return WriteFileInPlace(target.string(), write);
    std::error_code ec;
    if (bExists)
        fs::permissions(tmp, fs::perms(st.st_mode & 07777), fs::perm_options::replace, ec);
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

EInterruptedSave FinishInterruptedSave(const std::string& path) {
    return FinishSaveFromJournal(SaveTarget(path).string());
}

std::string InterruptedSaveJournal(const std::string& path) {
    return SaveJournalPath(SaveTarget(path).string());
}
