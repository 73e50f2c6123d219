/*
 * Puts pattern errors on screen: compile errors arrive through a callback, match errors are read
 * from the pattern object afterwards, and both end in Show.
 */
#include "regexp/RegExpBox.h"

#include "framework/AnsiText.h"
#include "framework/MessageBox.h"
#include "regexp/RegExp.h"

namespace {

// Message texts hold pattern bytes, which are code-page characters.
QString FromCodePage(const std::string& s) {
    return AnsiToQString(s.data(), qsizetype(s.size()));
}

void Show(const std::string& strText, const std::string& strCaption) {
    ZMessageBox(FromCodePage(strText), FromCodePage(strCaption), ZMB_OK | ZMB_ICONERROR);
}

} // namespace

CRegReporter RegExpMessageReporter() {
    // A plain function, so the reporter carries no state.
    return Show;
}

bool ShowMatchError(const CRegExp& regExp) {
    if (!regExp.HasMatchError())
        return false;
    Show(regExp.LastError().Text(), kRegExpErrorCaption);
    return true;
}
