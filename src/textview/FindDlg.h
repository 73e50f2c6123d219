// The Find dialog of text windows: the text, its options and the three actions.
#pragma once

#include "common/Utf8.h"

#include <QDialog>

class CEditCombo;
class CHistoryList;
class CMenuButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The find text with the ">" button and the three option boxes, shared by Find and Replace.
struct CFindFields {
    CEditCombo* m_pWhat = nullptr;
    CMenuButton* m_pMenu = nullptr;
    QCheckBox* m_pWholeWord = nullptr;
    QCheckBox* m_pMatchCase = nullptr;
    QCheckBox* m_pRegExp = nullptr;

    // Creates the controls (filled from the history) and wires the ">" button: the chosen
    // pattern piece goes in at the remembered selection and ticks "Regular expressions"
    // when it calls for it.
    void Create(QWidget* pDialog, const CHistoryList* pHistory, int nMenuButtonId);
    // Flag bits 1 match case, 2 whole word, 3 regular expression (bit 0 is the caller's).
    int Flags() const;
    // With "Regular expressions" ticked, compiles the text (as the document's bytes) once as
    // a check; on failure the focus goes back to the find box.
    bool CheckPattern(ETextEncoding e) const;
};

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // e: the encoding of the document searched, in which the pattern is checked.
    CFindDlg(CHistoryList* pHistory, QWidget* pParent = nullptr,
             ETextEncoding e = ETextEncoding::Windows1252);

    int Mode() const { return m_nMode; }
    int Flags() const;

private:
    void Act(int nMode);
    void UpdateButtons();

    CHistoryList* m_pHistory;
    ETextEncoding m_eEncoding;
    CFindFields m_fields;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pFindNext;
    QPushButton* m_pCountAll;
    QPushButton* m_pMarkAll;
    int m_nMode = 0;
};
