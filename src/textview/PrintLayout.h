// The page layout of a printed text: lines wrapped to the printable width, the start of each
// page found on demand and kept, and the header and footer with their field codes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Advance widths of the bytes 0..255 in the printer font, device units.
using CPrintWidths = std::array<int, 256>;

// Widths of the characters past ASCII of a UTF-8 text, each asked of the font once.
class CPrintCharWidths {
public:
    explicit CPrintCharWidths(std::function<int(uint32_t)> fnWidth)
        : m_fnWidth(std::move(fnWidth)) {}
    int Width(uint32_t cp);

private:
    std::function<int(uint32_t)> m_fnWidth;
    std::unordered_map<uint32_t, int> m_widths;
};

struct CPrintLine {
    std::string m_strText; // what is printed, tabs made spaces
    int m_nConsumed = 0;   // source bytes it stands for, its line feed included
};

// One printed line from p of text[0, len): to its line feed or the end when it fits in width,
// else cut at the last white space (the next line starts at the next word) or, in one long
// word, before the byte that does not fit. A line never consumes nothing while text is left.
// With pUtf8 the text is UTF-8: a sequence is one character of the width pUtf8 gives (a byte
// outside any sequence has the width of U+FFFD), never cut, and one column for the tabs.
CPrintLine WrapPrintLine(const char* text, int len, int p, int width, const CPrintWidths& widths,
                         int tabSize, CPrintCharWidths* pUtf8 = nullptr);

// Page starts, each found once: entry k is the offset where page k + 1 begins.
class CPageTable {
public:
    CPageTable(const char* text, int len, int linesPerPage, int width, const CPrintWidths& widths,
               int tabSize, CPrintCharWidths* pUtf8 = nullptr);
    // The start of page index k (0-based), or -1 when the text ends before it.
    int PageStart(int k);
    // Pages of the whole text (walks to the end once); an empty text has one page.
    int PageCount();
    int LinesPerPage() const { return m_nLines; }
    // The lines printed on page index k.
    std::vector<std::string> PageLines(int k);

private:
    const char* m_pText;
    int m_nLen, m_nLines, m_nWidth, m_nTab;
    const CPrintWidths& m_widths;
    CPrintCharWidths* m_pUtf8;
    std::vector<int> m_starts{0};
    bool m_bComplete = false;
};

struct CPrintFields {
    std::string m_strTitle; // "$F"
    std::string m_strPath;  // "$P"
    int m_nPage = 1;        // "$N"
    std::string m_strTime;  // "$T"
    std::string m_strDate;  // "$D"
};

enum class EPrintAlign { Left, Center, Right };

struct CPrintHeading {
    std::string m_strText;
    EPrintAlign m_align = EPrintAlign::Left;
};

// The codes replaced in one pass from left to right, so a value holding "$N" stays as it is;
// "$R" wins over "$C"; tabs become spaces and line ends go.
CPrintHeading ExpandPrintCodes(std::string_view pattern, const CPrintFields& fields);

// "%H: %M" and "%A, %B %d, %Y" with English names.
std::string PrintTime(int hour, int minute);
std::string PrintDate(int weekday, int month, int day, int year); // weekday 0 = Sunday
