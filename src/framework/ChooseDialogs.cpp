/*
 * Runs Qt's own colour and font dialogs and returns the choice, or nothing on cancel. The font
 * dialog has no option for its family order or for dropping the writing-system box, so its child
 * widgets are found and adjusted before it is shown.
 */
#include "framework/ChooseDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QStringListModel>

#include <algorithm>

std::optional<QColor> ZChooseColor(QWidget* pParent, const QColor& initial) {
    QColorDialog dlg(initial, pParent);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedColor();
}

namespace {

// The dialog's first list holds the families; it is refilled only when another writing system
// is chosen, which this dialog does not offer.
void FixedPitchFirst(QFontDialog& dlg, const QString& family) {
    const QList<QListView*> lists = dlg.findChildren<QListView*>();
    // If the first list is missing or has another kind of model, the dialog keeps its normal
    // order.
    auto* pModel = lists.isEmpty() ? nullptr : qobject_cast<QStringListModel*>(lists[0]->model());
    if (!pModel)
        return;
    QStringList families = pModel->stringList();
    // The current family is read before setStringList, which resets the model and loses the
    // selection.
    const QString current = lists[0]->currentIndex().data().toString();
    // The stable form keeps the order within both groups: with B and D fixed-pitch, A B C D
    // becomes B D A C.
    std::stable_partition(families.begin(), families.end(),
                          [](const QString& f) { return QFontDatabase::isFixedPitch(f); });
    pModel->setStringList(families);
    const qsizetype nRow = families.indexOf(current.isEmpty() ? family : current);
    // A family that is not in the list gives -1, which is raised to the first row.
    lists[0]->setCurrentIndex(pModel->index(int(std::max<qsizetype>(0, nRow))));
}

void HideWritingSystems(QFontDialog& dlg) {
    for (QComboBox* pCombo : dlg.findChildren<QComboBox*>()) {
        pCombo->hide();
        // The caption is recognised as the label whose buddy is the hidden box.
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            if (pLabel->buddy() == pCombo)
                pLabel->hide();
    }
}

} // namespace

std::optional<QFont> ZChooseFont(QWidget* pParent, const QFont& initial) {
    QFontDialog dlg(pParent);
    // The native dialog would not offer the child widgets that the two helpers look for.
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    // The font is set first because FixedPitchFirst carries over the family that is selected at
    // that moment.
    dlg.setCurrentFont(initial);
    FixedPitchFirst(dlg, initial.family());
    HideWritingSystems(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}
