#include "hex/HexCellAtlas.h"

#include <QGlyphRun>
#include <QPainter>

#include <cstring>

namespace {

// Each glyph gets a slot three cells square on one sheet, its own cell in the
// middle: the ring of cells around it catches any ink outside the cell.
constexpr int kSlotsPerLine = 16;

QPoint SlotCell(int nSlot, int w, int h) {
    return QPoint((nSlot % kSlotsPerLine * 3 + 1) * w, (nSlot / kSlotsPerLine * 3 + 1) * h);
}

QImage DrawSheet(const QRawFont& font, const QVector<quint32>& glyphs, int nAscent,
                 QImage::Format format, int w, int h, QRgb fg, QRgb bg) {
    int nLines = (int(glyphs.size()) + kSlotsPerLine - 1) / kSlotsPerLine;
    QImage img(kSlotsPerLine * 3 * w, nLines * 3 * h, format);
    img.fill(bg);
    QVector<QPointF> positions;
    for (int i = 0; i < glyphs.size(); ++i)
        positions.append(SlotCell(i, w, h) + QPointF(0, nAscent));
    QPainter p(&img);
    p.setPen(QColor::fromRgb(fg));
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.drawGlyphRun(QPointF(0, 0), run);
    return img;
}

// Ink in the ring around the slot's cell; white on black shows the faintest.
bool InkAroundCell(const QImage& sheet, int nSlot, int w, int h) {
    QPoint cell = SlotCell(nSlot, w, h);
    for (int y = cell.y() - h; y < cell.y() + 2 * h; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = cell.x() - w; x < cell.x() + 2 * w; ++x) {
            bool bInside = x >= cell.x() && x < cell.x() + w && y >= cell.y() && y < cell.y() + h;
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
    // The printable characters; everything else is shown as '.'. A space is
    // never drawn, only its background.
    QVector<quint32> drawn;
    QVector<int> chars;
    for (int ch = 33; ch < 127 && ch < glyphs.size(); ++ch) {
        drawn.append(glyphs[ch]);
        chars.append(ch);
    }
    // Slots hold their glyphs only while no glyph reaches past its ring.
    bool bBoxesFit = true;
    for (int i = 0; i < drawn.size(); ++i) {
        QRectF box =
            font.boundingRect(drawn[i]).translated(SlotCell(i, w, h) + QPointF(0, nAscent));
        bBoxesFit = bBoxesFit &&
                    QRectF(SlotCell(i, w, h) - QPoint(w, h), QSize(3 * w, 3 * h)).contains(box);
    }
    QImage sheet = DrawSheet(font, drawn, nAscent, key.format, w, h, key.fg, key.bg);
    QImage ink = DrawSheet(font, drawn, nAscent, key.format, w, h, 0xFFFFFFFF, 0xFF000000);
    for (int i = 0; i < drawn.size(); ++i) {
        uint32_t* pCell = m_pixels.data() + size_t(chars[i]) * m_nCellPixels;
        QPoint cell = SlotCell(i, w, h);
        for (int y = 0; y < h; ++y)
            std::memcpy(pCell + size_t(y) * w, sheet.constScanLine(cell.y() + y) + cell.x() * 4,
                        size_t(w) * 4);
        m_spills[chars[i]] = !bBoxesFit || InkAroundCell(ink, i, w, h) ? 1 : 0;
    }
    for (int ch = 0; ch < 256; ++ch) {
        if (ch >= 32 && ch < 127)
            continue;
        std::memcpy(m_pixels.data() + size_t(ch) * m_nCellPixels, Cell('.'),
                    m_nCellPixels * sizeof(uint32_t));
        m_spills[ch] = m_spills['.'];
    }
}
