#include "regexp/RegExpBox.h"

#include "framework/MessageBox.h"
#include "regexp/RegExp.h"

namespace {

// Message texts hold pattern bytes, which are Windows-1252 characters.
QString FromCodePage(const std::string& s) {
    static const char16_t k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : char16_t(b)));
    }
    return out;
}

void Show(const std::string& strText, const std::string& strCaption) {
    ZMessageBox(FromCodePage(strText), FromCodePage(strCaption), ZMB_OK | ZMB_ICONERROR);
}

} // namespace

CRegReporter RegExpMessageReporter() {
    return Show;
}

bool ShowMatchError(const CRegExp& regExp) {
    if (!regExp.HasMatchError())
        return false;
    Show(regExp.LastError().Text(), kRegExpErrorCaption);
    return true;
}
