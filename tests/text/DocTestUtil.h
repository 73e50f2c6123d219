/*
 * Helpers for the document tests: a listener that counts and stores the notices it gets, and
 * functions to read and type text.
 */
#pragma once

#include "text/PlovDocCore.h"

#include <string>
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

inline std::string TextOf(const CPlovDocCore& d) {
    return std::string(d.Text(), size_t(d.Length()));
}

// Inserts one character per call, as typing does, so "abc" makes three changes and not one.
inline void Type(CPlovDocCore& d, int pos, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        d.InsertText(pos + int(i), &s[i], 1);
}
