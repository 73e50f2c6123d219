// The dialogs' check of a number typed into a field: out of range, or not a number, it shows
// the range message and gives false, and the dialog stays open on that field.
#pragma once

class QLineEdit;

// "Please enter a number between %1 and %2." (caption "Error"); the field gets the focus.
bool CheckRealField(QLineEdit* pEdit, double dMin, double dMax, double& dValue);
bool CheckIntField(QLineEdit* pEdit, int nMin, int nMax, int& nValue);
