// Text documents set up for the window tests.
#pragma once

#include "text/PlovDoc.h"

#include <QByteArray>

// Gives the document a copy of text, coloured by the application's syntax entry syntax.
void SetDocText(CPlovDoc& doc, const QByteArray& text, int syntax);

QByteArray DocText(CPlovDoc& doc);

// n lines "<prefix><i>\n".
QByteArray Lines(int n, const char* prefix = "line ");
