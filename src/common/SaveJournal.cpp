#include "common/SaveJournal.h"

#include "common/CrcEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kMagic[8] = {'z', 'a', 'n', 'd', 'r', 'e', 'l', 'J'};
// magic, device, inode, length (8 bytes each), then the CRC-32 of the content and those 32
constexpr size_t kTrailer = 36;
constexpr size_t kChunk = size_t(1) << 16;

void Put64(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint64_t Get64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Exactly n bytes at off through pread or pwrite, past interruptions.
template <class Io, class Ptr> bool WholeAt(Io io, int fd, Ptr p, size_t n, uint64_t off) {
    while (n) {
        const ssize_t k = io(fd, p, n, off_t(off));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k, n -= size_t(k), off += uint64_t(k);
    }
    return true;
}

bool ReadAt(int fd, void* p, size_t n, uint64_t off) {
    return WholeAt(::pread, fd, static_cast<char*>(p), n, off);
}

bool WriteAt(int fd, const void* p, size_t n, uint64_t off) {
    return WholeAt(::pwrite, fd, static_cast<const char*>(p), n, off);
}

// The trailer of a journal whose content is the first n bytes of fd.
bool MakeTrailer(int fd, uint64_t n, const struct stat& target, unsigned char* t) {
    CCrcEngine crc = CCrcEngine::Crc32();
    std::vector<char> buf(kChunk);
    for (uint64_t off = 0; off < n;) {
        const size_t k = size_t(std::min<uint64_t>(kChunk, n - off));
        if (!ReadAt(fd, buf.data(), k, off))
            return false;
        crc.Update(buf.data(), k);
        off += k;
    }
    std::memcpy(t, kMagic, 8);
    Put64(t + 8, uint64_t(target.st_dev));
    Put64(t + 16, uint64_t(target.st_ino));
    Put64(t + 24, n);
    crc.Update(t, 32);
    const uint32_t v = crc.Value();
    for (int i = 0; i < 4; ++i)
        t[32 + i] = static_cast<unsigned char>(v >> (8 * i));
    return true;
}

enum class ECopy { Done, NotStarted, Torn };

// Overwrites target with the first n bytes of the journal and flushes it. The room is taken
// first, so that a full disk stops the save before the file is touched.
ECopy CopyJournalInto(int jfd, uint64_t n, const std::string& target) {
    const int out = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0)
        return ECopy::NotStarted;
    struct stat st {};
    if (::fstat(out, &st) != 0 || !S_ISREG(st.st_mode) ||
        (uint64_t(st.st_size) < n && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, off_t(n)) != 0 &&
         errno != EOPNOTSUPP)) {
        ::close(out);
        return ECopy::NotStarted;
    }
    std::vector<char> buf(kChunk);
    bool ok = true;
    for (uint64_t off = 0; ok && off < n;) {
        const size_t k = size_t(std::min<uint64_t>(kChunk, n - off));
        ok = ReadAt(jfd, buf.data(), k, off) && WriteAt(out, buf.data(), k, off);
        off += k;
    }
    ok = ok && ::ftruncate(out, off_t(n)) == 0 && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    return ok ? ECopy::Done : ECopy::Torn;
}

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    SyncFolder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
}

// A new journal file, never opened through a link or over what lies there: that is older than
// this save (a stale journal, or something put in its place) and is removed first.
int CreateJournal(const std::string& jpath) {
    for (int tries = 0; tries < 2; ++tries) {
        const int fd =
            ::open(jpath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST || ::unlink(jpath.c_str()) != 0)
            return fd;
    }
    return -1;
}

// Whether the journal is whole and belongs to target; n receives its content's length.
bool JournalIsWhole(int jfd, const struct stat& js, const struct stat& target, uint64_t& n) {
    if (uint64_t(js.st_size) < kTrailer)
        return false;
    n = uint64_t(js.st_size) - kTrailer;
    unsigned char got[kTrailer], want[kTrailer];
    return ReadAt(jfd, got, kTrailer, n) && std::memcmp(got, kMagic, 8) == 0 &&
           Get64(got + 24) == n && MakeTrailer(jfd, n, target, want) &&
           std::memcmp(got, want, kTrailer) == 0;
}

} // namespace

std::string SaveJournalPath(const std::string& target) {
    const size_t slash = target.rfind('/');
    const size_t at = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, at) + "." + target.substr(at) + ".zandrel-journal";
}

EJournalSave SaveThroughJournal(const std::string& target, const struct stat& st,
                                const FileWriter& write) {
    const std::string jpath = SaveJournalPath(target);
    const int fd = CreateJournal(jpath);
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? EJournalSave::NoJournal
                                                                   : EJournalSave::Failed;
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        ::close(fd);
        ::unlink(jpath.c_str());
        return EJournalSave::Failed;
    }
    bool ok = write(f);
    ok = std::fflush(f) == 0 && ok;
    struct stat js {};
    ok = ok && ::fstat(fd, &js) == 0;
    const uint64_t n = uint64_t(js.st_size);
    unsigned char trailer[kTrailer];
    ok = ok && MakeTrailer(fd, n, st, trailer) && WriteAt(fd, trailer, kTrailer, n) &&
         ::fsync(fd) == 0;
    ECopy copy = ECopy::NotStarted;
    if (ok) {
        SyncFolderOf(jpath);
        copy = CopyJournalInto(fd, n, target);
    }
    std::fclose(f);
    // A torn file keeps its journal: the next open finishes the save from it.
    if (copy != ECopy::Torn) {
        ::unlink(jpath.c_str());
        SyncFolderOf(jpath);
    }
    return copy == ECopy::Done ? EJournalSave::Saved : EJournalSave::Failed;
}

EInterruptedSave FinishSaveFromJournal(const std::string& target) {
    const std::string jpath = SaveJournalPath(target);
    // O_NONBLOCK: a FIFO put there must not hang the open; it is no journal of ours.
    const int jfd = ::open(jpath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (jfd < 0)
        return EInterruptedSave::None;
    // Only a private file of this user is taken for a journal: anyone else's could carry
    // content into the file.
    struct stat js {
    }, ts{};
    if (::fstat(jfd, &js) != 0 || !S_ISREG(js.st_mode) || js.st_uid != ::geteuid() ||
        (js.st_mode & 077) != 0 || js.st_nlink != 1) {
        ::close(jfd);
        return EInterruptedSave::None;
    }
    uint64_t n = 0;
    EInterruptedSave result = EInterruptedSave::Discarded;
    if (::stat(target.c_str(), &ts) == 0 && JournalIsWhole(jfd, js, ts, n))
        result = CopyJournalInto(jfd, n, target) == ECopy::Done ? EInterruptedSave::Completed
                                                                : EInterruptedSave::Failed;
    if (result != EInterruptedSave::Failed) {
        ::unlink(jpath.c_str());
        SyncFolderOf(jpath);
    }
    ::close(jfd);
    return result;
}
