// Shows what the pattern engine reports in the editor's message boxes.
#pragma once

#include "regexp/RegError.h"

class CRegExp;

// A reporter for CRegExp::Compile: each error becomes a message box with the error icon.
CRegReporter RegExpMessageReporter();

// Shows the "Cannot understand." that the last Match or Search of regExp reported, if it did;
// returns whether a box was shown.
bool ShowMatchError(const CRegExp& regExp);
