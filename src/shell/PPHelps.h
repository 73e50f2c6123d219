// The Help Files page of the Settings sheet: what F1 looks a word up in, for each syntax. A
// value is a help file, a web address in which %s stands for the word, or "man:". The page
// writes each value when it is chosen or typed, not when the sheet is accepted.
#pragma once

#include "framework/PropertySheet.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CPPHelps : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPPHelps(QWidget* pParent = nullptr);

    void OnInitDialog() override;

    QComboBox* SyntaxList() const { return m_pSyntaxes; }
    QLineEdit* HelpEdit() const { return m_pHelp; }
    QPushButton* BrowseButton() const { return m_pBrowse; }

private:
    QString SelectedSyntax() const;
    void ShowHelpFile();
    void OnBrowse();
    // Writes the value of the selected syntax; the default help file removes its own value.
    void Store(const QString& value);

    QComboBox* m_pSyntaxes;
    QLineEdit* m_pHelp;
    QPushButton* m_pBrowse;
};
