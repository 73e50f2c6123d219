// The bookmark commands of a text window on the document's list of bookmarks.
#pragma once

#include <vector>

class CPlovDocCore;
struct CTextSearch;

// Whether some bookmark's position lies on the line.
bool LineHasBookmark(const CPlovDocCore& doc, int nLine);

// Ctrl+F2: removes the bookmark of the caret's line, or sets one at the caret that remembers
// its window row (caret line - top line). The line is repainted.
void ToggleBookmark(CPlovDocCore& doc, int nCaret, int nTopLine);

// F2: the index of the bookmark after the one at exactly nCaret (cyclically), else index 1
// modulo the count; -1 without bookmarks.
int NextBookmarkIndex(const CPlovDocCore& doc, int nCaret);

// Mark All: a bookmark at the end of each match whose line has none yet. Returns the number
// of matches; nLastPos/nLastLen receive the last one (unchanged when there is none).
int MarkAllMatches(CPlovDocCore& doc, const CTextSearch& search, int nTopLine, int& nLastPos,
                   int& nLastLen);
