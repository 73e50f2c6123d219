// Complete Word without a window: the prefix in front of the caret and the candidates of the
// three sources, in their order (document words, members, keywords).
#pragma once

#include "textview/CompleteList.h"
#include "textview/MemberFile.h"

#include <string>

class CTextStore;

struct CCompletion {
    CCompleteList m_list;
    int m_nPrefixStart = 0;
    CMemberFileError m_error; // the member file's fault; the list is then not to be shown
};

// pMemberFile: the text of the syntax's member file, null when there is none.
CCompletion GatherCompletion(const CTextStore& store, int nCaret, const std::string* pMemberFile,
                             const CRegReporter& fnReport = {});

// The member file of a syntax.
std::string MemberFileName(const CSyntax& syntax);
