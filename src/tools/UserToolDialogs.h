// The Arguments dialog of a tool that prompts for them, and the Customize User Tools dialog.
#pragma once

#include "framework/ProfileSections.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class CMenuButton;

// Asks for the arguments of one run. The field starts empty, and Arguments() reads it directly, so
// call it after exec() while the dialog still exists.
class CToolArgsDlg : public QDialog {
    Q_OBJECT
public:
    CToolArgsDlg(const QString& strMenu, QWidget* pParent = nullptr);
    QString Arguments() const;
    QLineEdit* Edit() const { return m_pEdit; }
    CMenuButton* PieceButton() const { return m_pButton; }

private:
    QLineEdit* m_pEdit;
    CMenuButton* m_pButton;
};

// Edits a copy of the tool list. Records are updated while the dialog is open, even if it is then
// cancelled, so use Tools() only when exec() returned Accepted.
class CCustomizeToolsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomizeToolsDlg(std::vector<CToolRecord> tools, QWidget* pParent = nullptr);
    // The reference points into the dialog, so copy the list before the dialog goes away.
    const std::vector<CToolRecord>& Tools() const { return m_tools; }

    QListWidget* List() const { return m_pList; }
    QLineEdit* MenuEdit() const { return m_pMenu; }
    QLineEdit* CommandEdit() const { return m_pCommand; }
    QLineEdit* ArgsEdit() const { return m_pArgs; }
    QLineEdit* DirEdit() const { return m_pDir; }
    QCheckBox* CaptureBox() const { return m_pCapture; }
    QCheckBox* PromptBox() const { return m_pPrompt; }
    QPushButton* Button(int nID) const;
    CMenuButton* ArgsButton() const { return m_pArgsButton; }
    CMenuButton* DirButton() const { return m_pDirButton; }

    void accept() override;

private:
    void ShowTool(int k);
    void StoreShown();
    void OnSelect(int row);
    void OnAdd();
    void OnRemove();
    void OnMove(int delta);
    void OnBrowseCommand();
    void OnDirMenu();

    std::vector<CToolRecord> m_tools;
    // Index of the record whose values are in the fields, or -1 for none.
    int m_nShown = -1;
    QListWidget* m_pList;
    QLineEdit *m_pMenu, *m_pCommand, *m_pArgs, *m_pDir;
    QCheckBox *m_pCapture, *m_pPrompt;
    CMenuButton *m_pArgsButton, *m_pDirButton;
    // Buttons by ID for Button(); the widgets belong to their Qt parents.
    QList<QPair<int, QPushButton*>> m_buttons;
};
