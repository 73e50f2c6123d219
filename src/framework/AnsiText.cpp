#include "framework/AnsiText.h"

#include "common/Ansi.h"

QString AnsiToQString(const char* p, qsizetype n) {
    QString s(n, QChar());
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(p[i])));
    return s;
}

std::string QStringToAnsi(const QString& s) {
    std::string out;
    out.reserve(size_t(s.size()));
    for (QChar c : s) {
        const int b = UnicodeToAnsi(c.unicode());
        if (b != 0)
            out += b < 0 ? '?' : char(b);
    }
    return out;
}
