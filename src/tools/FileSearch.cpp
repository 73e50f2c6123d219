/*
 * Searches the files of a folder, and of its subfolders on request, for a text or a pattern and
 * reports each matching line once to a sink. SearchFiles starts the recursion in SearchDir, which
 * hands fitting files to SearchFile; ReadAndSearch cuts the contents into blocks of whole lines
 * for SearchLines. The buffer, the visited folders, the progress counts and the stop state are
 * shared members, so one object runs one search at a time. Errors become messages, and the search
 * goes on with the next entry.
 */
#include "tools/FileSearch.h"

#include "common/ByteScan.h"
#include "regexp/FindText.h"
#include "regexp/RegExp.h"
#include "shell/FileClass.h"
#include "tools/FileTypes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starting size of the buffer. Ten doublings give exactly kMaxBuffer, 2^30 bytes, which still fits
// the int offsets in SearchLines.
constexpr size_t kChunk = 1 << 20;
// A line longer than this is searched in pieces of this size (the buffer stops growing).
constexpr size_t kMaxBuffer = size_t(1) << 30;

int CountLF(const char* p, const char* end) {
    int n = 0;
    ByteScan::ForEach(p, end, '\n', [&n](const char*) { ++n; });
    return n;
}

// Sets and line ends are the only items that can look past a line's end; a pattern with a
// set that holds CR or LF, or with a "$", is searched line by line.
bool PatternStaysInLine(const CRegExp& re) {
    for (const CRegItem& item : re.Items()) {
        if (item.nType == REG_EOL)
            return false;
        if (item.nType == REG_SET && (item.data['\n'] || item.data['\r']))
            return false;
    }
    return true;
}

struct CDirHandle {
    DIR* m_p = nullptr;
    ~CDirHandle() {
        if (m_p)
            closedir(m_p);
    }
};

// Closes the descriptor on every return path. A negative value means there is nothing to close,
// which is how SearchDir gives its descriptor away.
struct CFd {
    int m_fd = -1;
    ~CFd() {
        if (m_fd >= 0)
            close(m_fd);
    }
};

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

std::string SearchingForLine(std::string_view what) {
    return "Searching for \"" + std::string(what) + "\"...";
}

std::string OccurrencesLine(int nHits) {
    return std::to_string(nHits) + " occurances found";
}

std::string CannotOpenLine(std::string_view path) {
    return "Cannot open " + std::string(path);
}

std::string UnicodeLine(std::string_view path) {
    return std::string(path) + " is Unicode: cannot read";
}

// The pattern is kept as a pointer and must outlive the search. A plain text that is empty or
// holds a line feed cannot match within a line, so its files are read, classified and counted but
// not searched.
CFileSearch::CFileSearch(std::string what, int nOptions, CRegExp* pPattern, CFileSearchSink& sink)
    : m_strWhat(std::move(what)), m_nOptions(nOptions), m_pPattern(pPattern), m_sink(sink) {
    if (m_nOptions & REG_OPT_REGEXP)
        m_bBlockSearch = m_pPattern && PatternStaysInLine(*m_pPattern);
    else
        m_bNeverHits = m_strWhat.find('\n') != std::string::npos || m_strWhat.empty();
}

// Once seen, the request stays in m_bStopped until the next SearchFiles, so all levels of the
// recursion unwind even if the flag is cleared meanwhile.
bool CFileSearch::StopRequested() {
    if (m_pStop && m_pStop->load(std::memory_order_relaxed))
        m_bStopped = true;
    return m_bStopped;
}

int CFileSearch::SearchFiles(const std::string& dir, const std::string& normalizedTypes) {
    m_strTypes = normalizedTypes;
    m_visited.clear();
    m_bStopped = false;
    return SearchDir(dir);
}

int CFileSearch::SearchDir(const std::string& dir) {
    CFd fd;
    fd.m_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    // The identity is taken from the open descriptor, so it belongs to the very folder that is
    // read below.
    if (fd.m_fd < 0 || fstat(fd.m_fd, &st) != 0) {
        m_sink.OnMessage(CannotOpenLine(dir));
        return 0;
    }
    // Each folder once: a link back to a folder above ends here.
    if (!m_visited.insert({std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}).second)
        return 0;
    CDirHandle handle;
    handle.m_p = fdopendir(fd.m_fd);
    if (!handle.m_p) {
        m_sink.OnMessage(CannotOpenLine(dir));
        return 0;
    }
    // closedir closes the descriptor as well; without this line it would be closed twice.
    fd.m_fd = -1; // owned by the directory stream now
    ++m_progress.m_nFolders;

    struct CEntry {
        std::string m_strName;
        unsigned char m_nType;
    };
    std::vector<CEntry> entries;
    while (const dirent* pEntry = readdir(handle.m_p)) {
        const char* pszName = pEntry->d_name;
        if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0)
            continue;
        entries.push_back({pszName, pEntry->d_type});
    }
    // The system lists a folder in no particular order.
    std::sort(entries.begin(), entries.end(),
              [](const CEntry& a, const CEntry& b) { return a.m_strName < b.m_strName; });

    int nHits = 0;
    for (const CEntry& entry : entries) {
        if (StopRequested())
            break;
        const std::string path = JoinPath(dir, entry.m_strName);
        bool bDir = entry.m_nType == DT_DIR;
        bool bFile = entry.m_nType == DT_REG;
        // Links and entries of unknown type are looked up through stat, which follows links. What
        // is neither folder nor regular file, such as a pipe or device, is then passed over.
        if (!bDir && !bFile) {
            struct stat target {};
            if (stat(path.c_str(), &target) != 0) {
                if (entry.m_nType == DT_LNK)
                    continue; // a dangling link names no file
                m_sink.OnMessage(CannotOpenLine(path));
                continue;
            }
            bDir = S_ISDIR(target.st_mode);
            bFile = S_ISREG(target.st_mode);
        }
        if (bDir) {
            if (m_nOptions & FIF_OPT_SUBFOLDERS)
                nHits += SearchDir(path);
        } else if (bFile && FileTypeMatches(m_strTypes, entry.m_strName)) {
            nHits += SearchFile(path);
        }
    }
    return nHits;
}

int CFileSearch::SearchFile(const std::string& path) {
    CFd fd;
    fd.m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd.m_fd < 0) {
        m_sink.OnMessage(CannotOpenLine(path));
        return 0;
    }
    return ReadAndSearch(fd.m_fd, path);
}

// Returns the hits found so far if a read fails midway. The buffer keeps its grown size for the
// next file.
int CFileSearch::ReadAndSearch(int fd, const std::string& path) {
    if (m_buffer.size() < kChunk)
        m_buffer.resize(kChunk);
    size_t nHeld = 0;
    bool bEof = false;
    bool bKnown = false;
    int nLine = 1;
    int nHits = 0;
    while (!bEof && !StopRequested()) {
        // Full here means that the held bytes contain no line end yet, so the buffer grows to take
        // in the rest of the line.
        if (nHeld == m_buffer.size() && m_buffer.size() < kMaxBuffer)
            m_buffer.resize(m_buffer.size() * 2);
        char* p = m_buffer.data();
        // At kMaxBuffer there may be no room left. Reading is then skipped, since a read of 0
        // bytes returns 0 and would pass for the end of the file.
        if (nHeld < m_buffer.size()) {
            const ssize_t nRead = read(fd, p + nHeld, m_buffer.size() - nHeld);
            if (nRead < 0) {
                if (errno == EINTR)
                    continue;
                m_sink.OnMessage(CannotOpenLine(path));
                return nHits;
            }
            bEof = nRead == 0;
            nHeld += size_t(nRead);
        }
        if (!bKnown) {
            // One read may return less than asked, so the file is judged only once enough bytes
            // are held or it has ended.
            if (nHeld < kClassifyBytes && !bEof)
                continue;
            const int nClass = ClassifyBytes(reinterpret_cast<const unsigned char*>(p),
                                             std::min(nHeld, kClassifyBytes));
            if (nClass == FILECLASS_UTF16)
                m_sink.OnMessage(UnicodeLine(path));
            if (!IsTextClass(nClass))
                return 0;
            bKnown = true;
            ++m_progress.m_nFiles;
        }
        size_t nUse = nHeld;
        // Only whole lines are searched; the rest moves to the front for the next round. Holding
        // "a\nb\nfo" gives nUse 4, nLine goes from 1 to 3, and "fo" stays. At the end of the file,
        // or with a full largest buffer, everything held is used.
        if (!bEof && nHeld < kMaxBuffer) {
            const void* pLast = memrchr(p, '\n', nHeld);
            if (!pLast)
                continue; // the line goes on: read more
            nUse = size_t(static_cast<const char*>(pLast) - p) + 1;
        }
        if (!m_bNeverHits)
            nHits += SearchLines(path, p, int(nUse), nLine);
        nLine += CountLF(p, p + nUse);
        std::memmove(p, p + nUse, nHeld - nUse);
        nHeld -= nUse;
    }
    return nHits;
}

// Gives the next place worth a look at or after nPos, or a negative value for none. Without block
// search it returns nPos, a line start, so each line is tested in turn by LineHasHit.
int CFileSearch::NextCandidate(std::string_view block, int nPos) {
    if (!(m_nOptions & REG_OPT_REGEXP))
        return FindText(block, m_strWhat, nPos, (m_nOptions & 7) | REG_OPT_FORWARD);
    if (!m_bBlockSearch)
        return nPos;
    int nLength = 0;
    const int nAt = m_pPattern->Search(block, nPos, nLength, REG_OPT_FORWARD);
    if (nAt < 0 && m_pPattern->HasMatchError()) {
        // Stays off for the files that follow too, as nothing turns it on again.
        m_bBlockSearch = false; // the engine's report comes from the line that causes it
        return nPos;
    }
    return nAt;
}

bool CFileSearch::LineHasHit(std::string_view line) {
    if (!(m_nOptions & REG_OPT_REGEXP))
        return FindText(line, m_strWhat, 0, (m_nOptions & 7) | REG_OPT_FORWARD) >= 0;
    int nLength = 0;
    return m_pPattern->Search(line, 0, nLength, REG_OPT_FORWARD) >= 0;
}

// A block search finds a candidate; its line is then tested on its own, so that a line is a
// hit exactly when a search of that line alone finds something. A plain text without CR needs
// no second test: its match lies inside the line, away from the CR of a CR LF end.
int CFileSearch::SearchLines(const std::string& path, const char* p, int n, int nFirstLine) {
    const std::string_view block(p, size_t(n));
    // The text "x\r" is found in the block "x\r\n", but the line without its CR is just "x", so
    // the second test rejects it.
    const bool bRetest = (m_nOptions & REG_OPT_REGEXP) || m_strWhat.find('\r') != std::string::npos;
    int nHits = 0;
    int nLine = nFirstLine;
    int nCounted = 0;
    for (int nPos = 0; nPos < n;) {
        const int nAt = NextCandidate(block, nPos);
        if (nAt < 0 || StopRequested())
            break;
        const void* pLF = std::memchr(p + nAt, '\n', size_t(n - nAt));
        const int nEnd = pLF ? int(static_cast<const char*>(pLF) - p) : n;
        const void* pPrev = nAt > nPos ? memrchr(p + nPos, '\n', size_t(nAt - nPos)) : nullptr;
        // nPos is at a line start, so with no line feed between it and the match the line begins
        // at nPos. In "ab\ncd\n" a match at 3 finds the line feed at 2 and gives nStart 3 and nEnd
        // 5.
        const int nStart = pPrev ? int(static_cast<const char*>(pPrev) - p) + 1 : nPos;
        // Counting goes on from nCounted, so no line feed in the block is counted twice, however
        // many candidates there are.
        nLine += CountLF(p + nCounted, p + nStart);
        nCounted = nStart;
        int nTextEnd = nEnd;
        if (pLF && nTextEnd > nStart && p[nTextEnd - 1] == '\r')
            --nTextEnd;
        const std::string_view line(p + nStart, size_t(nTextEnd - nStart));
        if (!bRetest || LineHasHit(line)) {
            m_sink.OnHit(path, nLine, line);
            ++nHits;
            ++m_progress.m_nHits;
        }
        // Moves past the whole line, so several matches in one line make one hit.
        nPos = nEnd + 1;
    }
    return nHits;
}
