/*
 * Fills a test document through its core and store, and reads the text back as a copy.
 */
#include "DocFixtures.h"

#include "OwnedBuffer.h"

#include <string_view>

void SetDocText(CPlovDoc& doc, const QByteArray& text, int syntax) {
    doc.Core().SetText(MallocText(std::string_view(text.constData(), size_t(text.size()))),
                       int(text.size()));
    // The syntax index goes in before Rebuild, so the rebuild runs with it in place.
    doc.Store().m_nSyntax = syntax;
    doc.Store().Rebuild();
}

QByteArray DocText(CPlovDoc& doc) {
    return QByteArray(doc.Core().Text(), doc.Core().Length());
}

QByteArray Lines(int n, const char* prefix) {
    QByteArray t;
    for (int i = 0; i < n; ++i)
        t += prefix + QByteArray::number(i) + "\n";
    return t;
}
