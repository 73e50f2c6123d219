/*
 * Fills a CTextStore directly from a string, and hands each store the address of one shared syntax
 * list.
 */
#pragma once

#include "syntax/SyntaxList.h"
#include "text/TextStore.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A store over text; with a syntax list whose entry 1 makes "int" bold and "/* */" italic.
inline CSyntaxList& TestSyntaxes() {
    // Built on the first call and kept until the program ends, so the pointer given to a store
    // stays valid.
    static CSyntaxList list = [] {
        CSyntaxList l;
        CSyntax s;
        s.m_szOperators = MakeSynString("(){};");
        s.m_operator = {0x0000FF, 0};
        CSynKeywordGroup kw;
        kw.SetKeywords({"int", "return"});
        kw.style = {0xFF0000, 1};
        s.m_groups = {kw};
        CSynBlock c;
        c.szStart = MakeSynString("/*");
        c.SetStrings({}, {"*/"}, {});
        c.style = {0x008000, 2};
        s.m_blocks = {c};
        l.Add(s);
        return l;
    }();
    return list;
}

inline void SetStoreText(CTextStore& store, const std::string& text, int syntax = 0) {
    // The extra byte holds the closing NUL, which the length given to Assign leaves out.
    char* p = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(p, text.c_str(), text.size() + 1);
    store.m_buffer.Assign(p, int(text.size()));
    store.SetSyntaxList(&TestSyntaxes());
    store.m_nSyntax = syntax;
    store.Rebuild();
}
