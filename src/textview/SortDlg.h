// The Sort dialog (template 187): separator, order, duplicates and case for sorting the items
// of a selection. Modal, for one command; it starts with "," every time.
//
//   CSortDlg dlg(pView, encoding);
//   if (dlg.exec() == QDialog::Accepted)
//       pView->ReplaceRange(lo, hi, TextFormat::SortItems(selected, dlg.Options(), encoding));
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
    // e: the encoding of the document, in which the typed separator is looked for.
    explicit CSortDlg(QWidget* pParent = nullptr, ETextEncoding e = ETextEncoding::Windows1252);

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
    ETextEncoding m_eEncoding;
    int m_nSelStart = 0; // the separator's selection, kept while the button has the focus
    int m_nSelLength = 0;
};
