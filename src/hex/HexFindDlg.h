// The binary Find and Replace dialogs and the history of byte patterns they share with the
// toolbar find box while a hex window is active.
#pragma once

#include <QDialog>

#include <functional>

class CEditCombo;
class CHistoryList;
class CMenuButton;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct CMenuPiece;

// Kept apart from the text find history. The application hands over the list it loads and
// saves; until then a list read from the same profile section serves.
CHistoryList& BinaryFindHistory();
void SetBinaryFindHistory(CHistoryList* pHistory);

// Search modes of a hex view.
enum EHexFindMode { HexFind = 0, HexReplace = 1, HexCountAll = 6, HexMarkAll = 10 };

class CHexFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHexFindDlg(QWidget* pParent = nullptr);

    // After the dialog was accepted: the mode of the button pressed and the direction.
    int Mode() const { return m_nMode; }
    bool Down() const;
    QString Pattern() const;

private:
    void Close(int nMode);
    void UpdateButtons();

    CEditCombo* m_pFind;
    CMenuButton* m_pMenu;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pButtons[3];
    int m_nMode = HexFind;
};

// Modal, open between replacements: Replace and Replace All call the view back through
// m_fnReplace and m_fnReplaceAll, Find Next closes the dialog.
class CHexReplaceDlg : public QDialog {
    Q_OBJECT
public:
    CHexReplaceDlg(bool bHasSelection, const QString& replacement, QWidget* pParent = nullptr);

    QString Pattern() const;
    QString Replacement() const;
    bool InSelection() const;

    std::function<void()> m_fnReplace;
    std::function<void()> m_fnReplaceAll;

private:
    bool TakePattern();
    void InsertWithPiece(const CMenuPiece& piece);

    CEditCombo* m_pFind;
    QLineEdit* m_pWith;
    QRadioButton* m_pSelection;
    QRadioButton* m_pWhole;
};
