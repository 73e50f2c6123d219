/*
 * Declares the dialog that asks for the three paths and starts the generation; its accessors hand
 * out the widgets themselves, so outside code can fill in the fields and call OnGenerate directly.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "New Difference-file": OLD, NEW and output paths, then Generate.
class CZvdNewDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZvdNewDlg(QWidget* pParent = nullptr);

    QLineEdit* OldEdit() const { return m_pOld; }
    QLineEdit* NewEdit() const { return m_pNew; }
    QLineEdit* OutEdit() const { return m_pOut; }
    QPushButton* GenerateButton() const { return m_pGenerate; }

    void OnGenerate();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void BrowseInput(QLineEdit* pEdit);
    void BrowseOutput();

    // Set in the constructor and not deleted by this class.
    QLineEdit* m_pOld;
    QLineEdit* m_pNew;
    QLineEdit* m_pOut;
    QPushButton* m_pGenerate;
};
