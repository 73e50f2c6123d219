/*
 * Edits a private copy of a syntax definition through a tree of items and a stack of pages. Each
 * tree item carries a number that tells its kind and, for a block or keyword group, the index of
 * its record. When the current item changes, WriteBack stores the page being left into m_syntax
 * and ShowItem loads the next one; m_nShown remembers which item the page belongs to. The General
 * page stays loaded throughout and is stored only by accept, which checks, stores, sorts and saves
 * before it updates the list.
 */
#include "shell/SyntaxEditor.h"

#include "framework/DataFiles.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "shell/SynPages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each byte becomes the character of the same code, so byte 0xE9 turns into U+00E9. The length
// comes from the view, not from a search for a terminator.
QString FromSyn(const CSynString& s) {
    const std::string_view v = SynView(s);
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}

int ItemNumber(const QTreeWidgetItem* pItem) {
    return pItem->data(0, Qt::UserRole).toInt();
}

void FocusAll(QLineEdit* pEdit) {
    pEdit->setFocus();
    pEdit->selectAll();
}

} // namespace

CSyntaxEditor::CSyntaxEditor(CSyntaxList& list, int index, QWidget* pParent)
    : QDialog(pParent), m_list(list), m_nIndex(index), m_strSaveDir(UserDataDir()),
      m_pTree(new QTreeWidget), m_pPages(new QStackedWidget), m_pGeneral(new CSynGeneralPage),
      m_pBlocksInfo(NewSynInfoPage(IDD_SYNTAX_BLOCKSINFO)),
      m_pKeywordsInfo(NewSynInfoPage(IDD_SYNTAX_KEYWORDSINFO)), m_pBlock(new CSynBlockPage),
      m_pGroup(new CSynGroupPage) {
    setObjectName(QString::number(IDD_SYNTAX_EDITOR));
    // An index equal to Count() leaves m_syntax default-constructed, which is the starting point
    // of a new definition.
    if (index < list.Count())
        m_syntax = list.At(index);
    m_pTree->setHeaderHidden(true);
    // The tree emits customContextMenuRequested only under this policy.
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->setMinimumWidth(160);
    for (QWidget* pPage : {static_cast<QWidget*>(m_pGeneral), m_pBlocksInfo, m_pKeywordsInfo,
                           static_cast<QWidget*>(m_pBlock), static_cast<QWidget*>(m_pGroup)})
        m_pPages->addWidget(pPage);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(m_pTree);
    pTop->addWidget(m_pPages, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTree, &QTreeWidget::customContextMenuRequested, this, &CSyntaxEditor::OnContextMenu);

    m_pGeneral->Load(m_syntax);
    setWindowTitle(FromSyn(m_syntax.m_szName));
    FillTree();
    // Connected after FillTree, so the first setCurrentItem there does not run OnSelectionChanged.
    // The General page has already been loaded above.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CSyntaxEditor::OnSelectionChanged);
    FocusAll(m_pGeneral->NameEdit());
}

// The item is appended as the last child of its parent, or of the tree when pParent is null.
// ItemNumber reads the number back from the same role.
QTreeWidgetItem* CSyntaxEditor::NewItem(QTreeWidgetItem* pParent, const QString& text, int nItem) {
    auto* pItem = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(m_pTree);
    pItem->setText(0, text);
    pItem->setData(0, Qt::UserRole, nItem);
    return pItem;
}

void CSyntaxEditor::FillTree() {
    // General has to be created first: Check finds it again as top-level item 0.
    QTreeWidgetItem* pGeneral = NewItem(nullptr, QStringLiteral("General"), kItemGeneral);
    m_pBlocks = NewItem(nullptr, QStringLiteral("Blocks"), kItemBlocks);
    m_pKeywords = NewItem(nullptr, QStringLiteral("Keywords"), kItemKeywords);
    // Items are added in record order, so child i stands for record i. WriteBack relies on this to
    // find the item of a record.
    for (size_t i = 0; i < m_syntax.m_blocks.size(); ++i)
        NewItem(m_pBlocks, FromSyn(m_syntax.m_blocks[i].szName), BlockItem(int(i)));
    for (size_t i = 0; i < m_syntax.m_groups.size(); ++i)
        NewItem(m_pKeywords, FromSyn(m_syntax.m_groups[i].szName), GroupItem(int(i)));
    m_pTree->expandAll();
    m_pTree->setCurrentItem(pGeneral);
    m_pPages->setCurrentWidget(m_pGeneral);
}

// The page being left goes into the copy, and its tree item takes the name.
void CSyntaxEditor::WriteBack() {
    // pItem stays null for General and the two information pages, so nothing is stored for them
    // here.
    QTreeWidgetItem* pItem = nullptr;
    QString name;
    if (IsBlockItem(m_nShown)) {
        CSynBlock& b = m_syntax.m_blocks[size_t(BlockOfItem(m_nShown))];
        m_pBlock->Store(b);
        name = FromSyn(b.szName);
        pItem = m_pBlocks->child(BlockOfItem(m_nShown));
    } else if (IsGroupItem(m_nShown)) {
        CSynKeywordGroup& g = m_syntax.m_groups[size_t(GroupOfItem(m_nShown))];
        m_pGroup->Store(g);
        name = FromSyn(g.szName);
        pItem = m_pKeywords->child(GroupOfItem(m_nShown));
    }
    if (pItem)
        pItem->setText(0, name);
    // The title follows the name field, although that name reaches m_syntax only in accept.
    setWindowTitle(m_pGeneral->NameEdit()->text());
}

void CSyntaxEditor::OnSelectionChanged() {
    // This must come first. m_nShown still names the item being left, and all blocks share one
    // page, as all groups do, so loading the next record would overwrite fields not yet stored.
    WriteBack();
    if (QTreeWidgetItem* pItem = m_pTree->currentItem())
        ShowItem(ItemNumber(pItem));
}

void CSyntaxEditor::ShowItem(int nItem) {
    m_nShown = nItem;
    if (IsBlockItem(nItem)) {
        m_pBlock->Load(m_syntax.m_blocks[size_t(BlockOfItem(nItem))]);
        m_pPages->setCurrentWidget(m_pBlock);
    } else if (IsGroupItem(nItem)) {
        m_pGroup->Load(m_syntax.m_groups[size_t(GroupOfItem(nItem))]);
        m_pPages->setCurrentWidget(m_pGroup);
    } else {
        // Any number that is neither a record nor one of the two headings ends up on the General
        // page.
        m_pPages->setCurrentWidget(nItem == kItemBlocks     ? m_pBlocksInfo
                                   : nItem == kItemKeywords ? m_pKeywordsInfo
                                                            : static_cast<QWidget*>(m_pGeneral));
    }
}

void CSyntaxEditor::OnContextMenu(const QPoint& pos) {
    QTreeWidgetItem* pItem = m_pTree->itemAt(pos);
    if (!pItem)
        return;
    // OnCommand works on the current item, so the clicked one is made current first. If that
    // changes the item, the page being left is written back too.
    m_pTree->setCurrentItem(pItem);
    const int nItem = ItemNumber(pItem);
    int nId = 0;
    const char* pszText = nullptr;
    if (nItem == kItemBlocks)
        nId = ID_SYN_ADDBLOCK, pszText = "Add a new block";
    else if (nItem == kItemKeywords)
        nId = ID_SYN_ADDKEYWORDS, pszText = "Add a new keyword group";
    else if (IsBlockItem(nItem))
        nId = ID_SYN_DELBLOCK, pszText = "Delete block";
    else if (IsGroupItem(nItem))
        nId = ID_SYN_DELKEYWORDS, pszText = "Delete keyword group";
    // General has no command, so no menu opens for it.
    if (!nId)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SyntaxTreeMenu"));
    menu.addAction(QString::fromLatin1(pszText))->setData(nId);
    // The position is relative to the viewport, which therefore does the mapping. exec returns
    // null when the menu is dismissed.
    if (QAction* pChosen = menu.exec(m_pTree->viewport()->mapToGlobal(pos)))
        OnCommand(pChosen->data().toInt());
}

void CSyntaxEditor::OnCommand(int nId) {
    QTreeWidgetItem* pCurrent = m_pTree->currentItem();
    const int nItem = pCurrent ? ItemNumber(pCurrent) : kItemGeneral;
    if (nId == ID_SYN_ADDBLOCK || nId == ID_SYN_ADDKEYWORDS) {
        const bool bBlock = nId == ID_SYN_ADDBLOCK;
        QTreeWidgetItem* pParent = bBlock ? m_pBlocks : m_pKeywords;
        // The record must exist before its item becomes current, because that loads it. Appending
        // keeps the indexes of the other records, and so their item numbers, valid.
        if (bBlock)
            m_syntax.m_blocks.emplace_back();
        else
            m_syntax.m_groups.emplace_back();
        // With two blocks present the new one is the third, and n is 2.
        const int n =
            bBlock ? int(m_syntax.m_blocks.size()) - 1 : int(m_syntax.m_groups.size()) - 1;
        QTreeWidgetItem* pNew =
            NewItem(pParent, QString::fromLatin1(bBlock ? "new_block" : "new_keywd_group"),
                    bBlock ? BlockItem(n) : GroupItem(n));
        pParent->setExpanded(true);
        // This runs OnSelectionChanged at once: the old page is stored and the empty record
        // loaded. The proposed name is set afterwards, since the load would replace it, and it
        // reaches the record and the tree with the next WriteBack.
        m_pTree->setCurrentItem(pNew);
        QLineEdit* pName = bBlock ? m_pBlock->NameEdit() : m_pGroup->NameEdit();
        pName->setText(QStringLiteral("name_here"));
        FocusAll(pName);
        return;
    }
    // A delete command takes effect only when the current item is of the matching kind.
    if ((nId == ID_SYN_DELBLOCK && IsBlockItem(nItem)) ||
        (nId == ID_SYN_DELKEYWORDS && IsGroupItem(nItem))) {
        // The page of the deleted record is not written back.
        m_nShown = kItemGeneral;
        if (IsBlockItem(nItem))
            m_syntax.m_blocks.erase(m_syntax.m_blocks.begin() + BlockOfItem(nItem));
        else
            m_syntax.m_groups.erase(m_syntax.m_groups.begin() + GroupOfItem(nItem));
        QTreeWidgetItem* pParent = pCurrent->parent();
        delete pCurrent;
        Renumber();
        m_pTree->setCurrentItem(pParent);
    }
}

// After a deletion each item still refers to its own record.
void CSyntaxEditor::Renumber() {
    // Child i takes the number of record i. Once record 1 of three is gone, the former third child
    // is child 1 and must carry BlockItem(1), because the number is used as an index into the
    // vector.
    for (int i = 0; i < m_pBlocks->childCount(); ++i)
        m_pBlocks->child(i)->setData(0, Qt::UserRole, BlockItem(i));
    for (int i = 0; i < m_pKeywords->childCount(); ++i)
        m_pKeywords->child(i)->setData(0, Qt::UserRole, GroupItem(i));
}

bool CSyntaxEditor::Check() {
    std::vector<std::string> others;
    // The entry being edited is left out, or keeping its name would count as a duplicate. For a
    // new definition m_nIndex equals Count() and excludes nothing.
    for (int i = 1; i < m_list.Count(); ++i)
        if (i != m_nIndex)
            others.emplace_back(SynView(m_list.At(i).m_szName));
    // Name and extensions come from the fields because the General page is not stored until the
    // check has passed.
    const CSyntaxCheck check =
        CheckSyntax(m_syntax, m_pGeneral->NameText(), m_pGeneral->ExtensionsText(), others);
    QString text;
    QLineEdit* pFocus = nullptr;
    switch (check.problem) {
    case ESyntaxProblem::None:
        return true;
    case ESyntaxProblem::BadName:
        text = QStringLiteral("Please set a name for the new syntax.");
        pFocus = m_pGeneral->NameEdit();
        break;
    case ESyntaxProblem::DuplicateName:
        text = QStringLiteral("Another syntax already has this name. Please choose another one.");
        pFocus = m_pGeneral->NameEdit();
        break;
    case ESyntaxProblem::NoExtensions:
        text = QStringLiteral("Please set the file extension(s) assigned to this syntax.");
        pFocus = m_pGeneral->ExtensionsEdit();
        break;
    case ESyntaxProblem::ExtensionsTooLong:
        text = QStringLiteral("The extensions are too long: at most 31 characters with the dots.");
        pFocus = m_pGeneral->ExtensionsEdit();
        break;
    // pFocus stays null here: the field is on the block page, which must first show the block
    // concerned.
    case ESyntaxProblem::EmptyStart:
        text = QStringLiteral("Please set the start sequence of this block.");
        break;
    }
    ZMessageBox(text, windowTitle(), ZMB_OK | ZMB_ICONINFORMATION);
    if (check.problem == ESyntaxProblem::EmptyStart) {
        // Selecting the item brings up the block's page through OnSelectionChanged, so the focus
        // is set only after it.
        m_pTree->setCurrentItem(m_pBlocks->child(check.nBlock));
        FocusAll(m_pBlock->StartEdit());
    } else {
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
        FocusAll(pFocus);
    }
    return false;
}

bool CSyntaxEditor::SaveDefinition() {
    // path serves only the error message; Save is given the folder.
    const QString path =
        m_strSaveDir + QLatin1Char('/') + FromSyn(m_syntax.m_szName) + QStringLiteral(".syn");
    // mkpath also succeeds when the folder already exists. If it fails, Save is not tried.
    if (QDir().mkpath(m_strSaveDir) && m_syntax.Save(QFile::encodeName(m_strSaveDir).toStdString()))
        return true;
    ZMessageBox(QStringLiteral("Cannot open \" %1 \" for writing.").arg(path), windowTitle(),
                ZMB_OK | ZMB_ICONERROR);
    return false;
}

// WriteBack precedes Check so that a block still on screen is checked as typed. A failed check or
// save returns with the dialog open and the list unchanged.
void CSyntaxEditor::accept() {
    WriteBack();
    if (!Check())
        return;
    // The General fields must be in m_syntax before the save, which writes that copy.
    m_pGeneral->Store(m_syntax);
    m_syntax.SortKeywords();
    if (!SaveDefinition())
        return;
    // An existing entry is replaced in place; a new one is appended, and m_nIndex then refers to
    // it.
    if (m_nIndex < m_list.Count())
        m_list.Modify(m_nIndex) = m_syntax;
    else
        m_nIndex = m_list.Add(m_syntax);
    QDialog::accept();
}

bool EditSyntax(int index, QWidget* pParent) {
    CSyntaxEditor dlg(CSyntaxList::App(), index, pParent);
    return dlg.exec() == QDialog::Accepted;
}
