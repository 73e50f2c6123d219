#pragma once

#include "common/Utf8.h"

#include <QString>

#include <string>

// Text bytes as the characters they are shown as (see common/Ansi.h).
QString AnsiToQString(const char* p, qsizetype n);
// Characters as text bytes; a character the code page lacks becomes '?'.
std::string AnsiFromQString(const QString& text);
// True when the code page has every character of text.
bool FitsCodePage(const QString& text);

// Text bytes in a document's encoding as characters. In UTF-8 each byte that is not part of a
// well-formed sequence shows as U+FFFD, so the characters never hide a byte.
QString DocTextToQString(const char* p, qsizetype n, ETextEncoding e);
// Characters as a document's bytes: UTF-8, or the code page with '?' for what it lacks.
std::string DocTextFromQString(const QString& text, ETextEncoding e);
