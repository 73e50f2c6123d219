/*
 * Lets the user edit the printed header, footer and four margins, and stores them in the
 * application settings only once they pass the checks. The constructor fills the fields from the
 * settings it is given and ties each menu button to its field. OK runs accept(), which reads the
 * margins one by one, then checks the room left on the page, and writes all values in one group
 * change before it closes the dialog. A failed check returns early, so the dialog stays open and
 * the settings keep their values.
 */
#include "textview/PageSetupDlg.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "framework/RangeCheck.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Menu 176 appends the chosen code at the end of its field.
void AppendCode(QLineEdit* pEdit, QWidget* pButton) {
    if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_PRINTCODES, pButton))
        AppendPiece(pEdit, *pPiece);
}

} // namespace

CPageSetupDlg::CPageSetupDlg(const CSettings& settings, double pageInches, double lineInches,
                             QWidget* pParent)
    : QDialog(pParent), m_dPageInches(pageInches), m_dLineInches(lineInches) {
    setWindowTitle(QStringLiteral("Page Setup:"));
    m_pHeader = new QLineEdit(QString::fromStdString(settings.m_strPrintHeader), this);
    m_pFooter = new QLineEdit(QString::fromStdString(settings.m_strPrintFooter), this);
    m_pHeaderButton = new CMenuButton(this);
    m_pFooterButton = new CMenuButton(this);
    connect(m_pHeaderButton, &QPushButton::clicked, this,
            [this] { AppendCode(m_pHeader, m_pHeaderButton); });
    connect(m_pFooterButton, &QPushButton::clicked, this,
            [this] { AppendCode(m_pFooter, m_pFooterButton); });
    auto* pTop = new QGridLayout;
    pTop->addWidget(new QLabel(QStringLiteral("Header:"), this), 0, 0);
    pTop->addWidget(m_pHeader, 0, 1);
    pTop->addWidget(m_pHeaderButton, 0, 2);
    pTop->addWidget(new QLabel(QStringLiteral("Footer:"), this), 1, 0);
    pTop->addWidget(m_pFooter, 1, 1);
    pTop->addWidget(m_pFooterButton, 1, 2);

    auto* pGroup = new QGroupBox(QStringLiteral("Margins:"), this);
    auto* pGrid = new QGridLayout(pGroup);
    // The order is the index order of m_dMargins; accept() relies on 1 being the top and 3 the
    // bottom margin.
    const char* names[] = {"Left:", "Top:", "Right:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        // The C locale writes the decimal point as a dot, whatever the system's locale.
        m_margins[size_t(i)] =
            new QLineEdit(QLocale::c().toString(settings.m_dMargins[size_t(i)], 'g', 6), pGroup);
        // Two pairs to a row: i = 2 (Right) puts its label in row 1, column 0 and its field in
        // column 1.
        pGrid->addWidget(new QLabel(QString::fromLatin1(names[i]), pGroup), i / 2, (i % 2) * 2);
        pGrid->addWidget(m_margins[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    auto* pBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pBox, &QDialogButtonBox::accepted, this, &CPageSetupDlg::accept);
    connect(pBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pGroup);
    pLayout->addWidget(pBox);
}

void CPageSetupDlg::accept() {
    std::array<double, 4> margins{};
    for (int i = 0; i < 4; ++i)
        if (!CheckRealField(m_margins[size_t(i)], 0, 10, margins[size_t(i)]))
            return;
    const std::string header = m_pHeader->text().toStdString();
    const std::string footer = m_pFooter->text().toStdString();
    // One text line must fit between header and footer, or no page would move on.
    const int nLines = 1 + (header.empty() ? 0 : 2) + (footer.empty() ? 0 : 2);
    // With an 11 inch page, a top margin of 1, lines of 0.2 and a header but no footer, nLines is
    // 3 and the bottom margin may be at most 11 - 1 - 0.6 = 9.4.
    const double maxBottom = m_dPageInches - margins[1] - nLines * m_dLineInches;
    if (margins[3] > maxBottom) {
        double ignored = 0;
        // Checks the field again with the tighter limit, rounded down to hundredths so that the
        // limit itself still fits: 9.437 becomes 9.43.
        CheckRealField(m_margins[3], 0, std::max(0.0, std::floor(maxBottom * 100) / 100), ignored);
        return;
    }
    AppSettings().ChangeGroup(ESettingsGroup::Print, [&](CSettings& s) {
        s.m_dMargins = margins;
        s.m_strPrintHeader = header;
        s.m_strPrintFooter = footer;
    });
    QDialog::accept();
}
