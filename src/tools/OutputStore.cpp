/*
 * Lines go in through Add, which appends the text to the last block and records where it lies; the
 * readers turn an entry back into views or strings. Row numbers index the entries unchecked, and
 * Clear ends the life of views handed out.
 */
#include "tools/OutputStore.h"

namespace {
constexpr std::size_t kBlock = 1 << 20;
}

void COutputStore::Add(std::string_view file, int nLine, std::string_view text) {
    // Hits arrive file by file, so a file name repeats the one before it or is new.
    if (m_files.empty() || m_files.back() != file)
        m_files.emplace_back(file);
    // A text never spans two blocks: with 60 bytes left, one of 100 bytes opens a new block. One
    // longer than kBlock gets a block reserved to its size.
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < text.size()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlock, text.size()));
    }
    std::string& block = m_blocks.back();
    // The offset is the block's size before the append below, so the entry has to come first.
    m_entries.push_back({nLine, std::uint32_t(m_files.size() - 1),
                         std::uint32_t(m_blocks.size() - 1), std::uint32_t(block.size()),
                         std::uint32_t(text.size())});
    block.append(text);
}

void COutputStore::Clear() {
    m_entries.clear();
    m_files.clear();
    m_blocks.clear();
}

std::string_view COutputStore::Text(std::size_t i) const {
    const CEntry& e = m_entries[i];
    return std::string_view(m_blocks[e.m_nBlock]).substr(e.m_nOffset, e.m_nLength);
}

COutputLine COutputStore::Line(std::size_t i) const {
    return {LineNumber(i), std::string(File(i)), std::string(Text(i))};
}

std::string COutputStore::DisplayText(std::size_t i) const {
    std::string text(File(i));
    if (LineNumber(i) >= 0) {
        text += '(';
        text += std::to_string(LineNumber(i));
        text += "):";
    }
    text += Text(i);
    // Expanded last, so tabs in the file name or message are replaced too.
    return ExpandTabs(text);
}

std::string ExpandTabs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}
