/*
 * Checks the text of a number field against inclusive limits and stores the result only when it
 * passes. A refusal shows the range, then focuses the field and selects its text for retyping; the
 * caller's value stays unchanged.
 */
#include "framework/RangeCheck.h"

#include "framework/MessageBox.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// Always returns false, so the checks can return its result directly.
bool Refuse(QLineEdit* pEdit, const QString& lo, const QString& hi) {
    ZMessageBox(QStringLiteral("Please enter a number between %1 and %2.").arg(lo, hi),
                QStringLiteral("Error"), ZMB_OK | ZMB_ICONWARNING);
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

} // namespace

bool CheckRealField(QLineEdit* pEdit, double dMin, double dMax, double& dValue) {
    bool ok = false;
    // The C locale's point, whatever the user's locale.
    const double d = QLocale::c().toDouble(pEdit->text().trimmed(), &ok);
    if (!ok || d < dMin || d > dMax)
        return Refuse(pEdit, QString::number(dMin), QString::number(dMax));
    dValue = d;
    return true;
}

bool CheckIntField(QLineEdit* pEdit, int nMin, int nMax, int& nValue) {
    bool ok = false;
    const int n = pEdit->text().trimmed().toInt(&ok);
    // Empty text, "1.5" or a number too large for int fails the conversion and gets the same
    // message as one out of range.
    if (!ok || n < nMin || n > nMax)
        return Refuse(pEdit, QString::number(nMin), QString::number(nMax));
    nValue = n;
    return true;
}
