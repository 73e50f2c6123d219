/*
 * Lets the user add and remove strings in one list and leaves the result for the caller to fetch.
 * The kind given at construction chooses the hint, enables the escape menu and, through
 * CheckAddItem, decides what OnAdd accepts. The work is done on the dialog's own list, so the
 * caller's strings stay untouched; after Close, which accepts, the caller asks Changed() and then
 * reads Items(). The changed flag is set by a real addition or removal and is not cleared again.
 */
#include "shell/SynAddItemsDlg.h"

#include "framework/Beep.h"
#include "framework/ControlId.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "framework/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

// The keyword case leaves the switch for the final return, which also covers a value outside the
// enumeration.
QString AddItemsHint(EAddKind kind) {
    switch (kind) {
    case EAddKind::EndSequence:
        return QStringLiteral("Represent(s) the end delimiter of the current block.");
    case EAddKind::NotEndSequence:
        return QStringLiteral("The current block continues after them.");
    case EAddKind::Keyword:
        break;
    }
    return QStringLiteral("A keyword can be any legal C-style identifier.");
}

CSynAddItemsDlg::CSynAddItemsDlg(EAddKind kind, const QStringList& items, QWidget* pParent)
    : QDialog(pParent), m_kind(kind), m_pEntry(WithControlId(new QLineEdit, 1060)),
      m_pList(WithControlId(new QListWidget, 1070)) {
    setObjectName(QString::number(IDD_SYNTAX_ADDITEMS));
    setWindowTitle(QStringLiteral("Add items..."));
    // Counts characters as typed, so an escape form uses up one for each of its characters.
    m_pEntry->setMaxLength(31);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keeps later additions in order too, so Items() returns the strings sorted and not in the
    // order they were added.
    m_pList->setSortingEnabled(true);
    m_pList->addItems(items);
    auto* pMenu = WithControlId(new CMenuButton, 1002);
    // The escape menu serves the delimiter kinds; a keyword has to be a plain identifier.
    pMenu->setEnabled(kind != EAddKind::Keyword);
    auto* pAdd = WithControlId(new QPushButton(QStringLiteral("&Add")), 1071);
    auto* pRemove = WithControlId(new QPushButton(QStringLiteral("&Remove")), 1072);
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"));
    auto* pClose = new QPushButton(QStringLiteral("&Close"));
    // Buttons in a dialog are auto-default and would take over Enter when focused. With that off
    // for these three, Enter in the entry field adds the item and does not close the dialog.
    for (QPushButton* p : {pRemove, pCancel, pClose})
        p->setAutoDefault(false);
    pAdd->setDefault(true);
    auto* pHint = WithControlId(new QLabel(AddItemsHint(kind)), 1075);
    pHint->setWordWrap(true);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pEntry, 0, 0);
    pLayout->addWidget(pMenu, 0, 1);
    pLayout->addWidget(pAdd, 0, 2);
    pLayout->addWidget(m_pList, 1, 0, 4, 2);
    pLayout->addWidget(pRemove, 1, 2);
    pLayout->addWidget(pCancel, 2, 2);
    pLayout->addWidget(pClose, 3, 2);
    pLayout->addWidget(pHint, 5, 0, 1, 3);

    connect(pAdd, &QPushButton::clicked, this, &CSynAddItemsDlg::OnAdd);
    connect(pRemove, &QPushButton::clicked, this, &CSynAddItemsDlg::OnRemove);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(pMenu, &QPushButton::clicked, this, [this, pMenu] {
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_ESCAPES, pMenu))
            AppendPiece(m_pEntry, *pPiece);
    });
    auto* pDelete = new QShortcut(QKeySequence::Delete, m_pList);
    // Limits the key to the list while it has the focus, so Delete in the entry field still edits
    // the text.
    pDelete->setContext(Qt::WidgetShortcut);
    connect(pDelete, &QShortcut::activated, this, &CSynAddItemsDlg::OnRemove);
    m_pEntry->setFocus();
}

QStringList CSynAddItemsDlg::Items() const {
    QStringList items;
    for (int i = 0; i < m_pList->count(); ++i)
        items.append(m_pList->item(i)->text());
    return items;
}

void CSynAddItemsDlg::OnAdd() {
    const QString text = m_pEntry->text();
    // Each rejection returns before the field is cleared, so the text stays there to be corrected.
    switch (CheckAddItem(m_kind, text.toStdString())) {
    case EAddCheck::Empty:
        ZBeep();
        return;
    case EAddCheck::BadDelimiter:
        ZMessageBox(QStringLiteral("Block delimiters must not start with underscore,letter of "
                                   "number\t\t\tfor syntax-consistency"),
                    windowTitle(), ZMB_OK | ZMB_ICONINFORMATION);
        return;
    case EAddCheck::BadIdentifier:
        ZMessageBox(QStringLiteral("A valic C-style identifier please!"), windowTitle(),
                    ZMB_OK | ZMB_ICONINFORMATION);
        return;
    case EAddCheck::Ok:
        break;
    }
    // Case matters, so "If" and "if" are two items. A duplicate is not added and does not count as
    // a change, yet the field is cleared as after an addition.
    if (m_pList->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        m_pList->addItem(text);
        m_bChanged = true;
    }
    m_pEntry->clear();
    m_pEntry->setFocus();
}

void CSynAddItemsDlg::OnRemove() {
    // A separate list of pointers, so the loop is not disturbed as items vanish from the widget.
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // Deleting an item also takes it out of its list widget. The pointers are stale afterwards,
    // and only the emptiness of the list is looked at.
    for (QListWidgetItem* pItem : selected)
        delete pItem;
    if (!selected.isEmpty())
        m_bChanged = true;
}
