/*
 * Prepares the fonts and glyphs for the eight styles and supplies character widths to the layout.
 * Create fills the tables for all 256 byte values at once through Build, while CharGlyph fills its
 * per-style caches on demand. The metrics keep a pointer back to this object, so it must stay
 * alive and in place while they are used.
 */
#include "textview/ViewFonts.h"

#include "common/Ansi.h"
#include "common/Utf8.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>

#include <cstdlib>

namespace {

QFont MakeFont(const QString& face, int nHeight, int style) {
    QFont f(face.isEmpty() ? DefaultFixedFace() : face);
    // The sign of the height is dropped, so -13 and 13 both give 13 pixels.
    f.setPixelSize(std::max(1, std::abs(nHeight)));
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    // Without kerning a character's advance does not depend on its neighbours, so widths can be
    // added up one by one.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

} // namespace

QString DefaultFixedFace() {
    const QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return QFontInfo(f).fixedPitch() ? QFontInfo(f).family() : QStringLiteral("Liberation Mono");
}

bool CViewFonts::Build(const QString& face, int nHeight, CViewMetrics& m) {
    for (int i = 0; i < 8; ++i) {
        m_fonts[size_t(i)] = MakeFont(face, nHeight, i);
        m_raw[size_t(i)] = QRawFont::fromFont(m_fonts[size_t(i)]);
        // Metrics may be half filled at this point; Create then builds again with an empty face,
        // which overwrites them.
        if (!m_raw[size_t(i)].isValid())
            return false;
        QFontMetrics fm(m_fonts[size_t(i)]);
        QString chars(256, QChar());
        for (int b = 0; b < 256; ++b)
            chars[b] = QChar(AnsiToUnicode(static_cast<unsigned char>(b)));
        QList<quint32> glyphs = m_raw[size_t(i)].glyphIndexesForString(chars);
        for (int b = 0; b < 256; ++b) {
            m_glyphs[size_t(i)][size_t(b)] = b < glyphs.size() ? glyphs[b] : 0;
            m.m_charWidths[size_t(i)][size_t(b)] = fm.horizontalAdvance(chars[b]);
        }
        m.m_overhang[size_t(i)] = 0;
    }
    // The cached glyphs index m_fallbacks and belong to the old fonts, so both are emptied
    // together.
    for (auto& chars : m_chars)
        chars.clear();
    m_fallbacks.clear();
    m_bFixedPitch = QFontInfo(m_fonts[0]).fixedPitch();
    m_nCellWidth = std::max(1, m.CellWidth());
    QFontMetrics fm0(m_fonts[0]);
    m.m_nLineHeight = std::max(1, fm0.boundingRect(QStringLiteral("FgjhM")).height());
    m.m_nLineHeight = std::max(m.m_nLineHeight, fm0.height());
    m_nAscent = fm0.ascent();
    m_strFace = face;
    return true;
}

void CViewFonts::Create(const QString& face, int nHeight, CViewMetrics& m) {
    for (auto& row : m.m_charWidths)
        row.fill(0);
    if (!Build(face, nHeight, m))
        Build(QString(), nHeight, m);
    m.m_pCharWidths = this;
}

const CViewFonts::CCharGlyph& CViewFonts::CharGlyph(int style, uint32_t cp) const {
    auto& chars = m_chars[size_t(style & 7)];
    // Map entries keep their address when others are added, so a returned reference holds until
    // Build clears the caches.
    if (auto it = chars.find(cp); it != chars.end())
        return it->second;
    const char32_t c = cp;
    const QString s = QString::fromUcs4(&c, 1);
    const QFont& font = m_fonts[size_t(style & 7)];
    // Shaping the one character finds the face that has it.
    QTextLayout layout(s, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    CCharGlyph g;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!runs.isEmpty() && !runs[0].glyphIndexes().isEmpty()) {
        g.glyph = runs[0].glyphIndexes()[0];
        const QRawFont raw = runs[0].rawFont();
        if (!(raw == m_raw[size_t(style & 7)])) {
            auto at = std::find(m_fallbacks.begin(), m_fallbacks.end(), raw);
            // Taken before push_back, which can invalidate the iterator. For a new face the index
            // equals the old size, which is where it is then stored. Growth may also move the
            // fonts that FallbackRaw refers to.
            g.nRaw = int(at - m_fallbacks.begin());
            if (at == m_fallbacks.end())
                m_fallbacks.push_back(raw);
        }
    }
    const int advance = QFontMetrics(font).horizontalAdvance(s);
    g.width = advance;
    if (m_bFixedPitch && advance > 0) {
        // Rounds to the nearest whole cell: with cells of 8, an advance of 13 gives two cells and
        // 11 gives one, unless Utf8::Cells asks for more.
        const int cells = std::max((advance + m_nCellWidth / 2) / m_nCellWidth, Utf8::Cells(cp));
        g.width = cells * m_nCellWidth;
    }
    return chars.emplace(cp, g).first->second;
}
