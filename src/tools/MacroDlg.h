// Dialog 202 "Run a macro" (the procedures of the macro file with their descriptions, and
// Run, Edit, New, Cancel, Help) and dialog 208 "New macro procedure".
#pragma once

#include "tools/MacroFile.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CMacroDlg : public QDialog {
    Q_OBJECT
public:
    enum EAction { acNone, acRun, acEdit, acNew };

    // Selects the entry that begins with strLast (the first when none does).
    CMacroDlg(std::vector<CMacroProc> vProcs, const QString& strLast, QWidget* pParent = nullptr);

    QListWidget* List() const { return m_pList; }
    QPlainTextEdit* Description() const { return m_pDescription; }
    QPushButton* Button(int nId) const;

    EAction Action() const { return m_eAction; }
    QString SelectedName() const;
    // What dialog 208 was given, for acNew.
    QString NewName() const { return m_strNewName; }
    QString NewDescription() const { return m_strNewDescription; }

private:
    void ShowDescription();
    void Finish(EAction eAction);
    void OnNew();
    QPushButton* AddButton(int nId, const QString& text);

    std::vector<CMacroProc> m_vProcs;
    QListWidget* m_pList;
    QPlainTextEdit* m_pDescription;
    EAction m_eAction = acNone;
    QString m_strNewName, m_strNewDescription;
};

class CNewMacroDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewMacroDlg(QWidget* pParent = nullptr);

    QLineEdit* Name() const { return m_pName; }
    QPlainTextEdit* DescriptionEdit() const { return m_pDescription; }

    void accept() override; // only with a name

private:
    QLineEdit* m_pName;
    QPlainTextEdit* m_pDescription;
};
