#include "text/TextFile.h"

#include "common/HugePages.h"
#include "common/SafeFile.h"
#include "syntax/PieceSink.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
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
    if (with == '\n')
        lineLengths.clear();
    for (char* p = pText; nNul > 0;) {
        p = static_cast<char*>(std::memchr(p, 0, size_t(pText + nLength - p)));
        if (!p)
            break;
        *p++ = with;
        --nNul;
    }
    nNul = 0;
}

namespace {

// Folds line ends as the image arrives piece by piece: CR LF and a lone CR become LF, and a
// file's text ends before the first 0x1A. The written text never runs ahead of the bytes still
// to read.
// What a fold found, handed to the content when it ends.
struct CFoldCounts {
    bool m_bCut = false;
    int m_nFolded = 0;
    int m_nLoneCR = 0;
    int m_nNul = 0;
    // Every byte looked at is ORed in: whether one had its top bit, for the encoding check.
    unsigned char m_cHigh = 0;
#if defined(__SSE2__)
    __m128i m_vHigh = _mm_setzero_si128();
#endif

    void Report(CTextFileContent& info) {
        info.bUnix = m_nFolded == 0 && m_nLoneCR == 0;
        info.nLoneCR += m_nLoneCR;
        info.nNul = m_nNul;
#if defined(__SSE2__)
        m_cHigh |= static_cast<unsigned char>(_mm_movemask_epi8(m_vHigh) ? 0x80 : 0);
#endif
        info.bHighBytes = (m_cHigh & 0x80) != 0;
    }
};

class CLineEndFolder : CFoldCounts {
public:
    explicit CLineEndFolder(char* base, bool bFile = true) : m_r(base), m_w(base), m_bFile(bFile) {}

    // Folds up to end; the last byte waits for the next piece unless this is the last.
    void Feed(const char* end, bool last) {
        const char* limit = last ? end : end - 1;
        while (!m_bCut && m_r < limit) {
            if (m_r - m_w >= 16) {
                MoveDown(limit);
            } else {
                const int n = Plain(limit);
                Keep(n);
            }
            if (m_r < limit)
                Special(end);
        }
    }
    bool Cut() const { return m_bCut; }
    // Writes the NUL and the counts; returns the text's length.
    int Finish(char* base, CTextFileContent& info) {
        *m_w = 0;
        Report(info);
        return int(m_w - base);
    }

private:
    static bool IsSpecial(char c) { return c == '\r' || c == 0 || c == 0x1A; }

    // Moves the bytes before the next CR, NUL or 0x1A (or limit) down, 16 at a time. With the
    // write position 16 or more behind, a whole 16 bytes stored there only ever lands on bytes
    // already read; what lies beyond the special byte is written over next.
    void MoveDown(const char* limit) {
        const char* q = m_r;
        char* w = m_w;
#if defined(__SSE2__)
        for (; limit - q >= 16; q += 16, w += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
            m_vHigh = _mm_or_si128(m_vHigh, v);
            if (const unsigned m = SpecialMask(v)) {
                const int i = __builtin_ctz(m);
                m_r = q + i;
                m_w = w + i;
                return;
            }
        }
#endif
        while (q < limit && !IsSpecial(*q)) {
            m_cHigh |= static_cast<unsigned char>(*q);
            *w++ = *q++;
        }
        m_r = q;
        m_w = w;
    }
#if defined(__SSE2__)
    static unsigned SpecialMask(__m128i v) {
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                      _mm_cmpeq_epi8(v, _mm_setzero_si128())),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8(0x1A)));
        return unsigned(_mm_movemask_epi8(hit));
    }
#endif

    // Bytes before the next CR, NUL or 0x1A (or limit), looked at 16 at a time.
    int Plain(const char* limit) {
        const char* q = m_r;
#if defined(__SSE2__)
        for (; limit - q >= 16; q += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            m_vHigh = _mm_or_si128(m_vHigh, v);
            if (const unsigned m = SpecialMask(v))
                return int(q - m_r) + __builtin_ctz(m);
        }
#endif
        while (q < limit && !IsSpecial(*q))
            m_cHigh |= static_cast<unsigned char>(*q++);
        return int(q - m_r);
    }
    void Keep(int n) {
        if (m_w != m_r)
            Copy(n);
        m_w += n;
        m_r += n;
    }
    // Moves n bytes down to the write position. Once the two are 16 or more apart, whole
    // 16-byte pieces cannot overlap, and the last piece ends exactly at n.
    void Copy(int n) const {
#if defined(__SSE2__)
        if (n >= 16 && m_r - m_w >= 16) {
            const auto* src = reinterpret_cast<const __m128i*>(m_r);
            auto* dst = reinterpret_cast<__m128i*>(m_w);
            for (int i = 0; i + 16 <= n; i += 16)
                _mm_storeu_si128(dst++, _mm_loadu_si128(src++));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_w + n - 16),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_r + n - 16)));
            return;
        }
#endif
        if (n < 16) {
            for (int i = 0; i < n; ++i)
                m_w[i] = m_r[i];
            return;
        }
        std::memmove(m_w, m_r, size_t(n));
    }
    void Special(const char* end) {
        const char c = *m_r;
        if (c == 0x1A && m_bFile) {
            m_bCut = true;
            return;
        }
        ++m_r;
        if (c == 0x1A) {
            *m_w++ = c;
        } else if (c == 0) {
            *m_w++ = 0;
            ++m_nNul;
        } else if (m_r < end && *m_r == '\n') {
            ++m_nFolded; // the LF goes on as plain text
        } else {
            *m_w++ = '\n';
            ++m_nLoneCR;
        }
    }

    const char* m_r;
    char* m_w;
    const bool m_bFile;
};

} // namespace

int FoldTextImage(char* p, int n, CTextFileContent& info) {
    CLineEndFolder folder(p);
    folder.Feed(p + n, true);
    return folder.Finish(p, info);
}

int FoldLineEnds(char* p, int n) {
    CLineEndFolder folder(p, false);
    folder.Feed(p + n, true);
    CTextFileContent info;
    return folder.Finish(p, info);
}

// Large texts get a block aligned for huge pages: filling 100 MB through 4 KB page faults
// costs several times the read itself. It stays a malloc block for realloc and free.
static char* AllocateText(size_t n) {
    return static_cast<char*>(HugePages::AllocateLarge(n));
}

namespace {

// Folds a file's bytes from the read buffer into the text and records the line lengths on the
// way, so the text is written once and never scanned again for its lines. The text gets 16-byte
// stores that may run up to 16 bytes past what is kept; the next store or the NUL covers them.
class CReadFolder : CFoldCounts {
public:
    static constexpr size_t kSlack = 16;

    CReadFolder(char* text, std::vector<int32_t>& lines)
        : m_w(text), m_lineStart(text), m_lines(lines) {}

    // Folds from p towards end and returns where it stopped: unless last, a few bytes (a CR
    // among them, waiting for its LF) are left to come again before the next ones. The bytes up
    // to 32 past end must be readable.
    const char* Feed(const char* p, const char* end, bool last) {
#if defined(__SSE2__)
        if (!m_bCut)
            p = Blocks(p, end);
#endif
        return Bytes(p, end, last);
    }
    bool Cut() const {
        return m_bCut;
    }
    int Finish(char* base, CTextFileContent& info) {
        *m_w = 0;
        m_lines.Push(int32_t(m_w - m_lineStart) + 1);
        m_lines.Finish();
        Report(info);
        return int(m_w - base);
    }

private:
    void EndLine() {
        m_lines.Push(int32_t(m_w - m_lineStart));
        m_lineStart = m_w;
    }

#if defined(__SSE2__)
    static unsigned Mask(__m128i v, char c) {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    }
    static void Store(char* w, const char* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
    // Sixteen bytes at a time while the byte after them is there to look at. The state is
    // kept in locals, which stay in registers across the line pushes.
    const char* Blocks(const char* q, const char* end) {
        char* w = m_w;
        char* lineStart = m_lineStart;
        __m128i high = m_vHigh;
        int nFolded = 0, nLoneCR = 0, nNul = 0;
        bool cut = false;
        auto endLine = [&] {
            m_lines.Push(int32_t(w - lineStart));
            lineStart = w;
        };
        for (; end - q > 16; q += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            high = _mm_or_si128(high, v);
            const unsigned lf = Mask(v, '\n'), cr = Mask(v, '\r');
            // A CR LF pair inside the block is one step, at its CR.
            unsigned m = (lf & ~((cr & (lf >> 1)) << 1)) | cr;
            unsigned nul = Mask(v, 0);
            if (const unsigned cuts = Mask(v, 0x1A)) {
                const unsigned first = cuts & (0u - cuts);
                m = (m & (first - 1)) | first;
                nul &= first - 1;
            }
            if (nul) // rare, and without a popcnt instruction the count is a call
                nNul += __builtin_popcount(nul);
            int from = 0;
            for (; m; m &= m - 1) {
                const int i = __builtin_ctz(m);
                Store(w, q + from);
                w += i - from;
                from = i + 1;
                const char c = q[i];
                if (c == 0x1A) {
                    cut = true;
                    break;
                }
                if (c == '\r' && q[i + 1] == '\n') {
                    ++nFolded;
                    if (i == 15)
                        continue; // the LF ends the line in the next block
                    from = i + 2; // the pair's LF has no bit of its own
                } else if (c == '\r') {
                    ++nLoneCR;
                }
                *w++ = '\n';
                endLine();
            }
            if (cut)
                break;
            Store(w, q + from);
            w += 16 - from;
        }
        m_w = w;
        m_lineStart = lineStart;
        m_vHigh = high;
        m_nFolded += nFolded;
        m_nLoneCR += nLoneCR;
        m_nNul += nNul;
        m_bCut = cut;
        return q;
    }
#endif

    const char* Bytes(const char* q, const char* end, bool last) {
        for (; !m_bCut && q < end; ++q) {
            const char c = *q;
            m_cHigh |= static_cast<unsigned char>(c);
            if (c == '\r') {
                if (q + 1 == end && !last)
                    return q;
                if (q + 1 < end && q[1] == '\n') {
                    ++m_nFolded;
                    continue;
                }
                *m_w++ = '\n';
                ++m_nLoneCR;
                EndLine();
            } else if (c == 0x1A) {
                m_bCut = true;
            } else {
                *m_w++ = c;
                if (c == '\n')
                    EndLine();
                m_nNul += c == 0;
            }
        }
        return q;
    }

    char* m_w;
    char* m_lineStart;
    CPieceSink<int32_t> m_lines;
};

// The kernel clears every fresh page of the text before the fold can write to it. A second
// thread has the pages made ready ahead of the fold, so that the clearing and the fold overlap;
// no byte of the text is touched by it.
class CPrefault {
public:
    // Nothing when n is 0.
    CPrefault(char* p, size_t n) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        if (n == 0)
            return;
        try {
            m_thread = std::thread([this, p, n] { Populate(p, n); });
        } catch (const std::system_error&) {
            // no thread: the fold's own writes fault the pages in
        }
#else
        (void)p;
        (void)n;
#endif
    }
    CPrefault(const CPrefault&) = delete;
    CPrefault& operator=(const CPrefault&) = delete;
    ~CPrefault() {
        Stop();
    }
    // Before the text is freed or handed on.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Populate(char* p, size_t n) {
        // The text starts on a huge page: whole pages from there, the last one cut to n.
        for (size_t at = 0; at < n && !m_stop; at += HugePages::kSize) {
            const size_t len = std::min(HugePages::kSize, n - at);
            if (::madvise(p + at, len, MADV_POPULATE_WRITE) != 0)
                return; // an older kernel; the fold faults the rest in
        }
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Reads the file a piece at a time into a ring of buffers. A large file is read on a second
// thread, so that the kernel's copy overlaps the fold of the piece before.
class CPieceReader {
public:
    struct Piece {
        char* data; // kHead bytes of room before it, kTail readable bytes after it
        size_t got;
        bool last;
    };
    static constexpr size_t kPiece = size_t(256) << 10, kHead = 32, kTail = 32, kSlots = 4;

    CPieceReader(std::FILE* f, size_t size, bool threaded)
        : m_f(f), m_size(size), m_nSlots(threaded ? kSlots : 1),
          m_buf(new (std::nothrow) char[m_nSlots * kSlot]) {
        if (!m_buf || !threaded)
            return;
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // read on this thread instead
        }
    }
    CPieceReader(const CPieceReader&) = delete;
    CPieceReader& operator=(const CPieceReader&) = delete;
    ~CPieceReader() { Stop(); }

    bool HasMemory() const { return m_buf != nullptr; }
    // Whether a read failed, once the last piece is in.
    bool Failed() const { return m_bFailed; }

    Piece Next() {
        const size_t k = m_nNext;
        if (!m_thread.joinable()) {
            ReadInto(k);
        } else {
            for (size_t n = m_filled.load(std::memory_order_acquire); n <= k;
                 n = m_filled.load(std::memory_order_acquire))
                m_filled.wait(n);
        }
        return {Data(k), m_got[k % kSlots], m_last[k % kSlots]};
    }
    // The piece from Next is no longer needed.
    void Release() {
        m_consumed.store(++m_nNext, std::memory_order_release);
        m_consumed.notify_one();
    }
    void Stop() {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_consumed.fetch_add(1);
        m_consumed.notify_one();
        m_thread.join();
    }

private:
    static constexpr size_t kSlot = kHead + kPiece + kTail;

    char* Data(size_t k) const { return m_buf.get() + (k % m_nSlots) * kSlot + kHead; }
    // Reads piece k into its slot; false once it is the last.
    bool ReadInto(size_t k) {
        const size_t want = std::min(kPiece, m_size - m_done);
        const size_t got = std::fread(Data(k), 1, want, m_f);
        m_done += got;
        m_bFailed = got < want && std::ferror(m_f);
        m_got[k % kSlots] = got;
        m_last[k % kSlots] = got < want || m_done == m_size;
        return !m_last[k % kSlots];
    }
    void Run() {
        for (size_t k = 0; !m_stop; ++k) {
            for (size_t c = m_consumed.load(std::memory_order_acquire); k >= c + kSlots;
                 c = m_consumed.load(std::memory_order_acquire)) {
                if (m_stop)
                    return;
                m_consumed.wait(c);
            }
            if (m_stop)
                return;
            const bool more = ReadInto(k);
            m_filled.store(k + 1, std::memory_order_release);
            m_filled.notify_one();
            if (!more)
                return;
        }
    }

    std::FILE* const m_f;
    const size_t m_size;
    const size_t m_nSlots;
    std::unique_ptr<char[]> m_buf;
    size_t m_done = 0;
    size_t m_nNext = 0;
    size_t m_got[kSlots] = {};
    bool m_last[kSlots] = {};
    bool m_bFailed = false;
    std::atomic<size_t> m_filled{0}, m_consumed{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Files from this size on are read and prepared on helper threads.
constexpr size_t kLargeFile = size_t(8) << 20;

} // namespace

ETextRead ReadTextFile(const std::string& path, CTextFileContent& out) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return ETextRead::CannotOpen; // a folder opens for reading but holds no text
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return ETextRead::CannotOpen;
    const auto size = fs::file_size(path, ec);
    if (ec || size >= uintmax_t(INT_MAX) - CReadFolder::kSlack) {
        std::fclose(f);
        return ec ? ETextRead::CannotOpen : ETextRead::TooLarge;
    }
    char* p = AllocateText(size_t(size) + 1 + CReadFolder::kSlack);
    const bool large = size >= kLargeFile && std::thread::hardware_concurrency() > 1;
    CPieceReader reader(f, size_t(size), large);
    if (!p || !reader.HasMemory()) {
        std::free(p);
        std::fclose(f);
        return ETextRead::TooLarge;
    }
    std::vector<int32_t> lines;
    CPrefault prefault(p, large ? size_t(size) + 1 : 0);
    CReadFolder folder(p, lines);
    // The bytes the fold leaves at the end of a piece go in front of the next.
    char carried[CPieceReader::kHead];
    size_t carry = 0;
    for (;;) {
        const CPieceReader::Piece piece = reader.Next();
        char* start = piece.data - carry;
        std::memcpy(start, carried, carry);
        const char* end = piece.data + piece.got;
        const char* rest = folder.Feed(start, end, piece.last);
        if (piece.last || folder.Cut())
            break;
        carry = size_t(end - rest); // under 17 bytes
        std::memcpy(carried, rest, carry);
        reader.Release();
    }
    reader.Stop();
    prefault.Stop();
    std::fclose(f);
    if (reader.Failed()) {
        std::free(p);
        return ETextRead::CannotOpen;
    }
    std::free(out.pText);
    out.nLoneCR = 0;
    out.nLength = folder.Finish(p, out);
    if (folder.Cut() && large) {
        // The helper made the whole size ready: give back what the text ends before.
        if (char* fit = static_cast<char*>(std::realloc(p, size_t(out.nLength) + 1)))
            p = fit;
    }
    out.pText = p;
    out.lineLengths.swap(lines);
    return ETextRead::Ok;
}

namespace {

// Copies n bytes of text to out with each LF written as CR LF, sixteen bytes at a time where
// no LF is among them; out has room for 2 n bytes. Returns the bytes written.
size_t ExpandLineEnds(const char* p, size_t n, char* out) {
    char* o = out;
    size_t i = 0;
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if (!mask) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            o += 16;
            continue;
        }
        size_t from = i;
        for (; mask; mask &= mask - 1) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            std::memcpy(o, p + from, at - from);
            o += at - from;
            *o++ = '\r';
            *o++ = '\n';
            from = at + 1;
        }
        std::memcpy(o, p + from, i + 16 - from);
        o += i + 16 - from;
    }
    for (; i < n; ++i) {
        if (p[i] == '\n')
            *o++ = '\r';
        *o++ = p[i];
    }
    return size_t(o - out);
}

// Writes the text converting LF to CR LF unless bUnix: converted in blocks, so that the file is
// written by a few large writes.
bool WriteBody(std::FILE* f, const char* text, int n, bool bUnix) {
    if (bUnix)
        return std::fwrite(text, 1, size_t(n), f) == size_t(n);
    constexpr size_t kChunk = size_t(1) << 19;
    std::unique_ptr<char[]> block(new (std::nothrow) char[2 * kChunk]);
    if (!block)
        return false;
    for (size_t done = 0; done < size_t(n);) {
        const size_t take = std::min(kChunk, size_t(n) - done);
        const size_t nOut = ExpandLineEnds(text + done, take, block.get());
        if (std::fwrite(block.get(), 1, nOut, f) != nOut)
            return false;
        done += take;
    }
    return true;
}

} // namespace

bool WriteTextInPlace(const std::string& path, const char* text, int n, bool bUnix,
                      bool ownerOnly) {
    return WriteFileInPlace(
        path, [&](std::FILE* f) { return WriteBody(f, text, n, bUnix); }, ownerOnly);
}

bool SaveTextFile(const std::string& path, const char* text, int n, bool bUnix) {
    return SaveFileSafely(path, [&](std::FILE* f) { return WriteBody(f, text, n, bUnix); });
}

std::string AbsoluteFilePath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}
