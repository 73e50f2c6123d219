#include "hex/HexCellAtlas.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// The glyph drawn with its cell at (w, h) of a canvas three cells square.
QImage DrawInSlot(const QRawFont& font, quint32 glyph, int nAscent, QImage::Format format, int w,
                  int h, QRgb fg, QRgb bg) {
    QImage img(3 * w, 3 * h, format);
    img.fill(bg);
    QPainter p(&img);
    p.setPen(QColor::fromRgb(fg));
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(w, h + nAscent)});
    p.drawGlyphRun(QPointF(0, 0), run);
    return img;
}

// Any ink outside the middle cell; white on black shows the faintest coverage.
bool InkOutsideCell(const QRawFont& font, quint32 glyph, int nAscent, QImage::Format format, int w,
                    int h) {
    QRectF box = font.boundingRect(glyph).translated(w, h + nAscent);
    if (!QRectF(0, 0, 3 * w, 3 * h).contains(box))
        return true;
    QImage img = DrawInSlot(font, glyph, nAscent, format, w, h, 0xFFFFFFFF, 0xFF000000);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            bool bInside = x >= w && x < 2 * w && y >= h && y < 2 * h;
            if (!bInside && (line[x] & 0xFFFFFF) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

void CHexCellAtlas::Build(const QRawFont& font, const QVector<quint32>& glyphs, int nAscent,
                          const Key& key) {
    m_key = key;
    int w = key.nCharWidth, h = key.nLineHeight;
    m_nCellPixels = size_t(w) * size_t(h);
    m_pixels.assign(m_nCellPixels * 256, key.bg);
    m_spills.assign(256, 0);
    for (int ch = 0; ch < 256 && ch < glyphs.size(); ++ch) {
        // A space is never drawn, only its background.
        if (ch == ' ')
            continue;
        int nSame =
            int(std::find(glyphs.begin(), glyphs.begin() + ch, glyphs[ch]) - glyphs.begin());
        uint32_t* pCell = m_pixels.data() + size_t(ch) * m_nCellPixels;
        if (nSame < ch && nSame != ' ') {
            std::memcpy(pCell, Cell(uchar(nSame)), m_nCellPixels * sizeof(uint32_t));
            m_spills[ch] = m_spills[nSame];
            continue;
        }
        QImage img = DrawInSlot(font, glyphs[ch], nAscent, key.format, w, h, key.fg, key.bg);
        for (int y = 0; y < h; ++y)
            std::memcpy(pCell + size_t(y) * w, img.constScanLine(h + y) + size_t(w) * 4,
                        size_t(w) * 4);
        m_spills[ch] = InkOutsideCell(font, glyphs[ch], nAscent, key.format, w, h) ? 1 : 0;
    }
}
