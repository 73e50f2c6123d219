// The Find in Files dialog (177): the text, the file types, the folder and the options.
#pragma once

#include <QDialog>

class CEditCombo;
class CHistoryList;
class CMenuButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFindInFilesDlg : public QDialog {
    Q_OBJECT
public:
    // The search history and the recent directories are read and, on Find, added to.
    CFindInFilesDlg(CHistoryList& searchHistory, CHistoryList& recentDirs,
                    QWidget* pParent = nullptr);

    CEditCombo* FindCombo() const { return m_pFind; }
    CMenuButton* MenuButton() const { return m_pMenuButton; }
    QLineEdit* TypesEdit() const { return m_pTypes; }
    QComboBox* DirCombo() const { return m_pDir; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QCheckBox* Check(int nCtrlId) const;

    QString FileTypes() const;
    // The option bits of the search: forward, match case, whole word, pattern, subfolders,
    // second output list.
    int Options() const;

    void accept() override;

private:
    void OnBrowse();
    void OnMenuButton();
    void FillDirs();

    CHistoryList& m_searchHistory;
    CHistoryList& m_recentDirs;
    CEditCombo* m_pFind;
    CMenuButton* m_pMenuButton;
    QLineEdit* m_pTypes;
    QComboBox* m_pDir;
    QPushButton* m_pBrowse;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pMatchCase;
    QCheckBox* m_pRegExp;
    QCheckBox* m_pSubFolders;
    QCheckBox* m_pPane2;
};
