// "Add items...": edits one list of a syntax editor page (end or not-end sequences, keywords).
#pragma once

#include "syntax/SyntaxEdit.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

class CSynAddItemsDlg : public QDialog {
    Q_OBJECT
public:
    CSynAddItemsDlg(EAddKind kind, const QStringList& items, QWidget* pParent = nullptr);

    QStringList Items() const;
    bool Changed() const { return m_bChanged; }

private:
    void OnAdd();
    void OnRemove();

    EAddKind m_kind;
    QLineEdit* m_pEntry;
    QListWidget* m_pList;
    bool m_bChanged = false;
};

// The hint text of a kind.
QString AddItemsHint(EAddKind kind);
