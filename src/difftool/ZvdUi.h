#pragma once

#include <QIcon>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The program's icon, drawn once.
QIcon ZvdIcon();

// Where a Browse button's dialog starts: the path in its field, a bare name in folder, or
// folder itself for an empty field.
QString ZvdBrowseStart(const QString& field, const QString& folder);

// The "About zvd" box.
void ZvdShowAbout(QWidget* pParent);
// Adds the separator and "&About zvd..." to the dialog's window menu (its context menu here).
void ZvdAddAboutItem(QDialog* pDlg);

// Controls named by their dialog ids, so tests and the help find them.
QLineEdit* ZvdEdit(QWidget* pParent, int nId);
QPushButton* ZvdButton(QWidget* pParent, const QString& strText, int nId);

// File dialog filters.
inline const char* const kZvdAllFilesFilter = "All Files (*)";
inline const char* const kZvdDiffFilter = "Difference files (*.zvd)";
