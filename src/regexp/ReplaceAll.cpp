/*
 * Alternates searching and replacing in place, so each search runs on the text as already changed.
 */
#include "regexp/ReplaceAll.h"

#include "regexp/RegExp.h"

int ReplaceAllMatches(CRegExp& regExp, std::string& text, std::string_view strTemplate,
                      bool bExpand) {
    int nCount = 0;
    int nLength = 0;
    for (int nPos = 0; nPos < static_cast<int>(text.size());) {
        const int nAt = regExp.Search(text, nPos, nLength, REG_OPT_FORWARD);
        if (nAt < 0)
            break;
        const std::string strNew =
            bExpand ? regExp.ExpandReplacement(strTemplate) : std::string(strTemplate);
        text.replace(nAt, nLength, strNew);
        ++nCount;
        // Replacing one byte at 3 by two continues at 5, so inserted text is not searched again.
        nPos = NextSearchStart(nAt, nLength, static_cast<int>(strNew.size()));
    }
    return nCount;
}
