// The Sort dialog (template 187): separator, order, duplicates and case for sorting the items
// of a selection. Modal, for one command; it starts with "," every time.
//
//   CSortDlg dlg(pView);
//   if (dlg.exec() == QDialog::Accepted)
//       pView->ReplaceRange(lo, hi, TextFormat::SortItems(selected, dlg.Options()));
#pragma once

#include "textview/TextFormat.h"

#include <QDialog>

class CMenuButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CSortDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSortDlg(QWidget* pParent = nullptr);

    TextFormat::CSortOptions Options() const;
    QLineEdit* Separator() const { return m_pSeparator; }
    CMenuButton* MenuButton() const { return m_pMenuButton; }

    // "&Sort": an empty separator is refused with a message.
    void OnSort();

private:
    void OnMenuButton();

    QLineEdit* m_pSeparator;
    CMenuButton* m_pMenuButton;
    QRadioButton* m_pAscending;
    QRadioButton* m_pDescending;
    QCheckBox* m_pRemoveDups;
    QCheckBox* m_pCaseSensitive;
    int m_nSelStart = 0; // the separator's selection, kept while the button has the focus
    int m_nSelLength = 0;
};
