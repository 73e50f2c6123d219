// The Find in Files dialog (177): the text, the file types, the folder and the options.
#pragma once

#include "common/Utf8.h"

#include <QDialog>

class CEditCombo;
class CHistoryList;
class CMenuButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The bytes a find in files looks for: UTF-8 when the dialog came from a UTF-8 document or
// the text has characters the code page lacks, else the code page.
ETextEncoding FindInFilesEncoding(const QString& what, ETextEncoding eFrom);

class CFindInFilesDlg : public QDialog {
    Q_OBJECT
public:
    // The search history and the recent directories are read and, on Find, added to. eFrom:
    // the encoding of the document the dialog came from.
    CFindInFilesDlg(CHistoryList& searchHistory, CHistoryList& recentDirs,
                    QWidget* pParent = nullptr, ETextEncoding eFrom = ETextEncoding::Windows1252);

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
    ETextEncoding m_eFrom;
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
