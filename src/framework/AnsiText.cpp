#include "framework/AnsiText.h"

#include "common/Ansi.h"

QString AnsiToQString(const char* p, qsizetype n) {
    QString s(n, QChar());
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(p[i])));
    return s;
}

std::string AnsiFromQString(const QString& text) {
    std::string out(size_t(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i)
        if (const int b = UnicodeToAnsi(text[i].unicode()); b >= 0)
            out[size_t(i)] = char(b);
    return out;
}
