#include "text/TextFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace fs = std::filesystem;

CTextFileContent::~CTextFileContent() {
    std::free(pText);
}

char* CTextFileContent::Release() {
    char* p = pText;
    pText = nullptr;
    return p;
}

void CTextFileContent::ReplaceNul(char with) {
    for (char* p = pText; nNul > 0;) {
        p = static_cast<char*>(std::memchr(p, 0, size_t(pText + nLength - p)));
        if (!p)
            break;
        *p++ = with;
        --nNul;
    }
    nNul = 0;
}

int FoldTextImage(char* p, int n, CTextFileContent& info) {
    if (const void* eof = std::memchr(p, 0x1A, size_t(n)))
        n = int(static_cast<const char*>(eof) - p);
    int folded = 0;
    char* w = p;
    const char* r = p;
    const char* end = p + n;
    while (r < end) {
        const char* cr = static_cast<const char*>(std::memchr(r, '\r', size_t(end - r)));
        const char* stop = cr ? cr : end;
        if (w != r)
            std::memmove(w, r, size_t(stop - r));
        w += stop - r;
        if (!cr)
            break;
        if (cr + 1 < end && cr[1] == '\n') {
            ++folded;
        } else {
            *w++ = '\n';
            ++info.nLoneCR;
        }
        r = cr + 1;
    }
    *w = 0;
    const int len = int(w - p);
    info.bUnix = folded == 0 && info.nLoneCR == 0;
    info.nNul = 0;
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, 0, size_t(p + len - q))));
         ++q)
        ++info.nNul;
    return len;
}

// Large texts get a block aligned for huge pages: filling 100 MB through 4 KB page faults
// costs several times the read itself. It stays a malloc block for realloc and free.
static char* AllocateText(size_t n) {
    constexpr size_t kHuge = size_t(2) << 20;
    if (n < kHuge)
        return static_cast<char*>(std::malloc(n));
    const size_t rounded = (n + kHuge - 1) & ~(kHuge - 1);
    void* p = std::aligned_alloc(kHuge, rounded);
#if defined(MADV_HUGEPAGE)
    if (p)
        ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(p);
}

ETextRead ReadTextFile(const std::string& path, CTextFileContent& out) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return ETextRead::CannotOpen; // a folder opens for reading but holds no text
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return ETextRead::CannotOpen;
    const auto size = fs::file_size(path, ec);
    if (ec || size >= uintmax_t(INT_MAX)) {
        std::fclose(f);
        return ec ? ETextRead::CannotOpen : ETextRead::TooLarge;
    }
    char* p = AllocateText(size_t(size) + 1);
    if (!p) {
        std::fclose(f);
        return ETextRead::TooLarge;
    }
    const size_t got = std::fread(p, 1, size_t(size), f);
    std::fclose(f);
    std::free(out.pText);
    out.pText = p;
    out.nLoneCR = 0;
    out.nLength = FoldTextImage(p, int(got), out);
    return ETextRead::Ok;
}

namespace {

// Writes the text converting LF to CR LF unless bUnix.
bool WriteBody(std::FILE* f, const char* text, int n, bool bUnix) {
    if (bUnix)
        return std::fwrite(text, 1, size_t(n), f) == size_t(n);
    const char* p = text;
    const char* end = text + n;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = lf ? lf : end;
        if (std::fwrite(p, 1, size_t(stop - p), f) != size_t(stop - p))
            return false;
        if (!lf)
            break;
        if (std::fwrite("\r\n", 1, 2, f) != 2)
            return false;
        p = lf + 1;
    }
    return true;
}

bool WriteAndClose(std::FILE* f, const char* text, int n, bool bUnix) {
    bool ok = WriteBody(f, text, n, bUnix);
    ok = std::fflush(f) == 0 && ok;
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

bool WriteTextInPlace(const std::string& path, const char* text, int n, bool bUnix,
                      bool ownerOnly) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    if (ownerOnly && !existed)
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
    return WriteAndClose(f, text, n, bUnix);
}

bool SaveTextFile(const std::string& path, const char* text, int n, bool bUnix) {
    const fs::path target = SaveTarget(path);
    fs::path tmp;
    std::FILE* f = CreateTemporaryBeside(target, tmp);
    if (!f)
        return WriteTextInPlace(target.string(), text, n, bUnix, false);
    std::error_code ec;
    const auto st = fs::status(target, ec);
    if (!ec && fs::exists(st))
        fs::permissions(tmp, st.permissions(), fs::perm_options::replace, ec);
    if (!WriteAndClose(f, text, n, bUnix)) {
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

bool IsFileNewer(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto ta = fs::last_write_time(a, ea);
    const auto tb = fs::last_write_time(b, eb);
    return !ea && (eb || ta > tb);
}

std::string AbsoluteFilePath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}
