#pragma once

#include <QColor>
#include <QImage>
#include <QRawFont>
#include <QVector>

#include <cstdint>
#include <vector>

// The printable characters of the hex view's font, each drawn once into a
// cell of one character width by one line height, in one pair of colours and
// one 32-bit pixel format. Copying cells gives the same pixels as drawing the
// glyphs on a filled cell, for every glyph that stays inside its cell.
class CHexCellAtlas {
public:
    struct Key {
        QRgb fg = 0;
        QRgb bg = 0;
        QImage::Format format = QImage::Format_Invalid;
        int nCharWidth = 0;
        int nLineHeight = 0;
        bool operator==(const Key&) const = default;
    };

    // glyphs holds the glyph of each byte value; bytes outside 32..126 are
    // shown as '.'.
    void Build(const QRawFont& font, const QVector<quint32>& glyphs, int nAscent, const Key& key);
    const Key& GetKey() const { return m_key; }
    bool IsBuilt() const { return !m_pixels.empty(); }

    // nLineHeight scan lines of nCharWidth pixels.
    const uint32_t* Cell(unsigned char ch) const {
        return m_pixels.data() + size_t(ch) * m_nCellPixels;
    }
    // The glyph reaches outside its cell, so copying would lose or misplace ink.
    bool Spills(unsigned char ch) const { return m_spills[ch] != 0; }

private:
    Key m_key;
    size_t m_nCellPixels = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<char> m_spills;
};
