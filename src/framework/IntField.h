// A whole-number edit field with a range: it takes only digits (and a leading minus) while
// typing, and its value is checked when it is read and when the focus leaves it for another
// control of its scope (its window unless told). An out-of-range value keeps what was typed,
// shows the range message and puts the focus back.
#pragma once

#include <QLineEdit>

#include <optional>

class CIntField : public QLineEdit {
    Q_OBJECT
public:
    CIntField(int nMin, int nMax, QWidget* pParent = nullptr);

    void SetValue(int nValue);
    // The value, or nullopt after the range message (CheckIntField's) was shown.
    std::optional<int> ReadValue();
    // Leaving for a control outside pScope is not checked: a dialog page checks its fields
    // itself when it is left or accepted, and Cancel must not be held up.
    void SetCheckScope(QWidget* pScope) { m_pScope = pScope; }

private:
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);

    int m_nMin, m_nMax;
    QWidget* m_pScope = nullptr;
    bool m_bWarning = false;
};
