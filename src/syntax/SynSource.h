#pragma once

#include "syntax/Syntax.h"

#include <string>

// The readable form of a definition that the shipped syntaxes are written in:
//
//   name C                            extensions c h     operators +-*/
//   case on|off   autocase on|off     autoindent on|off
//   default|number|operator #RRGGBB [bold] [italic] [underline]
//   block <name>   then: start <seq>, end <seq>..., notend <seq>..., keywords <word>...,
//                  style|number|keyword <colour...>
//   group <name>   then: style <colour...>, words <word>...
//
// One directive per line; "#" at the start of a line begins a comment. Sequences take the
// escapes \\ \n \t and \s (a space).
bool ParseSynSource(const std::string& text, CSyntax& out, std::string& error);
