/*
 * Checks the shipped syntax definitions by what they do to short samples, and the choice of a
 * definition by file name, extension or first line. ClassAt divides a sample into blocks, seeks to
 * a token and scans until a run covers it; Classify then turns that run's style pointer into a
 * readable name. The pointer leads into the definition that was scanned, so both must be given the
 * same object.
 */
#include "ShippedSyntaxes.h"
#include "syntax/LineScanner.h"
#include "syntax/SyntaxList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// What a run's style pointer stands for: "default", "number", "operator", "group:<name>",
// "block:<name>", "block-keyword:<name>" or "block-number:<name>".
std::string Classify(const CSyntax& s, const CTextStyle* st) {
    // Addresses are compared and not colours, so two styles that look alike still get different
    // names. A pointer into a copy of the definition would match nothing.
    if (st == &s.m_default)
        return "default";
    if (st == &s.m_number)
        return "number";
    if (st == &s.m_operator)
        return "operator";
    for (const auto& g : s.m_groups)
        if (st == &g.style)
            return "group:" + std::string(SynView(g.szName));
    for (const auto& b : s.m_blocks) {
        const std::string name(SynView(b.szName));
        if (st == &b.style)
            return "block:" + name;
        if (st == &b.keyword)
            return "block-keyword:" + name;
        if (st == &b.number)
            return "block-number:" + name;
    }
    // The style belongs to no record of s; the odd name makes the test fail with a visible reason.
    return "?";
}

// The class of the run that covers the first occurrence of token in text.
std::string ClassAt(const CSyntax& s, std::string text, const std::string& token) {
    // Only the first occurrence counts, so a sample's token must not turn up earlier in its text.
    // The text is a copy of its own, because the scan may write corrected keywords into it.
    const size_t at = text.find(token);
    if (at == std::string::npos)
        return "token missing";
    CBlockStructure blocks;
    blocks.Rebuild(s, text.c_str(), 0);
    CSynCursor cursor;
    CSynScanner scan(cursor, text.data(), blocks, s);
    scan.Seek(int(at));
    while (cursor.m_nPos < int(text.size())) {
        const CTextStyle* st = scan.NextRun();
        // Seek restarts at or before the token, so runs that end at or before it are passed over.
        // In "x=1 # note" the token is at 6 and the scan restarts at the space at 5; that run ends
        // at 6, and the next one covers the token.
        if (cursor.m_nPos > int(at))
            return Classify(s, st);
    }
    return "end";
}

const CSyntaxList& Shipped() {
    return ShippedSyntaxes();
}

// The extension is given without its dot, and cls is spelled the way Classify builds it, with the
// group or block name exactly as in the definition.
struct Sample {
    const char* ext;
    const char* text;
    const char* token;
    const char* cls;
};

} // namespace

TEST(ShippedSyntax, EveryLanguageLoads) {
    const CSyntaxList& list = Shipped();
    // Languages start at index 1, so 21 entries mean at least 20 of them.
    ASSERT_GE(list.Count(), 21) << "build the syntax_files target first";
    for (int i = 1; i < list.Count(); ++i) {
        const CSyntax& s = list.At(i);
        // A definition with neither keyword groups nor blocks would colour hardly anything, so it
        // counts as not loaded properly.
        EXPECT_FALSE(s.m_groups.empty() && s.m_blocks.empty()) << SynView(s.m_szName);
        // The stored list of extensions begins with a dot, while SyntaxForExtension below is asked
        // with a plain "sh".
        EXPECT_EQ(SynView(s.m_szExtensions).front(), '.') << SynView(s.m_szName);
    }
}

TEST(ShippedSyntax, SamplesAreColouredSensibly) {
    // The token often stands behind the difficult spot, where a mistake would spread to it. If "#"
    // opened a comment in "echo foo#bar; exit", "exit" would come out as block:Comment. In the C#
    // sample the backslash must not escape the closing quote, or the "}" would still lie in the
    // string. The "PHP" sample checks that neither the extension nor the keywords depend on case.
    const Sample samples[] = {
        // "#" in an expansion starts no comment.
        {"sh", "if [ $# -eq 0 ]; then exit; fi", "exit", "group:Builtins"},
        {"sh", "n=${#x}; echo $n", "echo", "group:Builtins"},
        {"sh", "v=${p##*/}; echo $v", "echo", "group:Builtins"},
        {"sh", "echo $#", "echo", "group:Builtins"},
        {"sh", "x=1 # note", "note", "block:Comment"},
        // "#" inside a word starts no comment either; after a space or an operator it does.
        {"sh", "echo foo#bar; exit", "exit", "group:Builtins"},
        {"sh", "x=a#b; exit", "exit", "group:Builtins"},
        {"sh", "a#b && exit", "exit", "group:Builtins"},
        {"sh", "echo \"q\"#x; exit", "exit", "group:Builtins"},
        {"sh", "ls;#note", "note", "block:Comment"},
        {"sh", " #note", "note", "block:Comment"},
        {"sh", "echo a #note", "note", "block:Comment"},
        {"sh", "# only a note\nexit", "only", "block:Comment"},
        {"sh", "# only a note\nexit", "exit", "group:Builtins"},
        {"cpp", "int main() { return 0x1F; } // done", "return", "group:Keywords"},
        {"cpp", "int main() { return 0x1F; } // done", "0x1F", "number"},
        {"cpp", "int main() { return 0x1F; } // done", "done", "block:Line comment"},
        {"h", "#include <x.h>\nconst char* s = \"a\\\"b\";", "b\"", "block:String"},
        {"h", "#include <x.h>\nint y;", "include", "block-keyword:Preprocessor"},
        {"cpp", "/* TODO: fix */ x", "TODO", "block-keyword:Comment"},
        {"cs", "public class A { string s = @\"c:\\\"; }", "}", "operator"},
        {"cs", "var x = null; /// doc", "null", "group:Constants"},
        {"java", "/** @param x */ public void f()", "public", "group:Keywords"},
        {"java", "String s = \"it\\\"s\";", "s\"", "block:String"},
        {"js", "const t = `a ${b}`; // c", "const", "group:Keywords"},
        {"ts", "let v: number = 1;", "number", "group:TypeScript"},
        {"py", "def f():\n    return \"\"\"doc \"quoted\" \"\"\" # no", "quoted",
         "block:Long string"},
        {"py", "x = None  # comment", "comment", "block:Comment"},
        {"rs", "fn main() { let s: &'static str = \"hi\"; }", "static", "group:Keywords"},
        {"rs", "fn main() { let s: &'static str = \"hi\"; }", "str", "group:Types"},
        {"go", "func f() error { return nil } // x", "nil", "group:Constants"},
        {"go", "s := `raw \\ text`", "text", "block:Raw string"},
        {"php", "<?php echo 'it\\'s'; # note", "note", "block:Hash comment"},
        {"PHP", "<?php ECHO $x;", "ECHO", "group:Keywords"},
        {"pl", "my $x = \"a\\\"b\"; # c", "my", "group:Keywords"},
        {"rb", "def f\n  puts 'x' # hi\nend", "hi", "block:Comment"},
        {"lua", "local x = 1 --[[ long\ncomment ]] return x", "comment", "block:Long comment"},
        {"lua", "local x = 1 -- short", "local", "group:Keywords"},
        {"sh", "if [ -f \"$f\" ]; then echo ok; fi # end", "then", "group:Keywords"},
        {"sh", "echo 'single $x'", "single", "block:Single string"},
        {"mk", "all: x\n\t$(CC) -o x # link", "link", "block:Comment"},
        {"cmake", "add_executable(app main.cpp) # note", "add_executable", "group:Commands"},
        {"sql", "SELECT name FROM t WHERE a = 'it''s' -- x", "FROM", "group:Keywords"},
        {"sql", "SELECT name FROM t WHERE a = 'it''s' -- x", "s'", "block:String"},
        {"html", "<div class=\"a\"><!-- note --> text</div>", "div", "block-keyword:Tag"},
        {"xml", "<a>&amp; <!-- note --></a>", "note", "block:Comment"},
        {"css", "body { color: #fff; } /* c */", "color", "group:Properties"},
        {"css", "body { color: #fff; } /* c */", "#fff", "number"},
        {"json", "{\"k\": [1, true, null]}", "true", "group:Literals"},
        {"json", "{\"k\\\"q\": 2}", "q", "block:String"},
        {"ini", "; c\n[section]\nkey = yes", "section", "block:Section"},
        {"ini", "; c\n[section]\nkey = yes", "yes", "group:Literals"},
        {"md", "text\n# Title\nmore `code` here", "Title", "block:Heading"},
        {"md", "text\n# Title\nmore `code` here", "code", "block:Code"},
    };
    const CSyntaxList& list = Shipped();
    for (const auto& t : samples) {
        const int index = list.SyntaxForExtension(t.ext);
        // An index of 0 means that no language claims the extension; the test stops there, since
        // colouring with it would tell nothing.
        ASSERT_GT(index, 0) << t.ext;
        EXPECT_EQ(ClassAt(list.At(index), t.text, t.token), t.cls) << t.ext << ": " << t.text;
    }
}

TEST(SyntaxNames, InterpreterOfTheFirstLine) {
    // The program is the last part of the path, without its version: "python3.11" gives "python".
    // Behind env, options and assignments are passed over, so "-S LC_ALL=C python3.11 -u" gives
    // "python" too. With no program after env, or no "#!" at the start, the result is empty.
    const struct {
        const char* m_pszLine;
        const char* m_pszProgram;
    } cases[] = {
        {"#!/bin/sh", "sh"},
        {"#! /bin/bash -e", "bash"},
        {"#!/usr/bin/env python3", "python"},
        {"#!/usr/bin/env -S LC_ALL=C python3.11 -u", "python"},
        {"#!/usr/bin/perl -w", "perl"},
        {"#!/usr/bin/env", ""},
        {"# a comment", ""},
        {"", ""},
        {"int main() {}", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShebangInterpreter(c.m_pszLine), c.m_pszProgram) << c.m_pszLine;
}

TEST(ShippedSyntax, FilesByTheirNameOrFirstLine) {
    const CSyntaxList& list = Shipped();
    // "run", "build" and "tool" have no extension, so only the first line can tell their language,
    // while "plain" has nothing to go by and stays without colouring.
    const struct {
        const char* m_pszName;
        const char* m_pszFirstLine;
        const char* m_pszSyntax; // "" for no colouring
    } cases[] = {
        {"Makefile", "all: x", "Makefile"},
        {"GNUmakefile", "", "Makefile"},
        {"CMakeLists.txt", "project(x)", "CMake"},
        {"notes.txt", "", ""},
        {"Dockerfile", "FROM debian", "Dockerfile"},
        {".bashrc", "", "Shell"},
        {".profile", "", "Shell"},
        {"run", "#!/bin/sh", "Shell"},
        {"build", "#!/usr/bin/env bash", "Shell"},
        {"tool", "#!/usr/bin/python3", "Python"},
        {"report", "#!/usr/bin/perl -w", "Perl"},
        {"plain", "no shebang", ""},
        // The name wins over the first line, the first line over the extension.
        {"Makefile", "#!/bin/sh", "Makefile"},
        {"script.txt", "#!/bin/bash", "Shell"},
        {"main.cpp", "", "C++"},
    };
    for (const auto& c : cases) {
        // A file that matches nothing still gets an index that At accepts; the definition there
        // has an empty name, which is what the "" cases compare with.
        const int i = list.SyntaxForName(c.m_pszName, c.m_pszFirstLine);
        EXPECT_EQ(std::string(SynView(list.At(i).m_szName)), c.m_pszSyntax) << c.m_pszName;
    }
}
