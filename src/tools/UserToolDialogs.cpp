/*
 * Builds the two dialogs for user tools: one asks for a tool's arguments, the other edits a whole
 * list of tools. The list dialog works on its own copy, m_tools, whose indexes match the rows of
 * m_pList. Its fields show one record at a time, the one m_nShown names, and edits reach that
 * record only through StoreShown. A handler that goes on to another record therefore stores first
 * and then calls ShowTool; removal skips the store, as its record goes away. After OK the caller
 * fetches the result with Tools().
 */
#include "tools/UserToolDialogs.h"

#include "framework/FileDialog.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// Menu 197 appends its piece at the end of the field.
void AppendArgPiece(QLineEdit* pEdit, QWidget* pButton) {
    // A null piece means nothing was chosen, and the field stays as it is.
    if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_TOOLARGS, pButton))
        AppendPiece(pEdit, *pPiece);
}

} // namespace

CToolArgsDlg::CToolArgsDlg(const QString& strMenu, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Arguments for ") + strMenu);
    m_pEdit = new QLineEdit(this);
    m_pButton = new CMenuButton(this);
    m_pButton->setText(QStringLiteral(">>"));
    connect(m_pButton, &QPushButton::clicked, this, [this] { AppendArgPiece(m_pEdit, m_pButton); });
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(new QLabel(QStringLiteral("Arguments:"), this));
    pRow->addWidget(m_pEdit, 1);
    pRow->addWidget(m_pButton);
    auto* pBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pBox);
    // The width is fixed, but the height comes from the size hint, so this has to follow the
    // building of the layout.
    resize(420, sizeHint().height());
}

QString CToolArgsDlg::Arguments() const {
    return m_pEdit->text();
}

// The list is taken by value and moved in, so nothing done here touches the caller's tools.
CCustomizeToolsDlg::CCustomizeToolsDlg(std::vector<CToolRecord> tools, QWidget* pParent)
    : QDialog(pParent), m_tools(std::move(tools)) {
    setWindowTitle(QStringLiteral("Customize User Tools..."));
    m_pList = new QListWidget(this);
    for (const CToolRecord& t : m_tools)
        m_pList->addItem(Q(t.m_strMenu));
    // Each button made here is also entered in m_buttons under its ID, which is how Button() finds
    // it later.
    auto button = [this](int nID, const char* text) {
        auto* p = new QPushButton(QString::fromLatin1(text), this);
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in
        // a text field could press one of them.
        p->setAutoDefault(false);
        m_buttons.append({nID, p});
        return p;
    };
    auto* pUp = button(1099, "Move &Up");
    auto* pAdd = button(1097, "&Add");
    auto* pRemove = button(1098, "&Remove");
    auto* pDown = button(1100, "Move &Down");
    connect(pUp, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(pDown, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(pAdd, &QPushButton::clicked, this, &CCustomizeToolsDlg::OnAdd);
    connect(pRemove, &QPushButton::clicked, this, &CCustomizeToolsDlg::OnRemove);

    m_pMenu = new QLineEdit(this);
    m_pCommand = new QLineEdit(this);
    m_pArgs = new QLineEdit(this);
    m_pDir = new QLineEdit(this);
    auto* pBrowse = button(1002, "...");
    connect(pBrowse, &QPushButton::clicked, this, &CCustomizeToolsDlg::OnBrowseCommand);
    m_pArgsButton = new CMenuButton(this);
    connect(m_pArgsButton, &QPushButton::clicked, this,
            [this] { AppendArgPiece(m_pArgs, m_pArgsButton); });
    m_pDirButton = new CMenuButton(this);
    connect(m_pDirButton, &QPushButton::clicked, this, &CCustomizeToolsDlg::OnDirMenu);
    m_pCapture = new QCheckBox(QStringLiteral("Capture Output"), this);
    m_pPrompt = new QCheckBox(QStringLiteral("Prompt for Arguments"), this);

    auto* pButtons = new QHBoxLayout;
    for (QPushButton* p : {pUp, pAdd, pRemove, pDown})
        pButtons->addWidget(p);
    auto* pFields = new QGridLayout;
    const QList<QPair<const char*, QLineEdit*>> rows = {{"Menu text:", m_pMenu},
                                                        {"Command:", m_pCommand},
                                                        {"Arguments:", m_pArgs},
                                                        {"Initial Dir:", m_pDir}};
    for (int r = 0; r < rows.size(); ++r) {
        auto* pLabel = new QLabel(QString::fromLatin1(rows[r].first), this);
        pLabel->setBuddy(rows[r].second);
        pFields->addWidget(pLabel, r, 0);
        pFields->addWidget(rows[r].second, r, 1);
    }
    pFields->addWidget(pBrowse, 1, 2);
    pFields->addWidget(m_pArgsButton, 2, 2);
    pFields->addWidget(m_pDirButton, 3, 2);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pCapture);
    pChecks->addWidget(m_pPrompt);
    pChecks->addStretch();
    auto* pBox = new QDialogButtonBox(this);
    auto* pOk = pBox->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    pBox->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // OK comes from the button box and not from the helper above, so it is registered by hand
    // under ID 1.
    m_buttons.append({1, pOk});
    // This goes to the class's own accept(), which stores the fields and checks the names before
    // it closes the dialog.
    connect(pBox, &QDialogButtonBox::accepted, this, &CCustomizeToolsDlg::accept);
    connect(pBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("Menu items:"), this));
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pButtons);
    pLayout->addLayout(pFields);
    pLayout->addLayout(pChecks);
    pLayout->addWidget(pBox);
    resize(460, 420);

    // Connected only once the fields exist, because OnSelect reads and writes them. With no tools,
    // m_nShown stays -1 and the fields stay blank.
    connect(m_pList, &QListWidget::currentRowChanged, this, &CCustomizeToolsDlg::OnSelect);
    if (!m_tools.empty())
        ShowTool(0);
}

// Gives null for an ID that was never registered.
QPushButton* CCustomizeToolsDlg::Button(int nID) const {
    for (const auto& b : m_buttons)
        if (b.first == nID)
            return b.second;
    return nullptr;
}

// Loads record k into the fields and selects its row. An index outside the list, such as -1, shows
// a blank record and clears the selection. It overwrites the fields without saving them, so edits
// worth keeping must go through StoreShown first.
void CCustomizeToolsDlg::ShowTool(int k) {
    m_nShown = k;
    const bool bAny = k >= 0 && k < int(m_tools.size());
    const CToolRecord t = bAny ? m_tools[size_t(k)] : CToolRecord();
    m_pMenu->setText(Q(t.m_strMenu));
    m_pCommand->setText(Q(t.m_strCommand));
    m_pArgs->setText(Q(t.m_strArgs));
    m_pDir->setText(Q(t.m_strIDir));
    // The mode is a bit set: 1 captures the output, 2 prompts for arguments, so 3 ticks both
    // boxes.
    m_pCapture->setChecked(t.m_nMode & 1);
    m_pPrompt->setChecked(t.m_nMode & 2);
    // The list is silent while the row is set, so the change does not come back through OnSelect.
    const QSignalBlocker block(m_pList);
    m_pList->setCurrentRow(bAny ? k : -1);
}

// Copies the fields back into the record they were loaded from. It does nothing when m_nShown
// names no record, as with an empty list, so handlers can call it without a check.
void CCustomizeToolsDlg::StoreShown() {
    if (m_nShown < 0 || m_nShown >= int(m_tools.size()))
        return;
    CToolRecord& t = m_tools[size_t(m_nShown)];
    t.m_strMenu = S(m_pMenu->text());
    t.m_strCommand = S(m_pCommand->text());
    t.m_strArgs = S(m_pArgs->text());
    t.m_strIDir = S(m_pDir->text());
    t.m_nMode = (m_pCapture->isChecked() ? 1 : 0) + (m_pPrompt->isChecked() ? 2 : 0);
    // The row shows the menu text, so a renamed tool gets its new name in the list here.
    m_pList->item(m_nShown)->setText(m_pMenu->text());
}

// When the signal comes, the list is already on the new row while m_nShown still names the old
// record. That is why the store comes first: it writes the fields to the record they belong to.
void CCustomizeToolsDlg::OnSelect(int row) {
    if (row == m_nShown)
        return;
    StoreShown();
    ShowTool(row);
}

void CCustomizeToolsDlg::OnAdd() {
    // The fields still hold the edits of the tool shown before, and ShowTool below would overwrite
    // them.
    StoreShown();
    CToolRecord t;
    t.m_strMenu = "New Tool";
    // The record and its row are both added at the end, which keeps list rows and m_tools indexes
    // equal.
    m_tools.push_back(t);
    m_pList->addItem(QStringLiteral("New Tool"));
    ShowTool(int(m_tools.size()) - 1);
}

// Unsaved edits in the fields are dropped along with the record, so there is no StoreShown here.
void CCustomizeToolsDlg::OnRemove() {
    if (m_nShown < 0 || m_nShown >= int(m_tools.size()))
        return;
    const int k = m_nShown;
    m_tools.erase(m_tools.begin() + k);
    {
        // Taking the current row out makes the list pick another and signal it. OnSelect would
        // then store the removed tool's fields into the record that has moved up to index k.
        const QSignalBlocker block(m_pList);
        // takeItem hands the item over to the caller, who has to delete it.
        delete m_pList->takeItem(k);
    }
    m_nShown = -1;
    // The tool that moves up into the gap is shown next, or the new last one. Removing index 2 of
    // three leaves two, and min(2, 1) shows index 1.
    ShowTool(m_tools.empty() ? -1 : std::min(k, int(m_tools.size()) - 1));
}

// Swaps the shown tool with its neighbour, -1 for up and 1 for down. Storing first makes the swap
// carry the current edits. At either end of the list, or with nothing shown, no swap happens.
void CCustomizeToolsDlg::OnMove(int delta) {
    StoreShown();
    const int k = m_nShown, other = m_nShown + delta;
    if (k < 0 || other < 0 || other >= int(m_tools.size()))
        return;
    std::swap(m_tools[size_t(k)], m_tools[size_t(other)]);
    // The list items stay where they are and only their texts are rewritten.
    m_pList->item(k)->setText(Q(m_tools[size_t(k)].m_strMenu));
    m_pList->item(other)->setText(Q(m_tools[size_t(other)].m_strMenu));
    // The selection follows the moved tool, so repeated clicks carry it further.
    ShowTool(other);
}

void CCustomizeToolsDlg::OnBrowseCommand() {
    const QString path =
        ZGetOpenFileName(this, QString(), m_pCommand->text(), QStringLiteral("All files (*)"));
    // An empty path leaves the command unchanged.
    if (!path.isEmpty())
        m_pCommand->setText(QDir::toNativeSeparators(path));
}

// Menu 198 sets the field: "$FD", empty for the current folder, or a chosen folder.
void CCustomizeToolsDlg::OnDirMenu() {
    // Any result other than 1 to 3 leaves the field alone, and so does an empty folder name in
    // case 3.
    switch (TrackMenu(IDM_TOOLDIR, m_pDirButton)) {
    case 1:
        m_pDir->setText(QStringLiteral("$FD"));
        break;
    case 2:
        m_pDir->clear();
        break;
    case 3:
        if (const QString dir = ZGetExistingDirectory(this, QString(), m_pDir->text());
            !dir.isEmpty())
            m_pDir->setText(dir);
        break;
    default:
        break;
    }
}

// Closes only when each tool has a menu text. Otherwise it shows the first one without, puts the
// cursor in that field and stays open. The store comes first so that the check sees what is in the
// fields now.
void CCustomizeToolsDlg::accept() {
    StoreShown();
    for (size_t k = 0; k < m_tools.size(); ++k)
        if (m_tools[k].m_strMenu.empty()) {
            ShowTool(int(k));
            m_pMenu->setFocus();
            return;
        }
    QDialog::accept();
}
