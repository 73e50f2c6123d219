/*
 * Asks for the text, file types, directory and options of a search and hands them on in two ways.
 * The text and directory go into the shared histories, where the caller reads the newest entries,
 * while the file types and option bits are read from the dialog object after it closes. A pattern
 * is checked before the dialog accepts, so a bad one keeps it open. The check boxes carry their
 * control number in the object name, which is how they are looked up from outside.
 */
#include "tools/FindInFilesDlg.h"

#include "framework/AnsiText.h"
#include "framework/EditCombo.h"
#include "framework/FileDialog.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "regexp/RegExp.h"
#include "regexp/RegExpBox.h"
#include "tools/FileSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is the key that Check() searches for: number 1065 gives "Check1065". Both places
// must build the name the same way.
QCheckBox* MakeCheck(QWidget* pParent, const char* pszText, int nID) {
    auto* pCheck = new QCheckBox(QString::fromLatin1(pszText), pParent);
    pCheck->setObjectName(QStringLiteral("Check%1").arg(nID));
    return pCheck;
}

} // namespace

// The pattern check in accept() and the search itself both ask this function, so they agree on the
// encoding. A UTF-8 source document decides at once; otherwise a single character that does not
// fit the code page turns the whole text to UTF-8.
ETextEncoding FindInFilesEncoding(const QString& what, ETextEncoding eFrom) {
    return eFrom == ETextEncoding::Utf8 || !FitsCodePage(what) ? ETextEncoding::Utf8
                                                               : ETextEncoding::Windows1252;
}

CFindInFilesDlg::CFindInFilesDlg(CHistoryList& searchHistory, CHistoryList& recentDirs,
                                 QWidget* pParent, ETextEncoding eFrom)
    : QDialog(pParent), m_searchHistory(searchHistory), m_recentDirs(recentDirs), m_eFrom(eFrom) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_FINDINFILES));
    setWindowTitle(QStringLiteral("Find in files:"));

    m_pFind = new CEditCombo(this);
    m_pFind->setObjectName(QStringLiteral("Find1061"));
    m_pFind->setEditable(true);
    // The history is written by accept() alone, so the combo must not add typed text to its list
    // on Enter.
    m_pFind->setInsertPolicy(QComboBox::NoInsert);
    m_pFind->setMinimumWidth(260);
    searchHistory.FillCombo(m_pFind);
    // The history only fills the drop-down list; the edit line starts empty with no entry
    // selected.
    m_pFind->setCurrentIndex(-1);
    m_pFind->setEditText(QString());
    m_pMenuButton = new CMenuButton(this);
    m_pMenuButton->setObjectName(QStringLiteral("Button1002"));
    m_pTypes = new QLineEdit(QStringLiteral("*.*"), this);
    m_pTypes->setObjectName(QStringLiteral("Types1060"));
    m_pDir = new QComboBox(this);
    m_pDir->setObjectName(QStringLiteral("Dir1062"));
    m_pBrowse = new QPushButton(QStringLiteral("..."), this);
    m_pBrowse->setObjectName(QStringLiteral("Button1003"));
    m_pBrowse->setFixedWidth(24);
    FillDirs();
    // Enter means Find, also after a click on one of the small buttons.
    m_pMenuButton->setAutoDefault(false);
    m_pBrowse->setAutoDefault(false);

    auto* pGrid = new QGridLayout;
    auto label = [this](const char* pszText, QWidget* pBuddy) {
        auto* pLabel = new QLabel(QString::fromLatin1(pszText), this);
        pLabel->setBuddy(pBuddy);
        return pLabel;
    };
    pGrid->addWidget(label("Find what:", m_pFind), 0, 0);
    pGrid->addWidget(m_pFind, 0, 1);
    pGrid->addWidget(m_pMenuButton, 0, 2);
    pGrid->addWidget(label("In files/file-types:", m_pTypes), 1, 0);
    pGrid->addWidget(m_pTypes, 1, 1);
    pGrid->addWidget(label("In directory:", m_pDir), 2, 0);
    pGrid->addWidget(m_pDir, 2, 1);
    pGrid->addWidget(m_pBrowse, 2, 2);

    m_pWholeWord = MakeCheck(this, "&Whole word only", 1065);
    m_pMatchCase = MakeCheck(this, "Match c&ase", 1064);
    m_pRegExp = MakeCheck(this, "Regular expressions", 1068);
    m_pSubFolders = MakeCheck(this, "Look in subfolders", 1069);
    m_pPane2 = MakeCheck(this, "Output to Pane2", 1032);
    auto* pChecks = new QGridLayout;
    pChecks->addWidget(m_pWholeWord, 0, 0);
    pChecks->addWidget(m_pMatchCase, 1, 0);
    pChecks->addWidget(m_pRegExp, 2, 0);
    pChecks->addWidget(m_pSubFolders, 0, 1);
    pChecks->addWidget(m_pPane2, 1, 1);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pFind = pButtons->addButton(QStringLiteral("&Find"), QDialogButtonBox::AcceptRole);
    pFind->setObjectName(QStringLiteral("Button1"));
    // Enter presses this button, which goes through accept() and its pattern check.
    pFind->setDefault(true);
    QPushButton* pCancel =
        pButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    pCancel->setObjectName(QStringLiteral("Button2"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pChecks);
    pLayout->addWidget(pButtons);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CFindInFilesDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CFindInFilesDlg::reject);
    connect(m_pBrowse, &QPushButton::clicked, this, &CFindInFilesDlg::OnBrowse);
    connect(m_pMenuButton, &QPushButton::clicked, this, &CFindInFilesDlg::OnMenuButton);
    m_pFind->setFocus();
}

// Null when no check box has that number, so a caller with an unknown number must test the result.
QCheckBox* CFindInFilesDlg::Check(int nCtrlId) const {
    return findChild<QCheckBox*>(QStringLiteral("Check%1").arg(nCtrlId));
}

// With no recent directory yet the list offers the current one, so a first search has a place.
void CFindInFilesDlg::FillDirs() {
    m_pDir->clear();
    m_pDir->addItems(m_recentDirs.GetEntries());
    if (m_pDir->count() == 0)
        m_pDir->addItem(QDir::currentPath());
    // Index 0 is the newest directory, so after OnBrowse the folder just picked becomes the
    // current one.
    m_pDir->setCurrentIndex(0);
}

void CFindInFilesDlg::OnBrowse() {
    const QString dir =
        ZGetExistingDirectory(this, QStringLiteral("In directory:"), m_pDir->currentText());
    // An empty result means the folder dialog was cancelled; the list and its selection stay as
    // they are.
    if (dir.isEmpty())
        return;
    // The folder enters the history at once, not on Find, so it stays there even when this dialog
    // is cancelled afterwards.
    m_recentDirs.Add(QDir::cleanPath(dir));
    FillDirs();
}

// Pattern pieces while "Regular expressions" is on, else the three escapes.
void CFindInFilesDlg::OnMenuButton() {
    const int nMenu = m_pRegExp->isChecked() ? IDM_REGEXP : IDM_ESCAPES;
    if (const CMenuPiece* pPiece = ChooseMenuPiece(nMenu, m_pMenuButton))
        m_pFind->InsertPiece(*pPiece);
}

QString CFindInFilesDlg::FileTypes() const {
    return m_pTypes->text();
}

// Forward is always set; each checked box adds its own bit. With only "Look in subfolders" and
// "Output to Pane2" checked, 16 and 32 are added to the forward bit. The caller tests the pane bit
// to choose the list and passes the whole value on to the job.
int CFindInFilesDlg::Options() const {
    int n = REG_OPT_FORWARD;
    if (m_pMatchCase->isChecked())
        n |= REG_OPT_MATCHCASE;
    if (m_pWholeWord->isChecked())
        n |= REG_OPT_WHOLEWORD;
    if (m_pRegExp->isChecked())
        n |= REG_OPT_REGEXP;
    if (m_pSubFolders->isChecked())
        n |= FIF_OPT_SUBFOLDERS;
    if (m_pPane2->isChecked())
        n |= FIF_OPT_PANE2;
    return n;
}

void CFindInFilesDlg::accept() {
    const QString what = m_pFind->currentText();
    // The compiled pattern is thrown away, as this is only a check. On an error the dialog stays
    // open with the focus back in the text, and neither history has been touched yet.
    if (m_pRegExp->isChecked()) {
        CRegExp re;
        if (!re.Compile(DocTextFromQString(what, FindInFilesEncoding(what, m_eFrom)),
                        RegExpMessageReporter())) {
            m_pFind->setFocus();
            return;
        }
    }
    // An empty text is not recorded, so the newest history entry stays what it was. The directory
    // below follows the same rule.
    if (!what.isEmpty())
        m_searchHistory.Add(what);
    const QString dir = m_pDir->currentText();
    if (!dir.isEmpty())
        m_recentDirs.Add(dir);
    // The base call closes the dialog with the Accepted result, which the caller waits for before
    // it starts a search. It comes last, so both histories are up to date by then.
    QDialog::accept();
}
