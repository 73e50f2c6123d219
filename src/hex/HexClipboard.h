#pragma once

#include <QByteArray>
#include <QChar>

// The clipboard's text block for binary data: the bytes followed by one zero
// byte, so that the block's length (not a terminator) tells where data ends.
namespace HexClipboard {

inline constexpr const char* kMimeType = "application/x-zandrel-bytes";

// Puts the bytes on the clipboard as a block of length + 1 and as plain text.
void SetBlock(const QByteArray& bytes);
// The block on the clipboard, with its final zero; false when it holds no text.
bool GetBlock(QByteArray& block);
bool HasText();

// The Windows-1252 byte of a character; false for characters it lacks.
bool ToAnsi(QChar ch, unsigned char& b);
QString FromAnsi(const QByteArray& bytes);

} // namespace HexClipboard
