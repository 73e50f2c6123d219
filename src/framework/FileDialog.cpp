/*
 * Asks for a file or folder name, or lets an installed function answer in the user's place. The
 * open, save and folder calls share one helper that tries the answerer first, then returns empty
 * on the offscreen platform, and only then shows a Qt dialog. The save call with a filter index
 * follows the same order itself, because it also passes the index in and out. The answerer and the
 * answered index are static, so they stay in force until they are set again.
 */
#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace {
ZFileDialogAnswerer& Answerer() {
    static ZFileDialogAnswerer answerer;
    return answerer;
}

int& AnsweredFilter() {
    static int n = -1;
    return n;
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

QString ZGetSaveFileName(QWidget* pParent, const QString& caption, const QString& path,
                         const QString& filter, int& nFilter) {
    const QStringList filters = filter.split(QStringLiteral(";;"));
    if (Answerer()) {
        // A negative value leaves nFilter as the caller passed it.
        if (AnsweredFilter() >= 0)
            nFilter = AnsweredFilter();
        return Answerer()(EFileDialog::Save, caption, path);
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QString();
    // value() gives an empty string for an index outside the list, so a bad index preselects
    // nothing.
    QString selected = filters.value(nFilter);
    const QString name = QFileDialog::getSaveFileName(pParent, caption, path, filter, &selected);
    // With "A;;B;;C" and C chosen this gives 2. A text that is not in the list gives -1, which max
    // turns into 0.
    nFilter = std::max(0, int(filters.indexOf(selected)));
    return name;
}

void SetAnsweredFilterIndex(int nFilter) {
    AnsweredFilter() = nFilter;
}

ZFileDialogAnswerer SetFileDialogAnswerer(ZFileDialogAnswerer fn) {
    // Passing an empty function brings the real dialogs back.
    return std::exchange(Answerer(), std::move(fn));
}
