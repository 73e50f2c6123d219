// What the syntax editor's fields mean for a definition: the shown forms of its extension list
// and sequences, the checks of "Add items..." and of OK.
#pragma once

#include "syntax/Syntax.h"

#include <string>
#include <string_view>
#include <vector>

// ".cpp.c.h." is shown as "cpp,c,h".
std::string ExtensionsToField(std::string_view stored);
// "cpp, c;h" is stored as ".cpp.c.h.": lower case, "," and ";" as ".", no spaces, runs of dots
// as one. Empty when nothing but separators was typed.
std::string FieldToExtensions(std::string_view field);

// A sequence as the editor shows it: backslash, LF and tab as "\\", "\n" and "\t".
std::string EscapeSequence(std::string_view raw);

// The three lists "Add items..." edits.
enum class EAddKind { EndSequence = 0, NotEndSequence = 1, Keyword = 2 };
enum class EAddCheck { Ok, Empty, BadDelimiter, BadIdentifier };
EAddCheck CheckAddItem(EAddKind kind, std::string_view text);

// Tree item numbers: General 0, Blocks 1, Keywords 2, block i is i + 3, group i is -(i + 1).
constexpr int kItemGeneral = 0;
constexpr int kItemBlocks = 1;
constexpr int kItemKeywords = 2;
constexpr int BlockItem(int i) {
    return i + 3;
}
constexpr int GroupItem(int i) {
    return -(i + 1);
}
constexpr bool IsBlockItem(int n) {
    return n >= 3;
}
constexpr bool IsGroupItem(int n) {
    return n < 0;
}
constexpr int BlockOfItem(int n) {
    return n - 3;
}
constexpr int GroupOfItem(int n) {
    return -n - 1;
}

// Why OK cannot close, in the order the checks run.
enum class ESyntaxProblem {
    None,
    BadName,
    DuplicateName,
    NoExtensions,
    ExtensionsTooLong,
    EmptyStart
};
struct CSyntaxCheck {
    ESyntaxProblem problem = ESyntaxProblem::None;
    int nBlock = -1; // the block of EmptyStart
};
// name and extensions as typed; others: the names of the other loaded definitions.
CSyntaxCheck CheckSyntax(const CSyntax& syntax, std::string_view name, std::string_view extensions,
                         const std::vector<std::string>& others);
