#pragma once

#include <QString>

// Text bytes as the characters they are shown as (see common/Ansi.h).
QString AnsiToQString(const char* p, qsizetype n);
