// A drop-down combo box whose edit field keeps its selection while another control (the ">"
// button beside it) has the focus, so that a menu piece replaces what the user selected.
#pragma once

#include <QComboBox>

struct CMenuPiece;

class CEditCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CEditCombo(QWidget* pParent = nullptr);

    // Replaces the remembered selection by text, gives the combo the focus and puts the caret
    // at (selection start + nCaret), or after the text when nCaret is negative.
    void InsertAtSelection(const QString& text, int nCaret);
    void InsertPiece(const CMenuPiece& piece);

    int SelStart() const { return m_nSelStart; }
    int SelEnd() const { return m_nSelEnd; }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void Remember();
    bool HasFocusInWindow() const;

    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};
