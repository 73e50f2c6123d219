#pragma once

#include <QString>

// Text bytes as the characters they are shown as (see common/Ansi.h).
QString AnsiToQString(const char* p, qsizetype n);

#include <string>

// Bytes of the text in the code page; characters it lacks become '?', NULs are dropped.
std::string QStringToAnsi(const QString& s);
