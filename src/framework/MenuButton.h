// The small arrow button beside an edit field that pops up a menu of text pieces, and the
// functions that put a chosen piece into the field.
#pragma once

#include <QPushButton>

#include <functional>

class CEditCombo;
class QLineEdit;
class QMenu;
struct CMenuPiece;

// A push button that draws a right-pointing arrow instead of its caption.
class CMenuButton : public QPushButton {
    Q_OBJECT
public:
    explicit CMenuButton(QWidget* pParent = nullptr);
    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

// Shows menu nMenu with its top-left corner at the bottom-left corner of pButton and returns
// the chosen item id, or 0 when it was closed without a choice. No command is sent.
int TrackMenu(int nMenu, QWidget* pButton);
// The menu TrackMenu shows (its actions carry the item ids), for callers that show it
// themselves.
QMenu* BuildPieceMenu(int nMenu, QWidget* pParent);

// TrackMenu, then the piece of the chosen item. An item that opens the manual does so and,
// like a closed menu, gives nullptr: the field must then stay as it was.
const CMenuPiece* ChooseMenuPiece(int nMenu, QWidget* pButton);

// The edit's selection is removed and the piece put at its start (caret after it).
void ReplaceSelectionWithPiece(QLineEdit* pEdit, const CMenuPiece& piece);
// The caret goes to the end of the text and the piece is put there.
void AppendPiece(QLineEdit* pEdit, const CMenuPiece& piece);
