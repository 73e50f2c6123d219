/*
 * Lets the user pick a second open document and a start line for each side, then hands the choice
 * to the caller. The constructor fills the list with names and keeps each document's pointer as
 * item data. OnCompare reads both line fields, resolves the chosen item back to a document and
 * only then accepts, so the getters are meaningful after an accepted dialog.
 */
#include "textview/TextCompareDlg.h"

#include "framework/Beep.h"
#include "framework/ControlId.h"
#include "framework/Ids.h"
#include "text/PlovDoc.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int IDC_COMPARE_NAME = 1095;
constexpr int IDC_COMPARE_WITH = 1061;
constexpr int IDC_COMPARE_START = 1060;
constexpr int IDC_COMPARE_OTHER_START = 1062;

} // namespace

QString CTextCompareDlg::NameOf(const CPlovDoc* pDoc) {
    return pDoc->GetPathName().isEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
}

CTextCompareDlg::CTextCompareDlg(CPlovDoc* pActive, const QList<CPlovDoc*>& others,
                                 QWidget* pParent)
    : QDialog(pParent), m_pName(WithControlId(new QLabel(NameOf(pActive), this), IDC_COMPARE_NAME)),
      m_pList(WithControlId(new QComboBox(this), IDC_COMPARE_WITH)),
      m_pStart(WithControlId(new QLineEdit(QStringLiteral("0"), this), IDC_COMPARE_START)),
      m_pOtherStart(
          WithControlId(new QLineEdit(QStringLiteral("0"), this), IDC_COMPARE_OTHER_START)) {
    setObjectName(QString::number(IDD_TEXT_COMPARE));
    setWindowTitle(QStringLiteral("Compare..."));
    const QString self = NameOf(pActive);
    // Besides the active document itself, one that shows the same name is left out, as the user
    // could not tell them apart. The items hold plain pointers, so the documents must stay alive
    // while the dialog is open.
    for (CPlovDoc* pDoc : others)
        if (pDoc != pActive && NameOf(pDoc) != self)
            m_pList->addItem(NameOf(pDoc), QVariant::fromValue(static_cast<QObject*>(pDoc)));
    m_pList->setMinimumContentsLength(40);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("Compare"), this), 0, 0);
    pGrid->addWidget(m_pName, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("starting from line"), this), 0, 2);
    pGrid->addWidget(m_pStart, 0, 3);
    pGrid->addWidget(new QLabel(QStringLiteral("with"), this), 1, 0);
    pGrid->addWidget(m_pList, 1, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("starting from line"), this), 1, 2);
    pGrid->addWidget(m_pOtherStart, 1, 3);
    pGrid->setColumnStretch(1, 1);
    m_pStart->setMaximumWidth(70);
    m_pOtherStart->setMaximumWidth(70);

    auto* pUsage = new QGroupBox(QStringLiteral("Usage"), this);
    auto* pUsageLayout = new QVBoxLayout(pUsage);
    auto* pNote = new QLabel(
        QStringLiteral("By pressing compare, Zandrel will mark the differing lines with bokmarks."),
        pUsage);
    pNote->setWordWrap(true);
    pUsageLayout->addWidget(pNote);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pCompare =
        pButtons->addButton(QStringLiteral("Compare"), QDialogButtonBox::AcceptRole);
    pCompare->setObjectName(QStringLiteral("1"));
    pCompare->setDefault(true);
    pButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    connect(pCompare, &QPushButton::clicked, this, &CTextCompareDlg::OnCompare);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(pUsage);
    pLayout->addWidget(pButtons);
}

int CTextCompareDlg::ReadLine(QLineEdit* pEdit) {
    bool ok = false;
    // Surrounding blanks are dropped, so " 12 " reads as 12; an empty field, "x", "-1" and a
    // number too large for int all end in the beep and -1.
    const int n = pEdit->text().trimmed().toInt(&ok);
    if (ok && n >= 0)
        return n;
    ZBeep();
    pEdit->setFocus();
    pEdit->selectAll();
    return -1;
}

void CTextCompareDlg::OnCompare() {
    // The fields are read one after the other and the first bad one stops the check, so the focus
    // stays on it and there is a single beep.
    m_nStart = ReadLine(m_pStart);
    if (m_nStart < 0)
        return;
    m_nOtherStart = ReadLine(m_pOtherStart);
    if (m_nOtherStart < 0)
        return;
    // The index is -1 when the list is empty, for instance when no other document qualified.
    if (m_pList->currentIndex() < 0) {
        m_pList->setFocus();
        return;
    }
    m_pChosen = qobject_cast<CPlovDoc*>(m_pList->currentData().value<QObject*>());
    // A document without a view cannot be compared, so the dialog closes as if cancelled.
    if (!m_pChosen || m_pChosen->GetViews().isEmpty()) {
        reject();
        return;
    }
    accept();
}
