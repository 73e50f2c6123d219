/*
 * Builds the dialog that applies a difference file to a base file. Init has to succeed before the
 * dialog is used: it checks the difference file and fills m_header, which BrowseBase reads for a
 * suggested name and OnUpgrade hands to the rebuild. The browse handlers only write into the text
 * fields, and OnUpgrade takes the paths from there. The dialog closes as accepted only when the
 * rebuild reports success.
 */
#include "difftool/ZvdOpenDlg.h"

#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"
#include "difftool/ZvdQtHost.h"
#include "difftool/ZvdUi.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/WaitCursor.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes a bold label whose object name is the number in decimal, so 1039 can be found as "1039".
// The font is copied, changed and set again because QLabel hands it out as a constant reference.
QLabel* Static(QWidget* pParent, const QString& strText, int nId) {
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(QString::number(nId));
    QFont font = pLabel->font();
    font.setBold(true);
    pLabel->setFont(font);
    return pLabel;
}
} // namespace

// Only builds the widgets and keeps the path; the difference file is not opened here. The two bold
// labels hold placeholder texts until Init replaces them.
CZvdOpenDlg::CZvdOpenDlg(const QString& strDiffPath, QWidget* pParent)
    : QDialog(pParent), m_strDiffPath(strDiffPath) {
    setWindowTitle(QStringLiteral("File upgrading"));
    setWindowIcon(ZvdIcon());
    m_pDiffName = Static(this, QStringLiteral("filename.dif"), 1039);
    m_pBaseName = Static(this, QStringLiteral("basefile"), 1041);
    m_pBase = ZvdEdit(this, 1001);
    m_pOut = ZvdEdit(this, 1003);
    auto* pBrowseBase = ZvdButton(this, QStringLiteral("Browse"), 1002);
    auto* pBrowseOut = ZvdButton(this, QStringLiteral("Browse"), 1004);
    m_pUpgrade = ZvdButton(this, QStringLiteral("&Upgrade"), 1);
    m_pUpgrade->setDefault(true);
    auto* pCancel = ZvdButton(this, QStringLiteral("Cancel"), 2);

    // Widgets added to a group's layout become children of that group box, even when they were
    // created with the dialog as parent.
    auto* pBaseGroup = new QGroupBox(QStringLiteral("Base file"), this);
    auto* pBaseGrid = new QGridLayout(pBaseGroup);
    pBaseGrid->addWidget(new QLabel(QStringLiteral("Difference file:"), pBaseGroup), 0, 0);
    pBaseGrid->addWidget(m_pDiffName, 0, 1, 1, 2);
    pBaseGrid->addWidget(
        new QLabel(QStringLiteral("Original Base-file (from which this difference file was "
                                  "created) :"),
                   pBaseGroup),
        1, 0, 1, 3);
    pBaseGrid->addWidget(m_pBaseName, 2, 1, 1, 2);
    pBaseGrid->addWidget(new QLabel(QStringLiteral("Location of your Base-file:"), pBaseGroup), 3,
                         0);
    pBaseGrid->addWidget(m_pBase, 3, 1);
    pBaseGrid->addWidget(pBrowseBase, 3, 2);
    auto* pOutGroup = new QGroupBox(QStringLiteral("Output file:"), this);
    auto* pOutGrid = new QGridLayout(pOutGroup);
    pOutGrid->addWidget(
        new QLabel(QStringLiteral("Optional: Fill it only if you don't want to Overwrite the old "
                                  "file."),
                   pOutGroup),
        0, 0, 1, 3);
    pOutGrid->addWidget(new QLabel(QStringLiteral("Name of Output-file:"), pOutGroup), 1, 0);
    pOutGrid->addWidget(m_pOut, 1, 1);
    pOutGrid->addWidget(pBrowseOut, 1, 2);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pUpgrade);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pBaseGroup);
    pLayout->addWidget(pOutGroup);
    pLayout->addLayout(pButtons);

    connect(pBrowseBase, &QPushButton::clicked, this, &CZvdOpenDlg::BrowseBase);
    connect(pBrowseOut, &QPushButton::clicked, this, &CZvdOpenDlg::BrowseOutput);
    connect(m_pUpgrade, &QPushButton::clicked, this, &CZvdOpenDlg::OnUpgrade);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    ZvdAddAboutItem(this);
}

// Returns false after showing the reason when the check fails; the labels then still hold their
// placeholders and the dialog should not be shown.
bool CZvdOpenDlg::Init() {
    EZvdCheck check;
    {
        // The inner block ends the wait cursor's life before a message box can appear, so the box
        // is not shown under a busy cursor.
        CWaitCursor wait;
        check = ZvdCheckDiffFile(ZvdFromQt(m_strDiffPath), m_header);
    }
    if (check != EZvdCheck::Ok) {
        CZvdQtHost(this).Message(ZvdCheckMessage(check, ZvdFromQt(m_strDiffPath)),
                                 EZvdIcon::Warning);
        return false;
    }
    // Shows the name without its folder: "/work/a.zvd" appears as "a.zvd". The base name below
    // comes from the header, not from a file on this machine.
    m_pDiffName->setText(QFileInfo(m_strDiffPath).fileName());
    m_pBaseName->setText(ZvdToQt(m_header.nameOld));
    return true;
}

// While the field is empty, the name recorded in the header is suggested, with the difference
// file's folder as the place to start, as the base may well lie beside it.
void CZvdOpenDlg::BrowseBase() {
    const QString strStart =
        ZvdBrowseStart(m_pBase->text().isEmpty() ? ZvdToQt(m_header.nameOld) : m_pBase->text(),
                       QFileInfo(m_strDiffPath).absolutePath());
    const QString strPath = ZGetOpenFileName(this, QStringLiteral("Open"), strStart,
                                             QString::fromLatin1(kZvdAllFilesFilter));
    if (!strPath.isEmpty())
        m_pBase->setText(strPath);
}

// The chosen name goes into the field unchanged; unlike the dialog for new difference files, no
// extension is added, because the output may be a file of any type.
void CZvdOpenDlg::BrowseOutput() {
    const QString strPath =
        ZGetSaveFileName(this, QStringLiteral("Save As"),
                         ZvdBrowseStart(m_pOut->text(), QFileInfo(m_strDiffPath).absolutePath()),
                         QString::fromLatin1(kZvdAllFilesFilter));
    if (!strPath.isEmpty())
        m_pOut->setText(strPath);
}

void CZvdOpenDlg::OnUpgrade() {
    for (QLineEdit* pEdit : {m_pBase, m_pOut})
        if (pEdit->text().isEmpty()) {
            pEdit->setFocus();
            return;
        }
    // Lives outside the try block because the handler below ends the progress and shows its
    // message through it.
    CZvdQtHost host(this);
    bool bDone = false;
    try {
        // The header is the one Init filled, so it must belong to the file at m_strDiffPath.
        bDone = ZvdUpgradeFiles(ZvdFromQt(m_strDiffPath), m_header, ZvdFromQt(m_pBase->text()),
                                ZvdFromQt(m_pOut->text()), host);
    } catch (const std::exception&) {
        // Ended first, so no progress display is left behind the message when an exception breaks
        // off the rebuild.
        host.EndProgress();
        host.Message(ZvdMsg::kException, EZvdIcon::Warning);
    }
    // On failure the dialog stays open and the focus goes to the base path, so another base can be
    // entered at once.
    if (bDone)
        accept();
    else
        m_pBase->setFocus();
}

// F1 counts only without modifiers. Everything else is passed on, or Escape and Return would stop
// working in the dialog.
void CZvdOpenDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        ShowHelp(QStringLiteral("HIDD_DIFF_OPEN"));
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
