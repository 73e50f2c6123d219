/*
 * Moves whole files between disk and memory for the binary document and derives the paths of their
 * backups. Reading yields a malloc block with a 32-bit size and reports how it went as a
 * ReadResult. Both writers pass the same byte-writing callback to global functions of the same
 * names, which handle the target file. Backups are copied from the file on disk, not from a
 * buffer, so MakeBackup has to run before the save that replaces the old contents.
 */
#include "hex/HexFileIo.h"

#include "common/HugePages.h"
#include "common/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace HexFileIo {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The flush counts towards the result because fwrite may only fill the stdio buffer, and a full
// disk can then show up first in fflush. With a size of 0 pData is not touched.
bool WriteAll(std::FILE* f, const uint8_t* pData, int32_t nSize) {
    if (nSize > 0 && std::fwrite(pData, 1, size_t(nSize), f) != size_t(nSize))
        return false;
    return std::fflush(f) == 0;
}

// Large buffers are aligned for huge pages: filling 200 MB through 4 KB page
// faults costs several times the read itself. The block stays a malloc block,
// so free and realloc apply as usual.
uint8_t* AllocateBuffer(size_t n) {
    return static_cast<uint8_t*>(HugePages::AllocateLarge(n));
}

} // namespace

// The outputs are set only after a complete read, so a failure or an empty file leaves null and 0.
// Otherwise the caller owns the block.
ReadResult ReadWholeFile(const std::string& path, uint8_t*& pData, int32_t& nSize) {
    pData = nullptr;
    nSize = 0;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return ReadResult::CannotOpen;
    std::error_code ec;
    // On POSIX systems fopen can open a directory for reading, so the open alone does not prove
    // that this is a file.
    if (fs::is_directory(path, ec))
        return ReadResult::CannotOpen;
    uintmax_t n = fs::file_size(path, ec);
    if (ec)
        return ReadResult::ReadError;
    if (n > uintmax_t(std::numeric_limits<int32_t>::max()))
        return ReadResult::TooLarge;
    if (n == 0)
        return ReadResult::Ok;
    uint8_t* p = AllocateBuffer(size_t(n));
    if (!p)
        return ReadResult::NoMemory;
    size_t got = std::fread(p, 1, size_t(n), f.get());
    if (got != size_t(n)) {
        std::free(p);
        return ReadResult::ReadError;
    }
    pData = p;
    nSize = int32_t(n);
    return ReadResult::Ok;
}

bool WriteFileInPlace(const std::string& path, const uint8_t* pData, int32_t nSize,
                      bool ownerOnly) {
    // Without the leading :: the name would find this namespace's own function, which hides the
    // global one.
    return ::WriteFileInPlace(
        path, [&](std::FILE* f) { return WriteAll(f, pData, nSize); }, ownerOnly);
}

bool SaveFileSafely(const std::string& path, const uint8_t* pData, int32_t nSize) {
    return ::SaveFileSafely(path, [&](std::FILE* f) { return WriteAll(f, pData, nSize); });
}

std::string BackupPathFor(const std::string& path) {
    size_t nName = path.find_last_of("\\/");
    nName = nName == std::string::npos ? 0 : nName + 1;
    size_t nDot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: "a.d/b" gives "a.d/b.BAK", while
    // "a.d/b.bin" gives "a.d/b.BAK" by replacement.
    if (nDot == std::string::npos || nDot < nName)
        return path + ".BAK";
    return path.substr(0, nDot + 1) + "BAK";
}

std::string BackupNameFor(const std::string& path) {
    std::string bak = BackupPathFor(path);
    size_t nName = bak.find_last_of("\\/");
    return nName == std::string::npos ? bak : bak.substr(nName + 1);
}

bool MakeBackup(const std::string& path) {
    std::error_code ec;
    fs::copy_file(path, BackupPathFor(path), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

} // namespace HexFileIo
