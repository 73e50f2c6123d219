#include "framework/IntField.h"

#include "framework/RangeCheck.h"

#include <QApplication>
#include <QRegularExpressionValidator>

CIntField::CIntField(int nMin, int nMax, QWidget* pParent)
    : QLineEdit(pParent), m_nMin(nMin), m_nMax(nMax) {
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), this));
    connect(qApp, &QApplication::focusChanged, this, &CIntField::OnFocusChanged);
}

void CIntField::SetValue(int nValue) {
    setText(QString::number(nValue));
}

std::optional<int> CIntField::ReadValue() {
    int n = 0;
    m_bWarning = true;
    const bool bOk = CheckIntField(this, m_nMin, m_nMax, n);
    m_bWarning = false;
    return bOk ? std::optional<int>(n) : std::nullopt;
}

// Only a move to another control of the scope is checked: a message box, a menu or another
// program taking the focus is not leaving the field.
void CIntField::OnFocusChanged(QWidget* pOld, QWidget* pNow) {
    if (pOld != this || !pNow || m_bWarning || !isEnabled())
        return;
    QWidget* pScope = m_pScope ? m_pScope : window();
    if (pScope->isAncestorOf(pNow))
        ReadValue();
}
