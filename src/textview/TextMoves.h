#pragma once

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
int WordLeft(const char* text, int caret);
int WordRight(const char* text, int len, int caret);
// The word around pos as [lo, hi); a non-word byte gives that byte alone.
void WordAt(const char* text, int len, int pos, int& lo, int& hi);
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
