#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <utility>

namespace {
ZFileDialogAnswerer& Answerer() {
    static ZFileDialogAnswerer answerer;
    return answerer;
}

QString Ask(EFileDialog kind, QWidget* pParent, const QString& caption, const QString& path,
            const QString& filter) {
    if (Answerer())
        return Answerer()(kind, caption, path);
    // Headless, nobody can answer: behave as cancelled.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QString();
    switch (kind) {
    case EFileDialog::Open:
        return QFileDialog::getOpenFileName(pParent, caption, path, filter);
    case EFileDialog::Save:
        return QFileDialog::getSaveFileName(pParent, caption, path, filter);
    case EFileDialog::Folder:
        break;
    }
    return QFileDialog::getExistingDirectory(pParent, caption, path, QFileDialog::ShowDirsOnly);
}
} // namespace

QString ZGetOpenFileName(QWidget* pParent, const QString& caption, const QString& dir,
                         const QString& filter) {
    return Ask(EFileDialog::Open, pParent, caption, dir, filter);
}

QString ZGetSaveFileName(QWidget* pParent, const QString& caption, const QString& path,
                         const QString& filter) {
    return Ask(EFileDialog::Save, pParent, caption, path, filter);
}

QString ZGetExistingDirectory(QWidget* pParent, const QString& caption, const QString& dir) {
    return Ask(EFileDialog::Folder, pParent, caption, dir, QString());
}

ZFileDialogAnswerer SetFileDialogAnswerer(ZFileDialogAnswerer fn) {
    return std::exchange(Answerer(), std::move(fn));
}
