/*
 * Finds and replaces text in a CPlovView from a dialog. The three action buttons first go through
 * Prepare, which compiles a regular expression and notes the range, and then to FindNext, Replace
 * or ReplaceAll. These share m_nSearchPos, where the next search starts, m_nRangeEnd, the end of
 * the selection range, and m_bMatch, which says that the selection in the view is a match waiting
 * to be replaced. All positions are byte offsets in the document, so an edit must move them along
 * with the text.
 */
#include "textview/ReplaceDlg.h"

#include "framework/AnsiText.h"
#include "framework/EditCombo.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "framework/MessageBox.h"
#include "regexp/RegExpBox.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "textview/TextFind.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CReplaceDlg::CReplaceDlg(CPlovView* pView, CHistoryList* pHistory, QWidget* pParent)
    : QDialog(pParent), m_pView(pView), m_pHistory(pHistory), m_pWith(new QLineEdit(this)),
      m_pWithMenu(new CMenuButton(this)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_REPLACE));
    setWindowTitle(QStringLiteral("Replace:"));
    m_fields.Create(this, pHistory, 1002);
    m_pWith->setObjectName(QStringLiteral("1060"));
    m_pWithMenu->setObjectName(QStringLiteral("1003"));
    m_pSelection = new QRadioButton(QStringLiteral("&Selection"));
    m_pSelection->setObjectName(QStringLiteral("1081"));
    m_pWholeFile = new QRadioButton(QStringLiteral("&Whole file"));
    m_pWholeFile->setObjectName(QStringLiteral("1082"));
    auto* pFindNext = new QPushButton(QStringLiteral("&Find Next"));
    pFindNext->setObjectName(QStringLiteral("FindNext"));
    pFindNext->setDefault(true);
    auto* pReplace = new QPushButton(QStringLiteral("&Replace"));
    pReplace->setObjectName(QStringLiteral("4"));
    auto* pReplaceAll = new QPushButton(QStringLiteral("Replace &All"));
    pReplaceAll->setObjectName(QStringLiteral("3"));
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"));
    // The buttons that need a find text; UpdateButtons leaves Cancel alone.
    m_actions = {pFindNext, pReplace, pReplaceAll};
    // Keeps Find Next the default button when the focus moves to one of these.
    for (QPushButton* p : {pReplace, pReplaceAll, pCancel})
        p->setAutoDefault(false);

    auto* pGrid = new QGridLayout(this);
    auto* pWhatLabel = new QLabel(QStringLiteral("Find what:"));
    pWhatLabel->setBuddy(m_fields.m_pWhat);
    auto* pWithLabel = new QLabel(QStringLiteral("Replace with:"));
    pWithLabel->setBuddy(m_pWith);
    pGrid->addWidget(pWhatLabel, 0, 0);
    pGrid->addWidget(m_fields.m_pWhat, 0, 1);
    pGrid->addWidget(m_fields.m_pMenu, 0, 2);
    pGrid->addWidget(pWithLabel, 1, 0);
    pGrid->addWidget(m_pWith, 1, 1);
    pGrid->addWidget(m_pWithMenu, 1, 2);
    auto* pOptions = new QHBoxLayout;
    auto* pChecks = new QVBoxLayout;
    pChecks->addWidget(m_fields.m_pWholeWord);
    pChecks->addWidget(m_fields.m_pMatchCase);
    pChecks->addWidget(m_fields.m_pRegExp);
    pOptions->addLayout(pChecks);
    auto* pRange = new QGroupBox(QStringLiteral("Replace in:"));
    auto* pRangeCol = new QVBoxLayout(pRange);
    pRangeCol->addWidget(m_pSelection);
    pRangeCol->addWidget(m_pWholeFile);
    pOptions->addWidget(pRange);
    pGrid->addLayout(pOptions, 2, 0, 1, 3);
    auto* pButtons = new QVBoxLayout;
    for (QPushButton* p : {pFindNext, pReplace, pReplaceAll, pCancel})
        pButtons->addWidget(p);
    pButtons->addStretch();
    pGrid->addLayout(pButtons, 0, 3, 3, 1);

    connect(m_pWithMenu, &QPushButton::clicked, this, [this] {
        // Null when no piece was chosen; the field then stays as it is.
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_TAGGED, m_pWithMenu))
            ReplaceSelectionWithPiece(m_pWith, *pPiece);
    });
    connect(pFindNext, &QPushButton::clicked, this, [this] {
        if (Prepare())
            FindNext();
    });
    connect(pReplace, &QPushButton::clicked, this, [this] {
        if (Prepare())
            Replace();
    });
    connect(pReplaceAll, &QPushButton::clicked, this, [this] {
        if (Prepare())
            ReplaceAll();
    });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fields.m_pWhat, &QComboBox::editTextChanged, this, &CReplaceDlg::UpdateButtons);
    connect(m_fields.m_pWhat, &QComboBox::currentIndexChanged, this, &CReplaceDlg::UpdateButtons);

    const bool bSel = pView->HasSelection();
    m_pSelection->setEnabled(bSel);
    (bSel ? m_pSelection : m_pWholeFile)->setChecked(true);
    // The range is copied now because FindNext moves the selection of the view. With a selection
    // the search starts at its start, even if "Whole file" is chosen later.
    m_nSearchPos = bSel ? pView->SelStart() : 0;
    m_nRangeEnd = bSel ? pView->SelEnd() : 0;
    // Sets the buttons for the text the box already holds, before any change signal comes.
    UpdateButtons();
    m_fields.m_pWhat->setFocus();
    m_fields.m_pWhat->lineEdit()->selectAll();
}

int CReplaceDlg::RangeEnd() const {
    // The length is read anew each time, so edits need no correction in whole-file mode; the
    // stored end does, in Replace and ReplaceAll.
    return m_bInSelection ? m_nRangeEnd : m_pView->GetDocument()->Core().Length();
}

void CReplaceDlg::UpdateButtons() {
    const bool bText = !m_fields.m_pWhat->currentText().isEmpty();
    for (QPushButton* p : m_actions)
        p->setEnabled(bText);
}

std::string CReplaceDlg::Bytes(const QString& text) const {
    return DocTextFromQString(text, m_pView->GetDocument()->Core().Encoding());
}

// Must run before each action, as the text and the options may have changed since the last one.
// False when the expression does not compile; then neither the history nor the range mode is
// touched.
bool CReplaceDlg::Prepare() {
    const QString text = m_fields.m_pWhat->currentText();
    if (m_fields.m_pRegExp->isChecked()) {
        m_regExp.m_bMatchCase = m_fields.m_pMatchCase->isChecked();
        if (!m_regExp.Compile(Bytes(text), RegExpMessageReporter())) {
            m_fields.m_pWhat->setFocus();
            return false;
        }
    }
    if (!text.isEmpty() && m_pHistory)
        m_pHistory->Add(text);
    m_bInSelection = m_pSelection->isChecked();
    return true;
}

// The find text is searched as typed: no escape sequences here.
CTextSearch CReplaceDlg::Search() {
    CTextSearch s;
    s.m_strWhat = Bytes(m_fields.m_pWhat->currentText());
    s.m_nFlags = REG_OPT_FORWARD | m_fields.Flags();
    // The search points to the dialog's own m_regExp, so it is good only while the dialog lives
    // and Prepare has compiled the current text.
    if (m_fields.m_pRegExp->isChecked())
        s.m_pRegExp = &m_regExp;
    return s;
}

// Plain text is returned as typed; only in regular expression mode is it expanded.
std::string CReplaceDlg::Replacement() const {
    const std::string with = Bytes(m_pWith->text());
    return m_fields.m_pRegExp->isChecked() ? m_regExp.ExpandReplacement(with) : with;
}

void CReplaceDlg::NoMore() {
    // The next Replace then searches again and does not overwrite whatever is selected.
    m_bMatch = false;
    // No caption is given for this box: the program's name stands there.
    ZMessageBox(QStringLiteral("No more occurences have been found."), QStringLiteral("Zandrel"));
}

bool CReplaceDlg::FindNext() {
    const CPlovDocCore& core = m_pView->GetDocument()->Core();
    const std::string_view text(core.Text(), size_t(core.Length()));
    int nLength = 0;
    const int nAt = Search().Find(text, m_nSearchPos, nLength, true);
    // Only the start of a match must lie in the range: with an end of 10, a match from 8 to 12
    // counts and one at 10 does not. On failure m_nSearchPos stays, and the search does not wrap
    // round.
    if (nAt < 0 || nAt >= RangeEnd()) {
        NoMore();
        return false;
    }
    // Replace relies on this selection: it is the text that gets replaced.
    m_pView->SetSelection(nAt, nAt + nLength);
    m_nSearchPos = nAt + nLength;
    m_bMatch = true;
    return true;
}

// Works in two steps: without a waiting match a press only finds one, and the next press replaces
// it.
void CReplaceDlg::Replace() {
    if (!m_bMatch) {
        FindNext();
        return;
    }
    const std::string with = Replacement();
    // Measured before the edit, while the match is still selected.
    const int nMatch = m_pView->SelEnd() - m_pView->SelStart();
    if (m_bInSelection)
        m_nRangeEnd += static_cast<int>(with.size()) - nMatch;
    if (with.empty())
        m_pView->DeleteSelection();
    else
        m_pView->InsertAtCaret(with.data(), static_cast<int>(with.size()));
    // Searching goes on behind the new text, so replacing "a" with "aa" does not find its own
    // result.
    m_nSearchPos = m_pView->m_nCaret; // the end of the replacement
    m_bMatch = false;
}

// One pass over the text and one undo step, with the matches the repeated Find Next and
// Replace would replace.
void CReplaceDlg::ReplaceAll() {
    const CPlovDocCore& core = m_pView->GetDocument()->Core();
    const std::string_view text(core.Text(), size_t(core.Length()));
    // Passed on unexpanded, unlike in Replace, with a flag that tells whether it belongs to a
    // regular expression.
    const std::string with = Bytes(m_pWith->text());
    // The text view points into the document, so the whole result is built before ReplaceSpan
    // changes it.
    const CReplaceAllResult r = BuildReplaceAll(text, m_nSearchPos, RangeEnd(), Search(), with,
                                                m_fields.m_pRegExp->isChecked());
    if (r.m_nCount > 0) {
        // One call swaps the old span for the new one; MapPos gives the view the new place of an
        // old position.
        m_pView->ReplaceSpan(
            r.m_nSpanStart, r.m_nSpanOldEnd - r.m_nSpanStart, r.m_strSpan,
            [&r](int p) { return r.MapPos(p); }, r.m_nLastEnd);
        if (m_bInSelection)
            m_nRangeEnd +=
                static_cast<int>(r.m_strSpan.size()) - (r.m_nSpanOldEnd - r.m_nSpanStart);
        m_nSearchPos = r.m_nLastEnd;
    }
    // Shown after replacements too, as the pass has then used up the matches; it also clears
    // m_bMatch.
    NoMore();
}
