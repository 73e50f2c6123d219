/*
 * Converts between stored pixel heights and points, and runs a settings page that edits working
 * copies of the text editor values. OnInitDialog loads the copies from the settings and fills the
 * controls. The colour and font handlers change the copies at once, while the tab size and the
 * virtual spaces box are read back in OnKillActive. That call therefore has to come before OnOK,
 * which writes the copies into the settings as one group change.
 */
#include "shell/PPEditor.h"

#include "framework/AppSettings.h"
#include "framework/ChooseDialogs.h"
#include "framework/ColorButton.h"
#include "framework/Ids.h"
#include "framework/IntField.h"
#include "framework/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kMinTab = 1;
constexpr int kMaxTab = 20;

// The position in this list also indexes kColorMembers and m_colors, so the three must keep the
// same order and length.
constexpr const char* kColorNames[] = {"Backgroud",    "Foreground", "Selected Bg.",
                                       "Selected Fg.", "Gutter",     "WhiteSpace"};

// The members of the six colours, in the list's order.
constexpr int CSettings::*kColorMembers[] = {&CSettings::m_clrBG,     &CSettings::m_clrFG,
                                             &CSettings::m_clrSelBg,  &CSettings::m_clrSelFg,
                                             &CSettings::m_clrGutter, &CSettings::m_clrWS};

} // namespace

// The sign is dropped before scaling. At 96 dots per inch, -13 gives 13 * 72 / 96 = 9.75, which
// rounds to 10 points.
int FontSizeToPoints(int nFontSize, double dDpi) {
    return int(std::lround(std::abs(nFontSize) * 72.0 / dDpi));
}

// Puts the minus sign of the stored form back: 10 points at 96 dots per inch are 13.33 pixels,
// stored as -13.
int PointsToFontSize(int nPoints, double dDpi) {
    return -int(std::lround(nPoints * dDpi / 72.0));
}

// The controls are created without a parent. Adding them to the layouts below makes them children
// of the page or of its group boxes, which then own them.
CPPEditor::CPPEditor(QWidget* pParent)
    : CPropertyPage(QStringLiteral("Text Editor"), IDD_PP_EDITOR, pParent),
      m_pColors(new QComboBox), m_pColorButton(new CColorButton), m_pName(new QLabel),
      m_pSize(new QLabel), m_pChange(new QPushButton(QStringLiteral("Change"))),
      m_pTabSize(new CIntField(kMinTab, kMaxTab)),
      m_pVirtual(new QCheckBox(QStringLiteral("Enable Virtual Spaces"))) {
    setWhatsThis(QStringLiteral("The colours, the font and the tabs of every text window."));
    m_pVirtual->setWhatsThis(
        QStringLiteral("Lets the caret move past the end of a line, as if the line went on in "
                       "spaces. Typing there fills the gap with real spaces first."));
    for (const char* pszName : kColorNames)
        m_pColors->addItem(QString::fromLatin1(pszName));
    m_pTabSize->setMaximumWidth(60);
    m_pTabSize->SetCheckScope(this);

    auto* pColorGroup = new QGroupBox(QStringLiteral("Colors"));
    auto* pColorLayout = new QHBoxLayout(pColorGroup);
    pColorLayout->addWidget(m_pColors, 1);
    pColorLayout->addWidget(m_pColorButton);

    auto* pFontGroup = new QGroupBox(QStringLiteral("Font in the Text Editor:"));
    auto* pFontGrid = new QGridLayout(pFontGroup);
    pFontGrid->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    pFontGrid->addWidget(m_pName, 0, 1);
    pFontGrid->addWidget(new QLabel(QStringLiteral("Size:")), 1, 0);
    pFontGrid->addWidget(m_pSize, 1, 1);
    pFontGrid->addWidget(m_pChange, 0, 2, 2, 1);
    pFontGrid->setColumnStretch(1, 1);

    auto* pTabLayout = new QHBoxLayout;
    auto* pTabLabel = new QLabel(QStringLiteral("Tab size:"));
    pTabLabel->setBuddy(m_pTabSize);
    pTabLayout->addWidget(pTabLabel);
    pTabLayout->addWidget(m_pTabSize);
    pTabLayout->addWidget(new QLabel(QStringLiteral("space(s)")));
    pTabLayout->addStretch();

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pColorGroup);
    pLayout->addWidget(pFontGroup);
    pLayout->addLayout(pTabLayout);
    pLayout->addWidget(m_pVirtual);
    pLayout->addStretch();

    connect(m_pColors, &QComboBox::currentIndexChanged, this, &CPPEditor::ShowColor);
    connect(m_pColorButton, &QPushButton::clicked, this, &CPPEditor::OnColorButton);
    connect(m_pChange, &QPushButton::clicked, this, &CPPEditor::OnChangeFont);
    // textEdited and clicked fire on user input only, so filling the controls in OnInitDialog does
    // not mark the page as modified.
    connect(m_pTabSize, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_pVirtual, &QCheckBox::clicked, this, [this] { SetModified(); });
}

double CPPEditor::Dpi() const {
    const QScreen* pScreen = screen();
    // Without a screen the usual 96 dots per inch keep the conversions working and their divisor
    // above zero.
    return pScreen ? pScreen->logicalDotsPerInchY() : 96.0;
}

void CPPEditor::OnInitDialog() {
    const CSettings& s = AppSettings().Get();
    for (size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i] = s.*kColorMembers[i];
    m_strFontName = FromProfile(s.m_strFontName);
    m_nFontSize = s.m_nFontSize;
    m_nTabSize = s.m_nTabSize;
    m_bVirtualSP = s.m_bVirtualSP;
    m_pColors->setCurrentIndex(0);
    // The combo box signals only when its index changes. If entry 0 was already current, the
    // button would keep its old colour without this direct call.
    ShowColor();
    ShowFont();
    m_pTabSize->SetValue(m_nTabSize);
    m_pVirtual->setChecked(m_bVirtualSP);
}

void CPPEditor::ShowColor() {
    const int n = m_pColors->currentIndex();
    // The index is -1 when nothing is selected, which must not reach the array.
    if (n >= 0)
        m_pColorButton->SetColor(m_colors[size_t(n)]);
}

// No face stored: the views use the desktop's fixed-pitch font.
QString CPPEditor::Face() const {
    // The fallback is for display and comparison and is not copied into m_strFontName, so an empty
    // name stays empty until a different face is chosen.
    return m_strFontName.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                                   : m_strFontName;
}

void CPPEditor::ShowFont() {
    m_pName->setText(Face());
    m_pSize->setText(QString::number(FontSizeToPoints(m_nFontSize, Dpi())));
}

void CPPEditor::OnColorButton() {
    const int n = m_pColors->currentIndex();
    if (n < 0)
        return;
    // No result leaves the colour and the modified state as they were.
    const std::optional<QColor> color = ZChooseColor(this, ColorFromRef(m_colors[size_t(n)]));
    if (!color)
        return;
    m_colors[size_t(n)] = RefFromColor(*color);
    ShowColor();
    SetModified();
}

// A size the dialog gives back unchanged keeps the stored pixels, which points cannot always
// name exactly.
void CPPEditor::OnChangeFont() {
    const int nPoints = FontSizeToPoints(m_nFontSize, Dpi());
    QFont initial(Face());
    // QFont accepts only point sizes above zero, and a very small stored height can round down to
    // 0.
    initial.setPointSize(std::max(1, nPoints));
    initial.setWeight(QFont::Normal);
    initial.setItalic(false);
    const std::optional<QFont> font = ZChooseFont(this, initial);
    if (!font)
        return;
    // The dialog names an alias ("monospace") by a face of its own list.
    if (QFontInfo(*font).family() != QFontInfo(QFont(Face())).family())
        m_strFontName = font->family();
    // Converting unconditionally could shift the size: at 96 dots per inch a stored -14 is 10.5
    // points, shown as 11, and 11 points convert back to -15.
    if (font->pointSize() != nPoints)
        m_nFontSize = PointsToFontSize(font->pointSize(), Dpi());
    ShowFont();
    SetModified();
}

bool CPPEditor::OnKillActive() {
    // A field that yields no value leaves m_nTabSize at its last good number, and the false result
    // reports this to the caller. The check box is still read in that case.
    const std::optional<int> n = m_pTabSize->ReadValue();
    if (n)
        m_nTabSize = *n;
    m_bVirtualSP = m_pVirtual->isChecked();
    return n.has_value();
}

// Every text and binary view follows the changed values and repaints.
void CPPEditor::OnOK() {
    AppSettings().ChangeGroup(ESettingsGroup::TextEditor, [this](CSettings& s) {
        for (size_t i = 0; i < m_colors.size(); ++i)
            s.*kColorMembers[i] = m_colors[i];
        s.m_strFontName = ToProfile(m_strFontName);
        s.m_nFontSize = m_nFontSize;
        s.m_nTabSize = m_nTabSize;
        s.m_bVirtualSP = m_bVirtualSP;
    });
}
