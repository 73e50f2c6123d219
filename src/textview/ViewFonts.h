#pragma once

#include "textview/ViewMetrics.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>

// The desktop's fixed-pitch face, or "Liberation Mono" where that face is not fixed-pitch.
QString DefaultFixedFace();

// The eight screen fonts of a view with the glyph of every byte, so that painting never
// measures or shapes text.
class CViewFonts {
public:
    // Builds the fonts from face and height (negative: pixels of the character height) and
    // fills the metrics; an unknown face falls back to the system's fixed face.
    void Create(const QString& face, int nHeight, CViewMetrics& m);

    const QFont& Font(int style) const { return m_fonts[size_t(style & 7)]; }
    const QRawFont& Raw(int style) const { return m_raw[size_t(style & 7)]; }
    quint32 Glyph(int style, unsigned char byte) const { return m_glyphs[size_t(style & 7)][byte]; }
    int Ascent() const { return m_nAscent; }
    const QString& Face() const { return m_strFace; }

private:
    bool Build(const QString& face, int nHeight, CViewMetrics& m);

    std::array<QFont, 8> m_fonts;
    std::array<QRawFont, 8> m_raw;
    std::array<std::array<quint32, 256>, 8> m_glyphs{};
    int m_nAscent = 12;
    QString m_strFace;
};
