// Find in files: the walk over a directory (and its subdirectories) and the line-by-line
// search of each text file in it. It runs on any thread: what it finds goes to a sink, and a
// stop flag set from elsewhere ends it between blocks of a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CRegExp;

// Search option bits beyond the pattern engine's forward, match-case, whole-word, pattern.
constexpr int FIF_OPT_SUBFOLDERS = 16;
constexpr int FIF_OPT_PANE2 = 32;

class CFileSearchSink {
public:
    virtual ~CFileSearchSink() = default;
    virtual void OnHit(const std::string& path, int nLine, std::string_view text) = 0;
    virtual void OnMessage(const std::string& text) = 0;
};

struct CSearchProgress {
    std::atomic<std::int64_t> m_nFolders{0};
    std::atomic<std::int64_t> m_nFiles{0};
    std::atomic<std::int64_t> m_nHits{0};
};

// The message lines of a search.
std::string SearchingForLine(std::string_view what);
std::string OccurrencesLine(int nHits);
std::string CannotOpenLine(std::string_view path);
std::string UnicodeLine(std::string_view path);

class CFileSearch {
public:
    // what: the text searched (escapes already replaced); pPattern: compiled when the options
    // have the pattern bit, owned by the caller and used by this search alone.
    CFileSearch(std::string what, int nOptions, CRegExp* pPattern, CFileSearchSink& sink);

    void SetStopFlag(const std::atomic<bool>* pStop) { m_pStop = pStop; }
    const CSearchProgress& Progress() const { return m_progress; }

    // Searches the files of dir whose names match the normalised types; the number of hits.
    int SearchFiles(const std::string& dir, const std::string& normalizedTypes);
    bool WasStopped() const { return m_bStopped; }

    // The hits of one buffer of whole lines (LF ends, CR LF read as LF), numbered from
    // nFirstLine; the number of hits. Public for the benchmarks.
    int SearchLines(const std::string& path, const char* p, int n, int nFirstLine);

private:
    bool StopRequested();
    int SearchDir(const std::string& dir);
    int SearchFile(const std::string& path);
    int ReadAndSearch(int fd, const std::string& path);
    bool LineHasHit(std::string_view line);
    int NextCandidate(std::string_view block, int nPos);

    std::string m_strWhat;
    int m_nOptions;
    CRegExp* m_pPattern;
    CFileSearchSink& m_sink;
    std::string m_strTypes;
    bool m_bNeverHits = false;   // a plain text holding an LF is in no line
    bool m_bBlockSearch = false; // a search over a block finds every line's hit
    const std::atomic<bool>* m_pStop = nullptr;
    bool m_bStopped = false;
    CSearchProgress m_progress;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_visited; // device, inode
    std::vector<char> m_buffer;
};
