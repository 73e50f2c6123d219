#include "framework/AnsiText.h"

#include "common/Ansi.h"

QString AnsiToQString(const char* p, qsizetype n) {
    QString s(n, QChar());
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(p[i])));
    return s;
}
