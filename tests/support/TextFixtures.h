// Text documents and stores set up for the cores' tests.
#pragma once

#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "text/TextStore.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Records what the document asks of its views.
struct CRecordingListener : CTextDocListener {
    std::vector<std::pair<int, int>> redraws;
    int layouts = 0;
    int fonts = 0;
    int lastChanges = 0;
    void OnRedrawLines(int first, int last) override { redraws.emplace_back(first, last); }
    void OnLayoutChanged() override { ++layouts; }
    void OnChangeCount(int n) override { lastChanges = n; }
    void OnFontsChanged() override { ++fonts; }
};

std::string TextOf(const CPlovDocCore& d);

// Text written with its marks: '|' is the caret, '^' the anchor (-1 where a mark is absent).
struct CMarkedText {
    std::string m_strText;
    int m_nCaret = -1;
    int m_nAnchor = -1;
};
CMarkedText ParseMarked(std::string_view marked);

// Types s at pos one byte at a time, as keys do.
void Type(CPlovDocCore& d, int pos, const std::string& s);

// A syntax list whose entry 1 makes "int" bold and "/* */" italic.
CSyntaxList& TestSyntaxes();

// Gives the store a copy of text, coloured by entry syntax of pList (TestSyntaxes() when null).
void SetStoreText(CTextStore& store, std::string_view text, int syntax = 0,
                  CSyntaxList* pList = nullptr);
