/*
 * Builds the sort dialog's widgets and turns their state into sort options on request; the sorting
 * itself is left to the caller. The constructor routes the Sort button through OnSort, which
 * accepts only when the separator field holds text, so Options is meant to be read after an
 * accepted exec. The menu button inserts a piece into the separator at the selection the field
 * last had while focused, which the constructor's signal handlers keep in two members.
 */
#include "textview/SortDlg.h"

#include "framework/AnsiText.h"
#include "framework/ControlId.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "framework/MessageBox.h"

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

constexpr int IDC_SEPARATOR = 1060;
constexpr int IDC_SEPARATOR_MENU = 1002;
constexpr int IDC_ASCENDING = 1062;
constexpr int IDC_DESCENDING = 1063;
constexpr int IDC_REMOVE_DUPS = 1068;
constexpr int IDC_CASE_SENSITIVE = 1069;

} // namespace

CSortDlg::CSortDlg(QWidget* pParent, ETextEncoding e)
    : QDialog(pParent),
      m_pSeparator(WithControlId(new QLineEdit(QStringLiteral(","), this), IDC_SEPARATOR)),
      m_pMenuButton(WithControlId(new CMenuButton(this), IDC_SEPARATOR_MENU)),
      m_pAscending(
          WithControlId(new QRadioButton(QStringLiteral("Ascending"), this), IDC_ASCENDING)),
      m_pDescending(
          WithControlId(new QRadioButton(QStringLiteral("Descending"), this), IDC_DESCENDING)),
      m_pRemoveDups(
          WithControlId(new QCheckBox(QStringLiteral("Remove duplicates"), this), IDC_REMOVE_DUPS)),
      m_pCaseSensitive(WithControlId(new QCheckBox(QStringLiteral("Case sensitive sort"), this),
                                     IDC_CASE_SENSITIVE)),
      m_eEncoding(e) {
    setObjectName(QString::number(IDD_SORT));
    setWindowTitle(QStringLiteral("Sort selection..."));
    // Options reads these states directly, so they are the defaults. Both radio buttons end up in
    // the same group box, where Qt keeps them exclusive.
    m_pAscending->setChecked(true);
    m_pCaseSensitive->setChecked(true);

    auto* pSepRow = new QHBoxLayout;
    auto* pLabel = new QLabel(QStringLiteral("Separator:"), this);
    pLabel->setBuddy(m_pSeparator);
    pSepRow->addWidget(pLabel);
    pSepRow->addWidget(m_pSeparator, 1);
    pSepRow->addWidget(m_pMenuButton);

    auto* pGroup = new QGroupBox(QStringLiteral("Sort"), this);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(m_pAscending);
    pGroupLayout->addWidget(m_pDescending);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pSort = pButtons->addButton(QStringLiteral("&Sort"), QDialogButtonBox::AcceptRole);
    pSort->setObjectName(QStringLiteral("1"));
    pSort->setDefault(true);
    QPushButton* pCancel =
        pButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    pCancel->setObjectName(QStringLiteral("2"));
    // Accepting must go through OnSort alone; a connection from accepted to accept would close the
    // dialog even with an empty separator.
    disconnect(pButtons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(pSort, &QPushButton::clicked, this, &CSortDlg::OnSort);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pSepRow);
    pLayout->addWidget(pGroup);
    pLayout->addWidget(m_pRemoveDups);
    pLayout->addWidget(m_pCaseSensitive);
    pLayout->addWidget(pButtons);

    // A click on the button takes the focus (and with it the selection) from the edit.
    auto remember = [this] {
        // Changes made while the focus is elsewhere are ignored, so the members keep the last
        // selection the user saw in the field.
        if (!m_pSeparator->hasFocus())
            return;
        // selectionStart is -1 without a selection, so the cursor position stands in: a cursor at
        // 2 gives start 2, length 0.
        m_nSelStart = m_pSeparator->hasSelectedText() ? m_pSeparator->selectionStart()
                                                      : m_pSeparator->cursorPosition();
        m_nSelLength = int(m_pSeparator->selectedText().size());
    };
    // Both signals are needed, since moving the cursor with nothing selected changes the position
    // but no selection.
    connect(m_pSeparator, &QLineEdit::selectionChanged, this, remember);
    connect(m_pSeparator, &QLineEdit::cursorPositionChanged, this, remember);
    connect(m_pMenuButton, &QPushButton::clicked, this, &CSortDlg::OnMenuButton);
    m_pSeparator->setFocus();
    m_pSeparator->selectAll();
    // The dialog is not shown yet, so the field has no focus and the handler skipped selectAll.
    // With "," this gives start 0, length 1, and a piece chosen at once replaces the comma.
    m_nSelLength = int(m_pSeparator->text().size());
}

void CSortDlg::OnMenuButton() {
    // Copied before the menu opens, because focus returning to the field lets the handler
    // overwrite the members.
    const int start = m_nSelStart, length = m_nSelLength;
    if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_ESCAPES, m_pMenuButton)) {
        m_pSeparator->setSelection(start, length);
        ReplaceSelectionWithPiece(m_pSeparator, *pPiece);
    }
}

TextFormat::CSortOptions CSortDlg::Options() const {
    TextFormat::CSortOptions o;
    o.strSeparator = DocTextFromQString(m_pSeparator->text(), m_eEncoding);
    o.bAscending = !m_pDescending->isChecked();
    o.bRemoveDuplicates = m_pRemoveDups->isChecked();
    o.bCaseSensitive = m_pCaseSensitive->isChecked();
    return o;
}

void CSortDlg::OnSort() {
    // Only a zero-length text is refused; a single space is a valid separator.
    if (m_pSeparator->text().isEmpty()) {
        ZMessageBox(
            QStringLiteral("Please specify the character(s) that separates the items to be sorted"),
            QStringLiteral("Sorting"), ZMB_ICONINFORMATION);
        m_pSeparator->setFocus();
        return;
    }
    accept();
}
