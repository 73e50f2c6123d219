#pragma once

#include "textview/ViewMetrics.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

// The desktop's fixed-pitch face, or "Liberation Mono" where that face is not fixed-pitch.
QString DefaultFixedFace();

// The eight screen fonts of a view with the glyph of every byte, so that painting never
// measures or shapes text. Other characters (of UTF-8 documents) are looked up once each, in
// the face or the desktop's fallback for it, and kept.
class CViewFonts : public CCharWidths {
public:
    // A character's glyph: nRaw indexes FallbackRaw, -1 is the style's own font.
    struct CCharGlyph {
        int nRaw = -1;
        quint32 glyph = 0;
        int width = 0;
    };

    // Builds the fonts from face and height (negative: pixels of the character height) and
    // fills the metrics; an unknown face falls back to the system's fixed face.
    void Create(const QString& face, int nHeight, CViewMetrics& m);

    const QFont& Font(int style) const { return m_fonts[size_t(style & 7)]; }
    const QRawFont& Raw(int style) const { return m_raw[size_t(style & 7)]; }
    quint32 Glyph(int style, unsigned char byte) const { return m_glyphs[size_t(style & 7)][byte]; }
    const CCharGlyph& CharGlyph(int style, uint32_t cp) const;
    const QRawFont& FallbackRaw(int nRaw) const { return m_fallbacks[size_t(nRaw)]; }
    // In a fixed-pitch face a character takes whole cells, two at least when it is wide, so
    // that columns stay aligned; a mark that takes no room stays at 0.
    int Advance(int font, uint32_t cp) const override { return CharGlyph(font, cp).width; }
    int Ascent() const { return m_nAscent; }
    const QString& Face() const { return m_strFace; }

private:
    bool Build(const QString& face, int nHeight, CViewMetrics& m);

    std::array<QFont, 8> m_fonts;
    std::array<QRawFont, 8> m_raw;
    std::array<std::array<quint32, 256>, 8> m_glyphs{};
    mutable std::array<std::unordered_map<uint32_t, CCharGlyph>, 8> m_chars;
    mutable std::vector<QRawFont> m_fallbacks;
    bool m_bFixedPitch = true;
    int m_nCellWidth = 8;
    int m_nAscent = 12;
    QString m_strFace;
};
