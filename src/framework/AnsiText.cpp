/*
 * Converts between document bytes and QString text. The code-page routines pair one byte with one
 * UTF-16 unit at the same index, so lengths agree in both directions; in UTF-8 they can differ.
 */
#include "framework/AnsiText.h"

#include "common/Ansi.h"

QString AnsiToQString(const char* p, qsizetype n) {
    QString s(n, QChar());
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(p[i])));
    return s;
}

std::string AnsiFromQString(const QString& text) {
    // Filling with '?' first means that a unit without a mapping is simply skipped.
    std::string out(size_t(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i)
        if (const int b = UnicodeToAnsi(text[i].unicode()); b >= 0)
            out[size_t(i)] = char(b);
    return out;
}

bool FitsCodePage(const QString& text) {
    for (QChar c : text)
        if (UnicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

QString DocTextToQString(const char* p, qsizetype n, ETextEncoding e) {
    if (e != ETextEncoding::Utf8)
        return AnsiToQString(p, n);
    QString s;
    s.reserve(n);
    for (int i = 0; i < int(n);) {
        uint32_t cp = 0;
        // CharAt returns how many bytes it consumed, which moves the loop on.
        i += Utf8::CharAt(p, i, int(n), cp);
        const char32_t c = cp;
        // Characters from U+10000 up need two UTF-16 units: U+1F600 becomes D83D DE00.
        if (c < 0x10000)
            s += QChar(char16_t(c));
        else
            s += QString::fromUcs4(&c, 1);
    }
    return s;
}

std::string DocTextFromQString(const QString& text, ETextEncoding e) {
    if (e != ETextEncoding::Utf8)
        return AnsiFromQString(text);
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
