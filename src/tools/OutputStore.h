// The lines of an output list: hits (file, line number, text) and message lines. A million
// hits are kept compactly: the texts in large blocks, each file name once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct COutputLine {
    int nLine = -1;      // 1-based line of a hit; -1 for a message line
    std::string strFile; // the file's path, or the message
    std::string strText; // the hit line's text (empty for a message)
};

class COutputStore {
public:
    void Add(std::string_view file, int nLine, std::string_view text);
    void AddMessage(std::string_view message) { Add(message, -1, {}); }
    void Clear();

    std::size_t Count() const { return m_entries.size(); }
    int LineNumber(std::size_t i) const { return m_entries[i].m_nLine; }
    std::string_view File(std::size_t i) const { return m_files[m_entries[i].m_nFile]; }
    std::string_view Text(std::size_t i) const;
    COutputLine Line(std::size_t i) const;
    // strFile, "(%d):" with the line number when it is >= 0, strText; tabs as four spaces.
    std::string DisplayText(std::size_t i) const;

private:
    struct CEntry {
        std::int32_t m_nLine;
        std::uint32_t m_nFile;
        std::uint32_t m_nBlock;
        std::uint32_t m_nOffset;
        std::uint32_t m_nLength;
    };
    std::vector<CEntry> m_entries;
    std::vector<std::string> m_files;
    std::vector<std::string> m_blocks; // reserved once, never moved
};

// Every tab of text replaced by four spaces.
std::string ExpandTabs(std::string_view text);
