// The member file of a syntax (<syntax name>.mbr): search rows pick the sections whose members
// Complete Word offers, by patterns matched against the text in front of the caret.
//
//   /regExp/ JustBefore tag     the match must end at the caret
//   /regExp/ InThatRow tag      a match anywhere before the caret (the nearest start wins)
//   !tag                        a section header
//   member # description        a member row
//
// A tag may hold \0..\9, filled from the match. Only the first section whose tag was found is
// read.
#pragma once

#include "regexp/RegError.h"

#include <string>
#include <string_view>

class CCompleteList;

// The caret's line is searched no further back than this, so that a pattern that runs long
// cannot stall the command on a very long line.
constexpr int kMemberLineReach = 4096;

struct CMemberFileError {
    int m_nLine = -1;         // the faulty line, counted from 0; -1: no error
    std::string m_strMessage; // empty when the pattern engine has reported it already
    bool Failed() const { return m_nLine >= 0; }
};

// Reads the member file's text and adds the members of the first matching section to the
// list. lineBeforeCaret is the caret's line from its start (or kMemberLineReach bytes before
// the caret) up to the caret. Compile errors go to fnReport.
CMemberFileError ReadMemberFile(std::string_view file, std::string_view lineBeforeCaret,
                                bool bCaseSensitive, CCompleteList& list,
                                const CRegReporter& fnReport = {});

// The caret's line up to the caret, at most kMemberLineReach bytes.
std::string_view LineBeforeCaret(std::string_view text, int nCaret);
