#pragma once

#include "difftool/ZvdFormat.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "File upgrading": rebuilds the NEW file from a difference file and the user's base file.
class CZvdOpenDlg : public QDialog {
    Q_OBJECT
public:
    CZvdOpenDlg(const QString& strDiffPath, QWidget* pParent = nullptr);

    // Checks the difference file and fills the information fields; false after a message,
    // and the dialog is not to be shown.
    bool Init();

    QLineEdit* BaseEdit() const { return m_pBase; }
    QLineEdit* OutEdit() const { return m_pOut; }
    QLabel* DiffLabel() const { return m_pDiffName; }
    QLabel* BaseNameLabel() const { return m_pBaseName; }
    QPushButton* UpgradeButton() const { return m_pUpgrade; }

    void OnUpgrade();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void BrowseBase();
    void BrowseOutput();

    QString m_strDiffPath;
    CZvdHeader m_header;
    QLabel* m_pDiffName;
    QLabel* m_pBaseName;
    QLineEdit* m_pBase;
    QLineEdit* m_pOut;
    QPushButton* m_pUpgrade;
};
