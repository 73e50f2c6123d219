#pragma once
// The built-ins beyond those of Builtins.cpp: the date and time functions with their constants
// (BuiltinsDate.cpp), and RGB, Filter, Escape, Unescape, the number formats, the engine's name
// and version, Eval and Execute (BuiltinsText.cpp).

#include "vbscript/Builtins.h"

#include <span>

std::span<const CVbBuiltin> VbDateBuiltins();
std::span<const CVbBuiltin> VbTextBuiltins();
const CVariant* VbFindDateConstant(const std::string& strLower);
