#include "hex/HexClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QString>

namespace HexClipboard {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes.
const char16_t kAnsi80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

bool ToAnsi(QChar ch, unsigned char& b) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        b = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kAnsi80[i] == u && u != 0) {
            b = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    return false;
}

QString FromAnsi(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        char16_t u = b >= 0x80 && b < 0xA0 && kAnsi80[b - 0x80] ? kAnsi80[b - 0x80] : b;
        s.append(QChar(u));
    }
    return s;
}

void SetBlock(const QByteArray& bytes) {
    auto* pData = new QMimeData;
    QByteArray block = bytes;
    block.append('\0');
    pData->setData(kMimeType, block);
    pData->setText(FromAnsi(bytes));
    QApplication::clipboard()->setMimeData(pData);
}

bool GetBlock(QByteArray& block) {
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    if (!pData)
        return false;
    if (pData->hasFormat(kMimeType)) {
        block = pData->data(kMimeType);
        return true;
    }
    if (!pData->hasText())
        return false;
    const QString text = pData->text();
    block.clear();
    block.reserve(text.size() + 1);
    for (QChar ch : text) {
        unsigned char b;
        block.append(ToAnsi(ch, b) ? char(b) : '?');
    }
    block.append('\0');
    return true;
}

bool HasText() {
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    return pData && (pData->hasFormat(kMimeType) || pData->hasText());
}

} // namespace HexClipboard
