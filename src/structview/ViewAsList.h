// The View As bar's list: a name column and a value column whose text is edited in place
// (double-click, F2 or Enter). The edited text is handed on, not kept: the owner decides.
#pragma once

#include <QTreeWidget>

class CViewAsList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CViewAsList(QWidget* pParent = nullptr);

    // Opens the editor on the value of row nRow.
    void EditValue(int nRow);
    int CurrentRow() const;

signals:
    void valueEdited(int nRow, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};
