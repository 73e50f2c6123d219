#include "textview/ViewFonts.h"

#include "common/Ansi.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <cstdlib>

namespace {

QFont MakeFont(const QString& face, int nHeight, int style) {
    QFont f(face.isEmpty() ? DefaultFixedFace() : face);
    f.setPixelSize(std::max(1, std::abs(nHeight)));
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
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
}
