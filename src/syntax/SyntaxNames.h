// Files coloured by their whole name (Makefile, .bashrc) or by the interpreter their first
// line names ("#!/bin/sh"): the names list written beside the .syn files, whose format has no
// room for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CSynFileNames {
    std::vector<std::string> m_names;
    std::vector<std::string> m_interpreters;
};

// The list's file in the program folder.
inline constexpr const char* kSyntaxNamesFile = "syntax-names";

// One line per entry: "<syntax name> name <file name>" or "<syntax name> interpreter <program>".
std::string FormatSyntaxNames(const std::string& syntaxName, const CSynFileNames& names);

struct CSyntaxNameEntry {
    std::string m_strSyntax;
    bool m_bInterpreter = false;
    std::string m_strValue;
};
std::vector<CSyntaxNameEntry> ParseSyntaxNames(std::string_view text);

// The program a "#!" line starts, without its folder, "env" and a version: "python" for
// "#!/usr/bin/env python3.11". Empty when the line is no "#!" line.
std::string ShebangInterpreter(std::string_view firstLine);
