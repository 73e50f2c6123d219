#include "framework/IntField.h"

#include "framework/MessageBox.h"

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

std::optional<int> CIntField::Peek() const {
    bool bOk = false;
    const int n = text().trimmed().toInt(&bOk);
    if (!bOk || n < m_nMin || n > m_nMax)
        return std::nullopt;
    return n;
}

std::optional<int> CIntField::ReadValue() {
    if (std::optional<int> n = Peek())
        return n;
    m_bWarning = true;
    ZMessageBox(RangeMessage(m_nMin, m_nMax), QApplication::applicationName(),
                ZMB_OK | ZMB_ICONWARNING);
    m_bWarning = false;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return std::nullopt;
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

QString RangeMessage(int nMin, int nMax) {
    return QStringLiteral("Enter a whole number from %1 to %2.").arg(nMin).arg(nMax);
}
