/*
 * Offers the procedures of the macro file in a list and records what the user wants done with one
 * of them. List rows are filled from m_vProcs in order, so a row number serves directly as an
 * index into that vector. Run, Edit, New and a double click end in Finish(), which stores the
 * action and accepts the dialog; Action(), SelectedName() and the new name and description then
 * hold the result. New first opens the second dialog, which takes the name and description.
 */
#include "tools/MacroDlg.h"

#include "framework/AnsiText.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString Local(const std::string& s) {
    return AnsiToQString(s.data(), qsizetype(s.size()));
}
} // namespace

CMacroDlg::CMacroDlg(std::vector<CMacroProc> vProcs, const QString& strLast, QWidget* pParent)
    : QDialog(pParent), m_vProcs(std::move(vProcs)), m_pList(new QListWidget(this)),
      m_pDescription(new QPlainTextEdit(this)) {
    setObjectName(QString::number(IDD_MACRO_RUN));
    setWindowTitle(QStringLiteral("Run a macro"));
    m_pList->setObjectName(QString::number(IDC_MACRO_NAME));
    m_pDescription->setObjectName(QString::number(IDC_MACRO_DESCRIPTION));
    m_pDescription->setReadOnly(true);
    auto* pGrid = new QGridLayout(this);
    auto* pNameLabel = new QLabel(QStringLiteral("Macro Name:"), this);
    pNameLabel->setBuddy(m_pList);
    pGrid->addWidget(pNameLabel, 0, 0);
    pGrid->addWidget(m_pList, 1, 0);
    auto* pButtons = new QVBoxLayout;
    // The button column spans grid rows 1 to 3, beside the list, the description label and the
    // description.
    pGrid->addLayout(pButtons, 1, 1, 3, 1);
    pButtons->addWidget(AddButton(IDC_MACRO_RUN, QStringLiteral("&Run")));
    pButtons->addWidget(AddButton(IDC_MACRO_EDIT, QStringLiteral("&Edit")));
    pButtons->addWidget(AddButton(IDC_MACRO_NEW, QStringLiteral("&New")));
    pButtons->addWidget(AddButton(ZID_CANCEL, QStringLiteral("Cancel")));
    pButtons->addWidget(AddButton(IDC_HELP, QStringLiteral("&Help")));
    pButtons->addStretch();
    pGrid->addWidget(new QLabel(QStringLiteral("Description:"), this), 2, 0);
    pGrid->addWidget(m_pDescription, 3, 0);
    Button(IDC_MACRO_RUN)->setDefault(true);

    for (const CMacroProc& p : m_vProcs)
        m_pList->addItem(Local(p.m_strName));
    // Connected before the first row is selected below, so that this selection already fills the
    // description.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { Finish(acRun); });
    connect(Button(IDC_MACRO_RUN), &QPushButton::clicked, this, [this] { Finish(acRun); });
    connect(Button(IDC_MACRO_EDIT), &QPushButton::clicked, this, [this] { Finish(acEdit); });
    connect(Button(IDC_MACRO_NEW), &QPushButton::clicked, this, [this] { OnNew(); });
    connect(Button(ZID_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(IDC_HELP), &QPushButton::clicked, this,
            [] { ShowHelp(QStringLiteral("Macros")); });
    // MacroIndexOf() also gives 0 when nothing matches, which is a real row only if the list has
    // entries.
    if (!m_vProcs.empty())
        m_pList->setCurrentRow(MacroIndexOf(m_vProcs, strLast.toStdString()));
    m_pList->setFocus();
}

// The id, written in decimal, becomes the object name. Button() searches for that name, so a
// button has to be added here before Button() can return it for a connection.
QPushButton* CMacroDlg::AddButton(int nId, const QString& text) {
    auto* p = new QPushButton(text, this);
    p->setObjectName(QString::number(nId));
    // Without auto-default a focused button does not take over the Enter key, so Run stays the
    // default button.
    p->setAutoDefault(false);
    return p;
}

QPushButton* CMacroDlg::Button(int nId) const {
    return findChild<QPushButton*>(QString::number(nId));
}

// Empty when no row is current (currentRow() is then -1). It is also empty for an entry whose Sub
// line has no word characters after "Sub ", such as "Sub ()".
QString CMacroDlg::SelectedName() const {
    const int i = m_pList->currentRow();
    return i >= 0 && size_t(i) < m_vProcs.size() ? Local(m_vProcs[size_t(i)].m_strName) : QString();
}

void CMacroDlg::ShowDescription() {
    const int i = m_pList->currentRow();
    const QString text = i >= 0 && size_t(i) < m_vProcs.size()
                             ? Local(m_vProcs[size_t(i)].m_strDescription)
                             : QString();
    // The parser ends each comment line with CR LF, while the edit is given plain LF.
    m_pDescription->setPlainText(
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CMacroDlg::Finish(EAction eAction) {
    // Run and Edit need a named procedure; without one the dialog simply stays open. New is let
    // through, so a first procedure can be made from an empty list.
    if ((eAction == acRun || eAction == acEdit) && SelectedName().isEmpty())
        return;
    m_eAction = eAction;
    accept();
}

void CMacroDlg::OnNew() {
    CNewMacroDlg dlg(this);
    // Cancelling the inner dialog leads back to the list, with no action recorded.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The texts are copied out before Finish() because dlg and its fields end with this method.
    m_strNewName = dlg.Name()->text();
    m_strNewDescription = dlg.DescriptionEdit()->toPlainText();
    Finish(acNew);
}

CNewMacroDlg::CNewMacroDlg(QWidget* pParent)
    : QDialog(pParent), m_pName(new QLineEdit(this)), m_pDescription(new QPlainTextEdit(this)) {
    setObjectName(QString::number(IDD_MACRO_NEW));
    setWindowTitle(QStringLiteral("New macro procedure"));
    // CMacroDlg gives these two ids to the opposite kinds of field, so a lookup by object name
    // depends on which dialog is searched.
    m_pName->setObjectName(QString::number(IDC_MACRO_DESCRIPTION)); // 1060: the name
    m_pDescription->setObjectName(QString::number(IDC_MACRO_NAME)); // 1061: the description
    auto* pLayout = new QVBoxLayout(this);
    auto* pNameLabel = new QLabel(QStringLiteral("Name:"), this);
    pNameLabel->setBuddy(m_pName);
    pLayout->addWidget(pNameLabel);
    pLayout->addWidget(m_pName);
    auto* pDescLabel = new QLabel(QStringLiteral("Description:"), this);
    pDescLabel->setBuddy(m_pDescription);
    pLayout->addWidget(pDescLabel);
    pLayout->addWidget(m_pDescription);
    auto* pBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pBox->button(QDialogButtonBox::Ok)->setObjectName(QString::number(ZID_OK));
    pBox->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(ZID_CANCEL));
    pLayout->addWidget(pBox);
    connect(pBox, &QDialogButtonBox::accepted, this, &CNewMacroDlg::accept);
    connect(pBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pName->setFocus();
}

// OK arrives here through the button box. An empty name puts the focus back into the name field
// and leaves the dialog open, so OnNew() gets an accepted result only with some text as the name.
void CNewMacroDlg::accept() {
    if (m_pName->text().isEmpty()) {
        m_pName->setFocus();
        return;
    }
    QDialog::accept();
}
