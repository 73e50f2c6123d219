/*
 * Asks for a line number or a position and turns the typed text into an int. The hex and decimal
 * buttons exist in position mode only, and they change the shared s_bHex as soon as they are
 * toggled, so the choice stays even when the dialog is cancelled. Accepting closes the dialog only
 * if Parse finds a number.
 */
#include "framework/GotoDlg.h"

#include "framework/Ids.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

bool CGotoDlg::s_bHex = false;

CGotoDlg::CGotoDlg(EMode mode, const QString& text, QWidget* pParent)
    : QDialog(pParent), m_mode(mode), m_pEdit(new QLineEdit(text, this)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_GOTO));
    setWindowTitle(QStringLiteral("Go To"));
    auto* pGrid = new QGridLayout(this);
    auto* pLabel =
        new QLabel(mode == LineMode ? QStringLiteral("Line number:") : QStringLiteral("Position:"));
    pLabel->setBuddy(m_pEdit);
    m_pEdit->setObjectName(QStringLiteral("GotoEdit"));
    m_pEdit->selectAll();
    pGrid->addWidget(pLabel, 0, 0);
    pGrid->addWidget(m_pEdit, 0, 1, 1, 2);
    if (mode == PositionMode) {
        m_pHex = new QRadioButton(QStringLiteral("Hex."), this);
        m_pDec = new QRadioButton(QStringLiteral("Dec."), this);
        (s_bHex ? m_pHex : m_pDec)->setChecked(true);
        // Watching one button is enough: the two exclude each other, so choosing Dec. switches
        // Hex. off and stores false.
        connect(m_pHex, &QRadioButton::toggled, this, [](bool bOn) { s_bHex = bOn; });
        pGrid->addWidget(m_pHex, 1, 1);
        pGrid->addWidget(m_pDec, 1, 2);
    }
    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pGo = pButtons->addButton(QStringLiteral("Go To"), QDialogButtonBox::AcceptRole);
    pGo->setDefault(true);
    pButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CGotoDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CGotoDlg::reject);
    pGrid->addWidget(pButtons, 2, 0, 1, 3);
}

QString CGotoDlg::Text() const {
    return m_pEdit->text();
}

bool CGotoDlg::Parse(const QString& text, bool bHex, int& nValue) {
    const std::string s = text.toStdString();
    const char* p = s.c_str();
    // These are the blanks strtoll skips too, so the digit check below looks where the conversion
    // will begin.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // q only looks for the first digit; the conversion starts at p, so that the sign counts.
    const char* q = p + (*p == '+' || *p == '-');
    // The prefix is passed over only before a hex digit. "0x1F" is checked at the 1, while "0x" is
    // checked at its 0 and reads as 0.
    if (bHex && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit((unsigned char)q[2]))
        q += 2;
    if (!(bHex ? std::isxdigit(static_cast<unsigned char>(*q))
               : std::isdigit(static_cast<unsigned char>(*q))))
        return false;
    if (bHex) {
        const unsigned long long v = std::strtoull(p, nullptr, 16);
        // "100000005" keeps its low 32 bits and gives 5; "-1" wraps to all ones and gives -1.
        nValue = static_cast<int>(static_cast<unsigned>(v));
    } else {
        const long long v = std::strtoll(p, nullptr, 10);
        // "3000000000" becomes 2147483647. strtoll stops at the 64-bit limits itself, so longer
        // numbers are clamped as well.
        nValue = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
    }
    return true;
}

void CGotoDlg::accept() {
    // The shared choice may be hex from an earlier position dialog; a line number is decimal
    // regardless.
    const bool bHex = m_mode == PositionMode && s_bHex;
    if (!Parse(m_pEdit->text(), bHex, m_nValue)) {
        // The dialog stays open with the text selected, so typing replaces it.
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    QDialog::accept();
}
