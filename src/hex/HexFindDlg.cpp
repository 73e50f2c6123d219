/*
 * Builds the binary Find and Replace dialogs in code and keeps the pattern history that both use.
 * The Find dialog closes on each of its three search buttons and leaves the mode for the caller to
 * read. The Replace dialog stays open for its two replace buttons, which call out through
 * callbacks, and is accepted by Find Next. In both, an empty pattern stops the action and any
 * other enters the history before the action runs. The menu buttons insert typed items into the
 * fields.
 */
#include "hex/HexFindDlg.h"

#include "framework/EditCombo.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

// The object name carries nID, so 1079 gives "Button1079"; the numbers passed in are part of how a
// button can be looked up.
QPushButton* AddButton(QWidget* pParent, QLayout* pLayout, const QString& text, int nID) {
    auto* p = new QPushButton(text, pParent);
    p->setObjectName(QStringLiteral("Button%1").arg(nID));
    pLayout->addWidget(p);
    return p;
}

// Runs in the initializer lists of both dialogs, so a list meant to be shown must be set through
// SetBinaryFindHistory before a dialog is constructed. The text is selected so that typing
// replaces it.
CEditCombo* HistoryCombo(QWidget* pParent) {
    auto* p = new CEditCombo(pParent);
    p->setObjectName(QStringLiteral("Find1061"));
    p->setMinimumWidth(220);
    BinaryFindHistory().FillCombo(p);
    p->lineEdit()->selectAll();
    return p;
}

CMenuButton* TypeMenuButton(QWidget* pParent, int nID) {
    auto* p = new CMenuButton(pParent);
    p->setObjectName(QStringLiteral("Button%1").arg(nID));
    // The field keeps its focus and selection, which the piece replaces.
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

void AddToHistory(const QString& text) {
    if (!text.isEmpty())
        BinaryFindHistory().Add(text);
}

} // namespace

namespace {
// Not owned. Null means that the next access falls back to the local list.
CHistoryList* s_pBinaryHistory = nullptr;
}

// The fallback list is loaded only when it is needed while no list is set. A reference obtained
// here still refers to the former list after SetBinaryFindHistory, so fetch it anew rather than
// keep it.
CHistoryList& BinaryFindHistory() {
    if (!s_pBinaryHistory) {
        static CHistoryList history;
        history.Load(QStringLiteral("HexSearch"), QStringLiteral("Find"));
        s_pBinaryHistory = &history;
    }
    return *s_pBinaryHistory;
}

// The caller keeps ownership and must withdraw the list before destroying it. Passing null does
// that, and the next access then loads the fallback list again.
void SetBinaryFindHistory(CHistoryList* pHistory) {
    s_pBinaryHistory = pHistory;
}

CHexFindDlg::CHexFindDlg(QWidget* pParent)
    : QDialog(pParent), m_pFind(HistoryCombo(this)), m_pMenu(TypeMenuButton(this, 1078)),
      m_pUp(new QRadioButton(QStringLiteral("&Up"), this)),
      m_pDown(new QRadioButton(QStringLiteral("&Down"), this)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_FIND));
    setWindowTitle(QStringLiteral("Find:"));
    m_pUp->setObjectName(QStringLiteral("Radio1066"));
    m_pDown->setObjectName(QStringLiteral("Radio1067"));
    m_pDown->setChecked(true);
    auto* pGrid = new QGridLayout(this);
    auto* pLabel = new QLabel(QStringLiteral("Find what:"), this);
    pLabel->setBuddy(m_pFind);
    pGrid->addWidget(pLabel, 0, 0);
    pGrid->addWidget(m_pFind, 0, 1);
    pGrid->addWidget(m_pMenu, 0, 2);
    auto* pDir = new QGroupBox(QStringLiteral("Direction:"), this);
    auto* pDirLayout = new QHBoxLayout(pDir);
    // The layout makes both radio buttons children of the group box, and radio buttons with the
    // same parent exclude each other.
    pDirLayout->addWidget(m_pUp);
    pDirLayout->addWidget(m_pDown);
    pGrid->addWidget(pDir, 1, 1);
    auto* pButtons = new QVBoxLayout;
    m_pButtons[0] = AddButton(this, pButtons, QStringLiteral("&Find Next"), 1);
    m_pButtons[1] = AddButton(this, pButtons, QStringLiteral("&Count All"), 1079);
    m_pButtons[2] = AddButton(this, pButtons, QStringLiteral("&Mark All"), 1080);
    // Cancel stays out of m_pButtons, so UpdateButtons never disables it.
    QPushButton* pCancel = AddButton(this, pButtons, QStringLiteral("Cancel"), 2);
    pButtons->addStretch();
    pGrid->addLayout(pButtons, 0, 3, 3, 1);
    m_pButtons[0]->setDefault(true);
    connect(m_pButtons[0], &QPushButton::clicked, this, [this] { Close(HexFind); });
    connect(m_pButtons[1], &QPushButton::clicked, this, [this] { Close(HexCountAll); });
    connect(m_pButtons[2], &QPushButton::clicked, this, [this] { Close(HexMarkAll); });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing arrives through the text signal and a pick from the list through the index signal.
    // UpdateButtons takes neither argument and reads the current text instead.
    connect(m_pFind, &QComboBox::editTextChanged, this, &CHexFindDlg::UpdateButtons);
    connect(m_pFind, &QComboBox::currentIndexChanged, this, &CHexFindDlg::UpdateButtons);
    connect(m_pMenu, &QPushButton::clicked, this, [this] {
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_STRUCTTYPES, m_pMenu))
            m_pFind->InsertPiece(*pPiece);
    });
    // The combo was filled before the signals were connected, so the state for its initial text
    // has to be set here.
    UpdateButtons();
    m_pFind->setFocus();
}

bool CHexFindDlg::Down() const {
    return m_pDown->isChecked();
}

QString CHexFindDlg::Pattern() const {
    return m_pFind->currentText();
}

void CHexFindDlg::UpdateButtons() {
    const bool bOn = !m_pFind->currentText().isEmpty();
    for (QPushButton* p : m_pButtons)
        p->setEnabled(bOn);
}

// An empty pattern leaves the dialog open. The mode is stored before accept(), so that whoever
// reacts to the accepted signal already reads the right one.
void CHexFindDlg::Close(int nMode) {
    if (Pattern().isEmpty())
        return;
    AddToHistory(Pattern());
    m_nMode = nMode;
    accept();
}

// The replacement field starts with the text passed in, unlike the pattern field, which is filled
// from the history. Without a selection the Selection choice is disabled and Whole file is
// checked.
CHexReplaceDlg::CHexReplaceDlg(bool bHasSelection, const QString& replacement, QWidget* pParent)
    : QDialog(pParent), m_pFind(HistoryCombo(this)), m_pWith(new QLineEdit(replacement, this)),
      m_pSelection(new QRadioButton(QStringLiteral("&Selection"), this)),
      m_pWhole(new QRadioButton(QStringLiteral("&Whole file"), this)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_REPLACE));
    setWindowTitle(QStringLiteral("Replace:"));
    m_pWith->setObjectName(QStringLiteral("With1060"));
    m_pSelection->setObjectName(QStringLiteral("Radio1081"));
    m_pWhole->setObjectName(QStringLiteral("Radio1082"));
    m_pSelection->setEnabled(bHasSelection);
    (bHasSelection ? m_pSelection : m_pWhole)->setChecked(true);
    CMenuButton* pFindMenu = TypeMenuButton(this, 1002);
    CMenuButton* pWithMenu = TypeMenuButton(this, 1003);
    auto* pGrid = new QGridLayout(this);
    auto* pFindLabel = new QLabel(QStringLiteral("Find what:"), this);
    pFindLabel->setBuddy(m_pFind);
    auto* pWithLabel = new QLabel(QStringLiteral("Replace with:"), this);
    pWithLabel->setBuddy(m_pWith);
    pGrid->addWidget(pFindLabel, 0, 0);
    pGrid->addWidget(m_pFind, 0, 1);
    pGrid->addWidget(pFindMenu, 0, 2);
    pGrid->addWidget(pWithLabel, 1, 0);
    pGrid->addWidget(m_pWith, 1, 1);
    pGrid->addWidget(pWithMenu, 1, 2);
    auto* pIn = new QGroupBox(QStringLiteral("Replace in:"), this);
    auto* pInLayout = new QHBoxLayout(pIn);
    pInLayout->addWidget(m_pSelection);
    pInLayout->addWidget(m_pWhole);
    pGrid->addWidget(pIn, 2, 1);
    auto* pButtons = new QVBoxLayout;
    QPushButton* pNext = AddButton(this, pButtons, QStringLiteral("&Find Next"), 1);
    QPushButton* pReplace = AddButton(this, pButtons, QStringLiteral("&Replace"), 1099);
    QPushButton* pAll = AddButton(this, pButtons, QStringLiteral("Replace &All"), 1100);
    QPushButton* pCancel = AddButton(this, pButtons, QStringLiteral("Cancel"), 2);
    pButtons->addStretch();
    pGrid->addLayout(pButtons, 0, 3, 4, 1);
    pNext->setDefault(true);
    connect(pNext, &QPushButton::clicked, this, [this] {
        if (TakePattern())
            accept();
    });
    // TakePattern stands first, so the pattern is recorded even when no callback is set. The
    // second test is needed because calling an empty std::function throws. The dialog is still
    // open during the call, so the callback can read the pattern, replacement and range from it.
    connect(pReplace, &QPushButton::clicked, this, [this] {
        if (TakePattern() && m_fnReplace)
            m_fnReplace();
    });
    connect(pAll, &QPushButton::clicked, this, [this] {
        if (TakePattern() && m_fnReplaceAll)
            m_fnReplaceAll();
    });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pFindMenu, &QPushButton::clicked, this, [this, pFindMenu] {
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_STRUCTTYPES, pFindMenu))
            m_pFind->InsertPiece(*pPiece);
    });
    // The replacement field is a plain QLineEdit, so InsertWithPiece does here what the combo's
    // own InsertPiece does for the pattern.
    connect(pWithMenu, &QPushButton::clicked, this, [this, pWithMenu] {
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_STRUCTTYPES, pWithMenu))
            InsertWithPiece(*pPiece);
    });
    m_pFind->setFocus();
}

QString CHexReplaceDlg::Pattern() const {
    return m_pFind->currentText();
}

QString CHexReplaceDlg::Replacement() const {
    return m_pWith->text();
}

bool CHexReplaceDlg::InSelection() const {
    return m_pSelection->isEnabled() && m_pSelection->isChecked();
}

// Gate in front of all three actions of the Replace dialog: false means an empty pattern and no
// action. The list is refilled because the dialog may stay open and should offer the pattern just
// used.
bool CHexReplaceDlg::TakePattern() {
    if (Pattern().isEmpty())
        return false;
    // Taken before the refill and set again after it, so the field shows the same pattern whatever
    // the refill does to its text.
    const QString text = Pattern();
    AddToHistory(text);
    BinaryFindHistory().FillCombo(m_pFind);
    m_pFind->setEditText(text);
    return true;
}

// Typed items are separated from what stands before them by a space.
void CHexReplaceDlg::InsertWithPiece(const CMenuPiece& piece) {
    QString text = QString::fromLatin1(piece.m_text.data(), qsizetype(piece.m_text.size()));
    // Inserting replaces a selection, so the piece lands at the selection's start; the cursor may
    // stand at its other end.
    const int nAt =
        m_pWith->hasSelectedText() ? m_pWith->selectionStart() : m_pWith->cursorPosition();
    const QString old = m_pWith->text();
    // A negative m_nCaret puts the caret behind the piece; any other value is an offset into it.
    int nCaret = piece.m_nCaret < 0 ? int(text.size()) : piece.m_nCaret;
    // The added space shifts the caret by one. With "ab" and the cursor at 2, a piece "u1()" with
    // caret offset 3 becomes " u1()" with offset 4, and the cursor ends at 6, between the
    // parentheses.
    if (nAt > 0 && !old.at(nAt - 1).isSpace()) {
        text.prepend(QLatin1Char(' '));
        ++nCaret;
    }
    // This focus reason leaves the selection alone, whereas a Tab reason would make the line edit
    // select everything and the insert would then replace the whole text.
    m_pWith->setFocus(Qt::OtherFocusReason);
    m_pWith->insert(text);
    m_pWith->setCursorPosition(nAt + nCaret);
}
