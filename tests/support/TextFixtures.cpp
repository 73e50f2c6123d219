/*
 * Builds the texts, marks and syntax list that the core tests start from, and hands the buffers
 * over as malloc'd copies.
 */
#include "TextFixtures.h"

#include "OwnedBuffer.h"

std::string TextOf(const CPlovDocCore& d) {
    return std::string(d.Text(), size_t(d.Length()));
}

CMarkedText ParseMarked(std::string_view marked) {
    CMarkedText m;
    // Marks are left out of the text, so offsets count only kept characters: "a^bc|" gives "abc",
    // anchor 1 and caret 3. A repeated mark overwrites the earlier one.
    for (char c : marked) {
        if (c == '|')
            m.m_nCaret = int(m.m_strText.size());
        else if (c == '^')
            m.m_nAnchor = int(m.m_strText.size());
        else
            m.m_strText += c;
    }
    return m;
}

void Type(CPlovDocCore& d, int pos, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        d.InsertText(pos + int(i), &s[i], 1);
}

CSyntaxList& TestSyntaxes() {
    // Built on the first call and shared by later callers, so a change made through the reference
    // stays for the following tests.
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

void SetStoreText(CTextStore& store, std::string_view text, int syntax, CSyntaxList* pList) {
    store.m_buffer.Assign(MallocText(text), int(text.size()));
    store.SetSyntaxList(pList ? pList : &TestSyntaxes());
    store.m_nSyntax = syntax;
    store.Rebuild();
}
