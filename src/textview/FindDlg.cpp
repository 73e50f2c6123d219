/*
 * Builds the Find dialog and turns its controls into search flags and an action number.
 * CFindFields owns the logic of the text box and the option boxes, and CFindDlg adds the direction
 * and the buttons. A button click runs Act, which checks the pattern, stores the text in the
 * history, records the action and accepts the dialog. The caller then reads Mode() and Flags(); as
 * Mode() is 0 both for Find Next and after Cancel, it must look at the dialog's result first.
 */
#include "textview/FindDlg.h"

#include "framework/AnsiText.h"
#include "framework/EditCombo.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "regexp/RegExp.h"
#include "regexp/RegExpBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The object name is the control's number as text, by which findChild can reach it; the widget is
// handed back so that creation and naming fit in one expression.
template <class W> W* Named(W* pWidget, int nId) {
    pWidget->setObjectName(QString::number(nId));
    return pWidget;
}
} // namespace

void CFindFields::Create(QWidget* pDialog, const CHistoryList* pHistory, int nMenuButtonId) {
    m_pWhat = Named(new CEditCombo(pDialog), 1061);
    m_pWhat->setMinimumWidth(220);
    // Without a history the list starts empty.
    if (pHistory)
        pHistory->FillCombo(m_pWhat);
    m_pMenu = Named(new CMenuButton(pDialog), nMenuButtonId);
    m_pWholeWord = Named(new QCheckBox(QStringLiteral("Match &whole word only"), pDialog), 1065);
    m_pMatchCase = Named(new QCheckBox(QStringLiteral("Match c&ase"), pDialog), 1064);
    m_pRegExp = Named(new QCheckBox(QStringLiteral("Regular expressions"), pDialog), 1068);
    // The connection ends with the button, but it holds the address of this struct, so the struct
    // must not be copied or moved elsewhere once the controls exist.
    QObject::connect(m_pMenu, &QPushButton::clicked, m_pMenu, [this] {
        const CMenuPiece* pPiece = ChooseMenuPiece(IDM_REGEXP, m_pMenu);
        if (!pPiece)
            return;
        // A piece can tick the box but never clears it, so a plain piece leaves the user's choice
        // alone.
        if (pPiece->m_bRegExp)
            m_pRegExp->setChecked(true);
        m_pWhat->InsertPiece(*pPiece);
    });
}

// The boxes are independent bits: match case and whole word give 2 + 4 = 6, and CFindDlg adds 1
// for Down.
int CFindFields::Flags() const {
    return (m_pMatchCase->isChecked() ? REG_OPT_MATCHCASE : 0) |
           (m_pWholeWord->isChecked() ? REG_OPT_WHOLEWORD : 0) |
           (m_pRegExp->isChecked() ? REG_OPT_REGEXP : 0);
}

bool CFindFields::CheckPattern(ETextEncoding e) const {
    if (!m_pRegExp->isChecked())
        return true;
    // The compiled pattern is thrown away; the test only keeps the dialog open on a fault.
    CRegExp check;
    if (check.Compile(DocTextFromQString(m_pWhat->currentText(), e), RegExpMessageReporter()))
        return true;
    m_pWhat->setFocus();
    return false;
}

CFindDlg::CFindDlg(CHistoryList* pHistory, QWidget* pParent, ETextEncoding e)
    : QDialog(pParent), m_pHistory(pHistory), m_eEncoding(e) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_FIND));
    setWindowTitle(QStringLiteral("Find:"));
    m_fields.Create(this, pHistory, 1078);
    // Controls made without a parent are adopted when their layout is attached, and Qt deletes
    // them with the dialog.
    m_pUp = Named(new QRadioButton(QStringLiteral("&Up")), 1066);
    m_pDown = Named(new QRadioButton(QStringLiteral("&Down")), 1067);
    m_pDown->setChecked(true);
    m_pFindNext = new QPushButton(QStringLiteral("&Find Next"));
    m_pFindNext->setObjectName(QStringLiteral("FindNext"));
    m_pFindNext->setDefault(true);
    m_pCountAll = Named(new QPushButton(QStringLiteral("&Count All")), 1079);
    m_pMarkAll = Named(new QPushButton(QStringLiteral("&Mark All")), 1080);
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"));
    // Otherwise one of these would take Enter while it has the focus; now Enter stays with Find
    // Next.
    for (QPushButton* p : {m_pCountAll, m_pMarkAll, pCancel})
        p->setAutoDefault(false);

    auto* pGrid = new QGridLayout(this);
    auto* pLabel = new QLabel(QStringLiteral("Find what:"));
    pLabel->setBuddy(m_fields.m_pWhat);
    pGrid->addWidget(pLabel, 0, 0);
    auto* pWhatRow = new QHBoxLayout;
    pWhatRow->addWidget(m_fields.m_pWhat, 1);
    pWhatRow->addWidget(m_fields.m_pMenu);
    pGrid->addLayout(pWhatRow, 0, 1, 1, 2);
    auto* pChecks = new QVBoxLayout;
    pChecks->addWidget(m_fields.m_pWholeWord);
    pChecks->addWidget(m_fields.m_pMatchCase);
    pChecks->addWidget(m_fields.m_pRegExp);
    pGrid->addLayout(pChecks, 1, 0, 1, 2);
    // Up and Down become siblings in this box, and Qt makes radio buttons with the same parent
    // exclude each other.
    auto* pDirection = new QGroupBox(QStringLiteral("Direction:"));
    auto* pDirRow = new QHBoxLayout(pDirection);
    pDirRow->addWidget(m_pUp);
    pDirRow->addWidget(m_pDown);
    pGrid->addWidget(pDirection, 1, 2);
    auto* pButtons = new QVBoxLayout;
    for (QPushButton* p : {m_pFindNext, m_pCountAll, m_pMarkAll, pCancel})
        pButtons->addWidget(p);
    pButtons->addStretch();
    pGrid->addLayout(pButtons, 0, 3, 3, 1);

    connect(m_pFindNext, &QPushButton::clicked, this, [this] { Act(0); });
    connect(m_pCountAll, &QPushButton::clicked, this, [this] { Act(6); });
    connect(m_pMarkAll, &QPushButton::clicked, this, [this] { Act(10); });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fields.m_pWhat, &QComboBox::editTextChanged, this, &CFindDlg::UpdateButtons);
    connect(m_fields.m_pWhat, &QComboBox::currentIndexChanged, this, &CFindDlg::UpdateButtons);
    // The combo was filled before the signals were connected, so the first button state is set by
    // hand.
    UpdateButtons();
    m_fields.m_pWhat->setFocus();
    // Typing then replaces the text offered from the history.
    m_fields.m_pWhat->lineEdit()->selectAll();
}

int CFindDlg::Flags() const {
    return m_fields.Flags() | (m_pDown->isChecked() ? REG_OPT_FORWARD : 0);
}

void CFindDlg::UpdateButtons() {
    const bool bText = !m_fields.m_pWhat->currentText().isEmpty();
    for (QPushButton* p : {m_pFindNext, m_pCountAll, m_pMarkAll})
        p->setEnabled(bText);
}

// A pattern that fails the check leaves the dialog open and the history unchanged. The mode is set
// before accept(), because the caller reads it once the dialog has ended.
void CFindDlg::Act(int nMode) {
    if (!m_fields.CheckPattern(m_eEncoding))
        return;
    const QString text = m_fields.m_pWhat->currentText();
    if (!text.isEmpty() && m_pHistory)
        m_pHistory->Add(text);
    m_nMode = nMode;
    accept();
}
