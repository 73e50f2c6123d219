/*
 * Carries bytes over the clipboard in two forms: a private type that keeps them exactly, and text
 * for other programs. GetBlock prefers the private form and otherwise converts the text, ending it
 * with the same zero byte that SetBlock adds.
 */
#include "hex/HexClipboard.h"

#include "common/Ansi.h"
#include "framework/AnsiText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QString>

namespace HexClipboard {

bool ToAnsi(QChar ch, unsigned char& b) {
    const int n = UnicodeToAnsi(ch.unicode());
    // The five codes the page leaves unassigned stand for themselves when shown, but a typed or
    // pasted control character is not taken for them.
    if (n < 0 || (n >= 0x80 && n < 0xA0 && AnsiToUnicode(static_cast<unsigned char>(n)) == n))
        return false;
    b = static_cast<unsigned char>(n);
    return true;
}

QString FromAnsi(const QByteArray& bytes) {
    return AnsiToQString(bytes.constData(), bytes.size());
}

void SetBlock(const QByteArray& bytes) {
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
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
    // One byte comes out per UTF-16 unit, with '?' for what ToAnsi rejects, so positions in the
    // text and the block agree.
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
