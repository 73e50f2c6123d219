/*
 * Draws the arrow button and runs its popup menu, from item table to edit field. ChooseMenuPiece
 * shows the menu through TrackMenu and looks up the piece of the chosen id; the caller then passes
 * that piece to one of the two insert functions.
 */
#include "framework/MenuButton.h"

#include "framework/Help.h"
#include "framework/MenuPieces.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CMenuButton::CMenuButton(QWidget* pParent) : QPushButton(pParent) {
    // Otherwise Enter in a dialog could press this button instead of the dialog's default one.
    setAutoDefault(false);
}

void CMenuButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // Four vertical lines, each shorter by two pixels: a small right-pointing triangle.
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // At 20 by 20 pixels the lines stand at x = 8 to 11 and run over y = 7-14, 8-13, 9-12 and
    // 10-11.
    const int cx = width() / 2, cy = height() / 2;
    for (int i = 0; i < 4; ++i)
        p.drawLine(cx + i - 2, cy + i - 3, cx + i - 2, cy - i + 4);
}

QMenu* BuildPieceMenu(int nMenu, QWidget* pParent) {
    auto* pMenu = new QMenu(pParent);
    pMenu->setObjectName(QStringLiteral("PieceMenu%1").arg(nMenu));
    for (const CMenuItemDef& item : MenuItems(nMenu)) {
        // Id 0 marks a separator, which leaves 0 free to mean "no choice" in TrackMenu.
        if (item.m_nID == 0) {
            pMenu->addSeparator();
            continue;
        }
        QAction* pAction = pMenu->addAction(QString::fromLatin1(item.m_pszText));
        pAction->setData(item.m_nID);
    }
    return pMenu;
}

int TrackMenu(int nMenu, QWidget* pButton) {
    QMenu* pMenu = BuildPieceMenu(nMenu, pButton);
    QAction* pChosen = pMenu->exec(pButton->mapToGlobal(pButton->rect().bottomLeft()));
    const int nItem = pChosen ? pChosen->data().toInt() : 0;
    // The button is the menu's parent, so without this each click would leave another menu behind
    // until the button dies.
    pMenu->deleteLater();
    return nItem;
}

const CMenuPiece* ChooseMenuPiece(int nMenu, QWidget* pButton) {
    const int nItem = TrackMenu(nMenu, pButton);
    // An item without a piece also gives nullptr.
    const CMenuPiece* pPiece = nItem ? FindMenuPiece(nMenu, nItem) : nullptr;
    if (pPiece && pPiece->m_pszHelp) {
        ShowHelp(QString::fromLatin1(pPiece->m_pszHelp));
        return nullptr;
    }
    return pPiece;
}

namespace {
QString PieceText(const CMenuPiece& piece) {
    return QString::fromLatin1(piece.m_text.data(), qsizetype(piece.m_text.size()));
}
} // namespace

void ReplaceSelectionWithPiece(QLineEdit* pEdit, const CMenuPiece& piece) {
    // A tab focus reason would select the whole text when nothing is selected, and the insert
    // would then replace it all.
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->insert(PieceText(piece)); // insert replaces the selection
}

void AppendPiece(QLineEdit* pEdit, const CMenuPiece& piece) {
    pEdit->setFocus(Qt::OtherFocusReason);
    // Moving without marking drops the selection, so the insert adds to the text and replaces
    // nothing.
    pEdit->end(false);
    pEdit->insert(PieceText(piece));
}
