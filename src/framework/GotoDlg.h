// The Go To dialog: a line number in text windows, a position (hex or decimal) in hex windows.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

class CGotoDlg : public QDialog {
    Q_OBJECT
public:
    enum EMode { LineMode, PositionMode };

    CGotoDlg(EMode mode, const QString& text, QWidget* pParent = nullptr);

    QString Text() const;
    // The parsed value once the dialog was accepted.
    int Value() const { return m_nValue; }

    // Parses as "%d" (or "%x" with bHex) reads: leading blanks, a sign, the digits, anything
    // after them ignored; false without a digit. Values beyond 32 bits are clamped (decimal)
    // or cut to their low 32 bits (hex).
    static bool Parse(const QString& text, bool bHex, int& nValue);

    // The hex/decimal choice of position mode, shared by every use in the program.
    static bool s_bHex;

    void accept() override;

private:
    EMode m_mode;
    QLineEdit* m_pEdit;
    QRadioButton* m_pHex = nullptr;
    QRadioButton* m_pDec = nullptr;
    int m_nValue = 0;
};
