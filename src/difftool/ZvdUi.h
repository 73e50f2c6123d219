#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The program's icon, drawn once.
QIcon ZvdIcon();

// Help: the HTML manual in the program directory, opened at the keyword's anchor.
QUrl ZvdHelpUrl(const QString& strKeyword);
void ZvdShowHelp(const QString& strKeyword);
using ZvdHelpOpener = std::function<void(const QUrl&)>;
// Tests replace the desktop's handler; returns the previous opener.
ZvdHelpOpener SetZvdHelpOpener(ZvdHelpOpener fn);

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
