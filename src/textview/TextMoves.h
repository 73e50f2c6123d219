#pragma once

#include "common/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

// Caret targets and text searches of the view's keys and mouse; text is the document's
// text of len bytes.
namespace TextMoves {

int LineEndOf(const char* text, int len, int pos);
// First byte of the line at lineStart that is not a space or tab (the line end at most).
int FirstNonBlank(const char* text, int len, int lineStart);
// Home: the first non-blank, or the line start when the caret is already there.
int HomeTarget(const char* text, int len, int lineStart, int caret);
// One character on or back from pos: a byte, or in UTF-8 a whole sequence (a byte that starts
// none is a character of its own).
int NextChar(const char* text, int len, int pos, ETextEncoding e);
int PrevChar(const char* text, int pos, ETextEncoding e);
// The characters of [lineStart, pos): bytes in Windows-1252, whole sequences in UTF-8.
int CharColumn(const char* text, int lineStart, int pos, ETextEncoding e);
// A character that is not a word character is a step of its own.
int WordLeft(const char* text, int caret, ETextEncoding e = ETextEncoding::Windows1252);
int WordRight(const char* text, int len, int caret, ETextEncoding e = ETextEncoding::Windows1252);
// The word around pos as [lo, hi); a non-word character gives that character alone.
void WordAt(const char* text, int len, int pos, int& lo, int& hi,
            ETextEncoding e = ETextEncoding::Windows1252);
// The spaces and tabs that start the line.
std::string_view IndentOf(const char* text, int len, int lineStart);
// The partner of the bracket at the caret (or before it); -1 when there is none.
int MatchBrace(const char* text, int len, int caret);
// Tabs and spaces that take the line end at endX to targetX (both relative to the text edge).
std::string VirtualFiller(int targetX, int endX, int tabWidth, int cellWidth);
// The first name whose occurrence in the text (ignoring case, not followed by a word
// character) starts before pos and at most its length before it; -1 when none.
int NameAtPos(const char* text, int len, int pos, const std::vector<std::string>& names);

} // namespace TextMoves
