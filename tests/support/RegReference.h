// The matching walk written out step by step, with no shortcuts: the engine's search plans
// and its guard against passes that consume nothing are checked against it.
#pragma once

#include "regexp/RegItem.h"

#include <string_view>
#include <vector>

enum { REF_FAIL = -1, REF_GAVE_UP = -2, REF_OR_REPORT = -3 };

// Length of the match at nStart, or one of the codes above; captures are filled on success.
int RefMatch(const std::vector<CRegItem>& compiled, bool bMatchCase, std::string_view text,
             int nStart, std::vector<CRegCapture>& captures, long nMaxSteps = 20000);

// Start of the first match from nPos in the direction given, its length in nLength.
int RefSearch(const std::vector<CRegItem>& compiled, bool bMatchCase, std::string_view text,
              int nPos, bool bForward, int& nLength, std::vector<CRegCapture>& captures);
