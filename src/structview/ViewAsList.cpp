/*
 * Double-clicks and keys both lead to EditValue, which opens an editor on column 1 of a top-level
 * row. When that editor commits, the delegate emits valueEdited with the row number and the text.
 * The row keeps its old text until the owner sets a new one.
 */
#include "structview/ViewAsList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Hands the edited text to the list's signal instead of writing it into the row.
class CValueDelegate : public QStyledItemDelegate {
public:
    explicit CValueDelegate(CViewAsList* pList) : QStyledItemDelegate(pList), m_pList(pList) {}

    void setModelData(QWidget* pEditor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
            emit m_pList->valueEdited(index.row(), pEdit->text());
    }

private:
    CViewAsList* m_pList;
};

} // namespace

CViewAsList::CViewAsList(QWidget* pParent) : QTreeWidget(pParent) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own triggers are off; the explicit editItem call in EditValue works regardless of this
    // setting.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegateForColumn(1, new CValueDelegate(this));
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // The clicked column is ignored, so a double-click on the name edits the value too.
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pItem) { EditValue(indexOfTopLevelItem(pItem)); });
}

void CViewAsList::EditValue(int nRow) {
    QTreeWidgetItem* pItem = topLevelItem(nRow);
    if (!pItem)
        return;
    setCurrentItem(pItem, 1);
    // Opens nothing unless the item has Qt::ItemIsEditable, which a QTreeWidgetItem lacks by
    // default.
    editItem(pItem, 1);
}

int CViewAsList::CurrentRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

void CViewAsList::keyPressEvent(QKeyEvent* pEvent) {
    const int key = pEvent->key();
    // With an editor open or no row selected, these keys go to the base class.
    if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState && CurrentRow() >= 0) {
        EditValue(CurrentRow());
        return;
    }
    QTreeWidget::keyPressEvent(pEvent);
}
