// The rewrites of the "Format selection" commands, indent and unindent, and the text of an
// inserted file, as pure functions of the text. Each rewrite returns the pieces it changes
// (front to back, not overlapping); the editing model applies them in one undo step.
#pragma once

#include "common/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

// [nPos, nPos + nRemoved) of the text becomes nCount copies of ch.
struct CTextPiece {
    int nPos = 0;
    int nRemoved = 0;
    char ch = 0;
    int nCount = 0;

    int Growth() const { return nCount - nRemoved; }
    bool operator==(const CTextPiece&) const = default;
};

namespace TextFormat {

// A tab size the layout can use: below 1 is taken as the default of 4.
int UsableTabSize(int nTabSize);

// Runs of spaces that reach a tab stop become one tab, for runs that start at or after lo
// and end at or before hi; the walk keeps columns from the start of lo's line (in UTF-8 a
// character takes one column, a wide one two).
std::vector<CTextPiece> Tabify(std::string_view text, int lo, int hi, int nTabSize,
                               ETextEncoding e = ETextEncoding::Windows1252);
// Every tab in [lo, hi) becomes the spaces that reach the same column.
std::vector<CTextPiece> Untabify(std::string_view text, int lo, int hi, int nTabSize,
                                 ETextEncoding e = ETextEncoding::Windows1252);
// The spaces and tabs at the start of every line that starts in [lo, hi).
std::vector<CTextPiece> TrimLeft(std::string_view text, int lo, int hi);
// The spaces and tabs before every line end in [lo, hi].
std::vector<CTextPiece> TrimRight(std::string_view text, int lo, int hi);
// A tab at the start of each of lines [first, end) (their starts given).
std::vector<CTextPiece> IndentLines(const std::vector<int>& lineStarts);
// One leading tab off each of those lines that starts with one.
std::vector<CTextPiece> UnindentLines(std::string_view text, const std::vector<int>& lineStarts);

// The bytes [from, to) of text with the pieces (all inside it) applied.
std::string ApplyPieces(std::string_view text, int from, int to,
                        const std::vector<CTextPiece>& pieces);

// The Windows-1252 case mapping of every byte; in UTF-8 the ASCII letters alone, since the
// code page's mapping of the other bytes would break the sequences.
std::string MakeUpper(std::string_view text, ETextEncoding e = ETextEncoding::Windows1252);
std::string MakeLower(std::string_view text, ETextEncoding e = ETextEncoding::Windows1252);

struct CSortOptions {
    std::string strSeparator = ","; // as typed: the escapes of Unescape stand for their bytes
    bool bAscending = true;
    bool bRemoveDuplicates = false;
    bool bCaseSensitive = true;
};
// The items of text between separators, trimmed and sorted (byte order, case folded as
// MakeLower folds it when not case-sensitive; equal items in the reverse of their order in the
// text, and only the first of them with duplicates removed), each followed by the separator and
// a line feed when the separator has none. An empty separator gives the text unchanged.
std::string SortItems(std::string_view text, const CSortOptions& options,
                      ETextEncoding e = ETextEncoding::Windows1252);

// The text of a file inserted as text: every line followed by a line feed (CR LF and lone CR
// end lines too). False when the bytes hold a zero byte.
bool FileTextForInsert(std::string_view bytes, std::string& out);

} // namespace TextFormat
