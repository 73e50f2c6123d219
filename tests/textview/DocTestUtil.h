/*
 * Builds documents from byte arrays for the text view tests and reads their bytes back.
 */
#pragma once

#include "text/PlovDoc.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

inline void SetDocText(CPlovDoc& doc, const QByteArray& text, int syntax) {
    char* p = static_cast<char*>(std::malloc(size_t(text.size()) + 1));
    /* A QByteArray keeps a NUL after its data, so size + 1 bytes bring the terminator along. */
    std::memcpy(p, text.constData(), size_t(text.size()) + 1);
    doc.Core().SetText(p, int(text.size()));
    doc.Store().m_nSyntax = syntax;
    doc.Store().Rebuild();
}

inline QByteArray DocText(CPlovDoc& doc) {
    return QByteArray(doc.Core().Text(), doc.Core().Length());
}

inline QByteArray Lines(int n, const char* prefix = "line ") {
    QByteArray t;
    for (int i = 0; i < n; ++i)
        t += prefix + QByteArray::number(i) + "\n";
    return t;
}
