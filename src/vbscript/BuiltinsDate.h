#pragma once
// The date and time functions beyond the clock and the date parts, and their constants.

#include "vbscript/Builtins.h"

const CVbBuiltin* VbFindDateBuiltin(const std::string& strLower);
const CVariant* VbFindDateConstant(const std::string& strLower);
// The text functions beyond the basic ones: RGB, Filter, Escape, Unescape, the number formats
// and the engine's name and version (BuiltinsText.cpp).
const CVbBuiltin* VbFindTextBuiltin(const std::string& strLower);
