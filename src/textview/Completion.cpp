/*
 * Fills one list from the text, then the member file, then the keywords, under the syntax's case
 * rule; a faulty member file ends the gathering before the keywords.
 */
#include "textview/Completion.h"

#include "text/TextStore.h"

#include <algorithm>

CCompletion GatherCompletion(const CTextStore& store, int nCaret, const std::string* pMemberFile,
                             const CRegReporter& fnReport) {
    const CSyntax& syntax = store.Syntax();
    const std::string_view text(store.Text(), size_t(store.Length()));
    // A caret outside the text is pulled to its nearer end, so the offsets and the substr below
    // stay in range.
    nCaret = std::clamp(nCaret, 0, int(text.size()));
    CCompletion c{CCompleteList(syntax.m_bCaseSensitive), PrefixStart(text, nCaret), {}};
    AddDocumentWords(c.m_list, text, c.m_nPrefixStart, nCaret);
    if (pMemberFile) {
        c.m_error = ReadMemberFile(*pMemberFile, LineBeforeCaret(text, nCaret),
                                   syntax.m_bCaseSensitive, c.m_list, fnReport);
        if (c.m_error.Failed())
            return c;
    }
    const std::string_view prefix =
        text.substr(size_t(c.m_nPrefixStart), size_t(nCaret - c.m_nPrefixStart));
    AddKeywords(c.m_list, syntax, store.m_blocks, nCaret, prefix);
    return c;
}

std::string MemberFileName(const CSyntax& syntax) {
    return std::string(SynView(syntax.m_szName)) + ".mbr";
}
