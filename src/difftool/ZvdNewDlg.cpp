/*
 * Builds the dialog that collects the OLD, NEW and output paths and runs the generation. The
 * browse handlers only fill in the text fields, and OnGenerate reads the paths from there, so
 * typed and chosen paths take the same way. The job runs inside the click handler and reports
 * through a host object tied to this dialog, which closes only when the job succeeds.
 */
#include "difftool/ZvdNewDlg.h"

#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"
#include "difftool/ZvdQtHost.h"
#include "difftool/ZvdUi.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CZvdNewDlg::CZvdNewDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("New Difference-file"));
    setWindowIcon(ZvdIcon());
    m_pOld = ZvdEdit(this, 1005);
    m_pNew = ZvdEdit(this, 1007);
    m_pOut = ZvdEdit(this, 1006);
    auto* pBrowseOld = ZvdButton(this, QStringLiteral("&Browse"), 1002);
    auto* pBrowseNew = ZvdButton(this, QStringLiteral("&Browse"), 1004);
    auto* pBrowseOut = ZvdButton(this, QStringLiteral("&Browse"), 1003);
    m_pGenerate = ZvdButton(this, QStringLiteral("&Generate"), 1);
    // The default button also answers Return pressed in one of the fields.
    m_pGenerate->setDefault(true);
    auto* pCancel = ZvdButton(this, QStringLiteral("Cancel"), 2);

    auto* pInputs = new QGridLayout;
    pInputs->addWidget(new QLabel(QStringLiteral("Name of the OLD file:"), this), 0, 0);
    pInputs->addWidget(m_pOld, 0, 1);
    pInputs->addWidget(pBrowseOld, 0, 2);
    pInputs->addWidget(new QLabel(QStringLiteral("Name of the NEW file:"), this), 1, 0);
    pInputs->addWidget(m_pNew, 1, 1);
    pInputs->addWidget(pBrowseNew, 1, 2);
    auto* pGroup = new QGroupBox(QStringLiteral("Output:"), this);
    auto* pOutRow = new QGridLayout(pGroup);
    pOutRow->addWidget(new QLabel(QStringLiteral("Name of Difference-file:"), pGroup), 0, 0);
    pOutRow->addWidget(m_pOut, 0, 1);
    pOutRow->addWidget(pBrowseOut, 0, 2);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pGenerate);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pInputs);
    pLayout->addWidget(pGroup);
    pLayout->addLayout(pButtons);

    // The lambdas pass the field that belongs to each button, so both inputs share one handler.
    connect(pBrowseOld, &QPushButton::clicked, this, [this] { BrowseInput(m_pOld); });
    connect(pBrowseNew, &QPushButton::clicked, this, [this] { BrowseInput(m_pNew); });
    connect(pBrowseOut, &QPushButton::clicked, this, &CZvdNewDlg::BrowseOutput);
    connect(m_pGenerate, &QPushButton::clicked, this, &CZvdNewDlg::OnGenerate);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    ZvdAddAboutItem(this);
}

namespace {

// "/work/new.bin" gives "/work". A relative path such as "new.bin" gives an empty string, because
// its folder would depend on the current directory.
QString FolderOf(const QString& path) {
    return QFileInfo(path).isAbsolute() ? QFileInfo(path).absolutePath() : QString();
}

} // namespace

void CZvdNewDlg::BrowseInput(QLineEdit* pEdit) {
    // An empty field starts beside the other file.
    const QLineEdit* pOther = pEdit == m_pOld ? m_pNew : m_pOld;
    const QString strStart = ZvdBrowseStart(pEdit->text(), FolderOf(pOther->text()));
    const QString strPath = ZGetOpenFileName(this, QStringLiteral("Open"), strStart,
                                             QString::fromLatin1(kZvdAllFilesFilter));
    // An empty result means the file dialog was cancelled, and the field keeps its text.
    if (!strPath.isEmpty())
        pEdit->setText(strPath);
}

// Suggests "Untitled" while the field is empty and offers the NEW file's folder as the place to
// start. Only the part after the last slash is searched for a dot: "/a.b/patch" becomes
// "/a.b/patch.zvd", while "/a.b/patch.v2" is left as it is.
void CZvdNewDlg::BrowseOutput() {
    const QString strStart =
        ZvdBrowseStart(m_pOut->text().isEmpty() ? QStringLiteral("Untitled") : m_pOut->text(),
                       FolderOf(m_pNew->text()));
    QString strPath = ZGetSaveFileName(this, QStringLiteral("Save As"), strStart,
                                       QString::fromLatin1(kZvdDiffFilter));
    if (strPath.isEmpty())
        return;
    // The default extension: added when the chosen name has none.
    if (!strPath.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
        strPath += QStringLiteral(".zvd");
    m_pOut->setText(strPath);
}

// Stops at the first empty field, in the order OLD, NEW, output, and moves the focus there without
// a message.
void CZvdNewDlg::OnGenerate() {
    for (QLineEdit* pEdit : {m_pOld, m_pNew, m_pOut})
        if (pEdit->text().isEmpty()) {
            pEdit->setFocus();
            return;
        }
    // Declared outside the try block so that the handler below can still use it.
    CZvdQtHost host(this);
    bool bDone = false;
    try {
        bDone = ZvdGenerateFiles(ZvdFromQt(m_pOld->text()), ZvdFromQt(m_pNew->text()),
                                 ZvdFromQt(m_pOut->text()), host);
    } catch (const std::exception&) {
        // The progress display is ended before the message is shown, since the exception may have
        // cut the job off halfway.
        host.EndProgress();
        host.Message(ZvdMsg::kException, EZvdIcon::Warning);
    }
    // After a failure or a cancel the dialog stays open with its paths, so the user can correct
    // them and try again.
    if (bDone)
        accept();
}

// Plain F1 opens the help and goes no further; other keys must reach QDialog, which handles Escape
// and Return.
void CZvdNewDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        ShowHelp(QStringLiteral("HIDD_DIFF_NEW"));
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
