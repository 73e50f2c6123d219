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
    const char* end = p + n;
    while (p < end) {
        const int len = Utf8::SequenceLength(p, end);
        if (len == 0) {
            s += QChar(char16_t(Utf8::kReplacement));
            ++p;
            continue;
        }
        const char32_t cp = Utf8::Decode(p, len);
        if (cp < 0x10000)
            s += QChar(char16_t(cp));
        else
            s += QString::fromUcs4(&cp, 1);
        p += len;
    }
    return s;
}

std::string DocTextFromQString(const QString& text, ETextEncoding e) {
    if (e != ETextEncoding::Utf8)
        return AnsiFromQString(text);
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
