#pragma once

#include "syntax/Syntax.h"
#include "syntax/SyntaxNames.h"

#include <string>

// The readable form of a definition that the shipped syntaxes are written in:
//
//   name C                            extensions c h     operators +-*/
//   case on|off   autocase on|off     autoindent on|off
//   default|number|operator #RRGGBB [bold] [italic] [underline]
//   block <name>   then: start <seq>, end <seq>..., notend <seq>..., keywords <word>...,
//                  style|number|keyword <colour...>, wordstart on|off
//   group <name>   then: style <colour...>, words <word>...
//
//   names <file name>...              interpreters <program>...
//
// One directive per line; "#" at the start of a line begins a comment. Sequences take the
// escapes \\ \n \t and \s (a space). Names and interpreters are not part of the .syn
// format: they go to pNames, for the names list beside the .syn files.
bool ParseSynSource(const std::string& text, CSyntax& out, std::string& error,
                    CSynFileNames* pNames = nullptr);
