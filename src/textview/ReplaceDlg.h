// The Replace dialog: modal, working directly on its text window with a pattern of its own.
#pragma once

#include "regexp/RegExp.h"
#include "textview/FindDlg.h"

#include <QDialog>

class CPlovView;
class QLineEdit;
struct CTextSearch;

class CReplaceDlg : public QDialog {
    Q_OBJECT
public:
    CReplaceDlg(CPlovView* pView, CHistoryList* pHistory, QWidget* pParent = nullptr);

    bool HasMatch() const { return m_bMatch; }
    int SearchPos() const { return m_nSearchPos; }
    int RangeEnd() const;

private:
    // The dialog's text as the bytes of the document's encoding.
    std::string Bytes(const QString& text) const;
    bool Prepare();
    CTextSearch Search();
    std::string Replacement() const;
    bool FindNext();
    void Replace();
    void ReplaceAll();
    void NoMore();
    void UpdateButtons();

    CPlovView* m_pView;
    CHistoryList* m_pHistory;
    CFindFields m_fields;
    QLineEdit* m_pWith;
    CMenuButton* m_pWithMenu;
    QRadioButton* m_pSelection;
    QRadioButton* m_pWholeFile;
    QList<QPushButton*> m_actions;
    CRegExp m_regExp;
    bool m_bInSelection = false;
    int m_nSearchPos = 0;
    int m_nRangeEnd = 0; // in selection mode
    bool m_bMatch = false;
};
