#pragma once

#include <QString>

#include <string>

// Text bytes as the characters they are shown as (see common/Ansi.h).
QString AnsiToQString(const char* p, qsizetype n);
// Characters as text bytes; a character the code page lacks becomes '?'.
std::string AnsiFromQString(const QString& text);
