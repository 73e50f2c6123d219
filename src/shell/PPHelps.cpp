/*
 * Edits, for each syntax, the source that F1 searches. The syntax selected in the combo box is the
 * key for both reading and writing: a new selection reads the profile through ShowHelpFile, while
 * a finished edit or a browsed file is written through Store. The field shows the value in effect,
 * and Store keeps a value in the profile only when it differs from the default help file.
 * OnInitDialog has to fill the list before there is a syntax to work on.
 */
#include "shell/PPHelps.h"

#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "syntax/SyntaxList.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPPHelps::CPPHelps(QWidget* pParent)
    : CPropertyPage(QStringLiteral("Help Files"), IDD_PP_HELPS, pParent),
      m_pSyntaxes(new QComboBox), m_pHelp(new QLineEdit),
      m_pBrowse(new QPushButton(QStringLiteral("..."))) {
    setWhatsThis(QStringLiteral(
        "Where F1 looks up the word at the caret, for each syntax: a help file (HTML or text), "
        "a web address in which %s stands for the word, or man: for the manual pages."));
    m_pBrowse->setMaximumWidth(32);
    auto* pHelpRow = new QHBoxLayout;
    pHelpRow->addWidget(m_pHelp, 1);
    pHelpRow->addWidget(m_pBrowse);

    auto* pNotes = new QGroupBox(QStringLiteral("Nortes:"));
    auto* pNote = new QLabel(QStringLiteral("By pressing F1 while editing, the currently edited "
                                            "word will be searched for in this help file."));
    pNote->setWordWrap(true);
    (new QVBoxLayout(pNotes))->addWidget(pNote);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("Currently active syntax files:")));
    pLayout->addWidget(m_pSyntaxes);
    pLayout->addWidget(new QLabel(QStringLiteral("Associated help file:")));
    pLayout->addLayout(pHelpRow);
    pLayout->addWidget(pNotes);
    pLayout->addStretch();

    connect(m_pSyntaxes, &QComboBox::currentIndexChanged, this, &CPPHelps::ShowHelpFile);
    connect(m_pBrowse, &QPushButton::clicked, this, &CPPHelps::OnBrowse);
    // This signal also comes on loss of focus, with the text perhaps unchanged, so Store compares
    // before it writes.
    connect(m_pHelp, &QLineEdit::editingFinished, this,
            [this] { Store(m_pHelp->text().trimmed()); });
}

void CPPHelps::OnInitDialog() {
    const CSyntaxList& list = CSyntaxList::App();
    // Entry 0 of the syntax list is left out, so a list with no other entry leaves the combo box
    // empty.
    for (int i = 1; i < list.Count(); ++i)
        m_pSyntaxes->addItem(FromProfile(std::string(SynView(list.At(i).m_szName))));
    m_pSyntaxes->setCurrentIndex(0);
    // Called directly because selecting an index that is already current sends no signal, and an
    // empty list sends none either; the field must then still be disabled.
    ShowHelpFile();
}

QString CPPHelps::SelectedSyntax() const {
    return m_pSyntaxes->currentIndex() < 0 ? QString() : m_pSyntaxes->currentText();
}

void CPPHelps::ShowHelpFile() {
    const QString syntax = SelectedSyntax();
    m_pHelp->setEnabled(!syntax.isEmpty());
    m_pBrowse->setEnabled(!syntax.isEmpty());
    if (syntax.isEmpty()) {
        m_pHelp->clear();
        return;
    }
    const QString dir = QFileInfo(HelpFilePath()).absolutePath();
    m_pHelp->setText(
        FromProfile(GetSyntaxHelpFile(AppProfile(), ToProfile(syntax), ToProfile(dir))));
}

void CPPHelps::OnBrowse() {
    if (SelectedSyntax().isEmpty())
        return;
    const QString start = QFileInfo(m_pHelp->text()).absolutePath();
    const QString path =
        ZGetOpenFileName(this, QStringLiteral("Help file"), start,
                         QStringLiteral("Help files (*.html *.htm *.txt);;All Files (*)"));
    if (path.isEmpty())
        return;
    // Setting the text in code does not send editingFinished, so the path is stored explicitly.
    m_pHelp->setText(path);
    Store(path);
}

void CPPHelps::Store(const QString& value) {
    const QString syntax = SelectedSyntax();
    if (syntax.isEmpty())
        return;
    const std::optional<std::string> stored = AppProfile().QueryString("Help", ToProfile(syntax));
    // Empty text and the default path both mean "no value of its own", so an existing entry is
    // removed. After empty text the field is filled again with whatever the lookup now gives.
    if (value.isEmpty() || value == HelpFilePath()) {
        if (stored)
            ClearSyntaxHelpFile(AppProfile(), ToProfile(syntax));
        if (value.isEmpty())
            ShowHelpFile();
        return;
    }
    // A missing entry compares unequal to any string, so a first value is written too.
    if (stored != ToProfile(value))
        SetSyntaxHelpFile(AppProfile(), ToProfile(syntax), ToProfile(value));
}
