/*
 * Builds a CSyntax in memory for the tests that need a realistic definition without reading a
 * file; it leaves the name unset.
 */
#pragma once

#include "syntax/Syntax.h"

#include <string>
#include <vector>

// A small C-like definition: line and block comments, strings with escapes.
inline CSyntax MakeCLike() {
    CSyntax s;
    s.m_szExtensions = MakeSynString(".c.h.");
    s.m_szOperators = MakeSynString("+-*/=;(){}");
    s.m_operator = {0x0000FF, 0};
    s.m_number = {0x800080, 0};
    CSynBlock line;
    line.szName = MakeSynString("Line comment");
    line.szStart = MakeSynString("//");
    line.SetStrings({}, {"\n"}, {});
    line.style = {0x008000, 2};
    CSynBlock block;
    block.szName = MakeSynString("Comment");
    block.szStart = MakeSynString("/*");
    block.SetStrings({}, {"*/"}, {"TODO"});
    block.style = {0x008000, 0};
    block.keyword = {0x0000FF, 1};
    CSynBlock str;
    str.szName = MakeSynString("String");
    str.szStart = MakeSynString("\"");
    // The arguments are the not-end sequences, the ends and the keywords, in that order. The
    // escaped backslash is listed too, so that in a string ending with two backslashes the quote
    // after them still closes it.
    str.SetStrings({"\\\\", "\\\""}, {"\""}, {});
    str.style = {0x808080, 0};
    str.number = {0x111111, 0};
    s.m_blocks = {line, block, str};
    CSynKeywordGroup kw;
    kw.szName = MakeSynString("Keywords");
    kw.SetKeywords({"else", "if", "int", "return", "while"});
    kw.style = {0xFF0000, 1};
    s.m_groups = {kw};
    return s;
}
