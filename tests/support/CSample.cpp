/*
 * Supplies a small C-like syntax and C text of a chosen length to go with it, so tests can share
 * one sample.
 */
#include "CSample.h"

CSyntax SampleCSyntax() {
    CSyntax s;
    s.m_szOperators = MakeSynString("+-*/=;(){}[]<>,&|!%");
    s.m_operator = {0x0000C0, 0};
    s.m_number = {0x808000, 0};
    CSynBlock line;
    line.szStart = MakeSynString("//");
    line.SetStrings({}, {"\n"}, {});
    line.style = {0x008000, 2};
    CSynBlock block;
    block.szStart = MakeSynString("/*");
    block.SetStrings({}, {"*/"}, {});
    block.style = {0x008000, 2};
    CSynBlock str;
    str.szStart = MakeSynString("\"");
    // The escaped quote is listed apart from the closing one, so a \" within a string can be told
    // from its end.
    str.SetStrings({"\\\""}, {"\""}, {});
    str.style = {0x1010A0, 0};
    s.m_blocks = {line, block, str};
    CSynKeywordGroup kw;
    kw.SetKeywords({"char", "const", "else", "for", "if", "int", "return", "static", "struct",
                    "unsigned", "void", "while"});
    kw.style = {0xA00000, 1};
    s.m_groups = {kw};
    // Works on the groups held in s, so it comes after they are set.
    s.SortKeywords();
    return s;
}

std::string SampleCText(size_t size) {
    static const char* const page =
        "/* Counts the words, lines and bytes of its input, the way a small tool would. */\n"
        "static int count_words(const char *text, unsigned len, int *lines) {\n"
        "    int words = 0, inside = 0;\n"
        "    for (unsigned i = 0; i < len; i++) {\n"
        "        char c = text[i];            // the byte under the cursor of the scan\n"
        "        if (c == '\\n') (*lines)++;\n"
        "        if (c == ' ' || c == '\\t' || c == '\\n') { inside = 0; continue; }\n"
        "        if (!inside) { words++; inside = 1; }\n"
        "    }\n"
        "    printf(\"%d words in %u bytes over %d lines\\n\", words, len, *lines);\n"
        "    return words + 0x10 - 16;\n"
        "}\n\n";
    return RepeatedPage(page, size);
}

// Adds whole pages until size is reached, so the text is rarely exact: 600 characters for a size
// of 1000 give 1200. Size 0 gives an empty text. The page must not be empty, since the loop ends
// only as the text grows.
std::string RepeatedPage(const char* page, size_t size) {
    std::string t;
    t.reserve(size + 1024);
    while (t.size() < size)
        t += page;
    return t;
}
