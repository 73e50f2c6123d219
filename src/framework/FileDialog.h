// The file-name dialogs of Zandrel. Tests install an answerer instead of real dialogs.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class EFileDialog { Open, Save, Folder };

// Empty when the user cancelled.
QString ZGetOpenFileName(QWidget* pParent, const QString& caption, const QString& dir,
                         const QString& filter = QString());
QString ZGetSaveFileName(QWidget* pParent, const QString& caption, const QString& path,
                         const QString& filter = QString());
// A folder of the file system (no virtual places); empty when cancelled.
QString ZGetExistingDirectory(QWidget* pParent, const QString& caption, const QString& dir);

// A save dialog offering several filters (Qt form, ";;" between them); nFilter is the index
// shown first and, on return, the one the user chose.
QString ZGetSaveFileName(QWidget* pParent, const QString& caption, const QString& path,
                         const QString& filter, int& nFilter);

using ZFileDialogAnswerer =
    std::function<QString(EFileDialog kind, const QString& caption, const QString& path)>;
ZFileDialogAnswerer SetFileDialogAnswerer(ZFileDialogAnswerer fn); // returns the previous
// Tests: the filter index that answered dialogs report as chosen; -1 keeps the one shown.
void SetAnsweredFilterIndex(int nFilter);
