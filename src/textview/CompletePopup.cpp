/*
 * Shows a finished candidate list in a frameless window near the caret, with a tip beside it for
 * items that have a description, and hands the chosen text to a callback. Each row stores its
 * index into m_list under Qt::UserRole and its picture number under Qt::UserRole + 1; Choose and
 * ShowTip read the first, the delegate the second. After Open, the keys, a double click or a loss
 * of focus lead to Choose or Close. m_bClosing makes Close act once and turns the other handlers
 * away while the window waits to be deleted.
 */
#include "textview/CompletePopup.h"

#include "framework/AnsiText.h"
#include "textview/CompleteIcons.h"
#include "textview/TipWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

constexpr int kStrip = 4;
constexpr int kIcon = 16;
constexpr int kGap = 4;

// A strip, the picture, then the text; selected rows in the selection colours.
class CCompleteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row without the base class, so the selection colours and the focus frame
    // have to be handled here.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        p->fillRect(r, selected ? pal.highlight() : pal.base());
        p->fillRect(QRect(r.left(), r.top(), kStrip, r.height()), pal.highlightedText());
        const QPixmap icon = CompleteIcon(index.data(Qt::UserRole + 1).toInt());
        p->drawPixmap(r.left() + kStrip, r.top() + (r.height() - kIcon) / 2, icon);
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        p->drawText(r.adjusted(kStrip + kIcon + kGap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the part common to all style options, such as rectangle, state and
            // palette; the background colour belongs to the focus option and is set separately.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = selected ? pal.highlight().color() : pal.base().color();
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p,
                                                  option.widget);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics fm(option.font);
        // Uses the same offsets as paint, so the text fits behind the strip and the picture, with
        // 20 pixels to spare.
        return {kStrip + kIcon + kGap + fm.horizontalAdvance(index.data().toString()) + 20,
                std::max(kIcon, fm.height())};
    }
};

QString Shown(const std::string& bytes) {
    return AnsiToQString(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

CCompletePopup::CCompletePopup(QWidget* pOwner, CCompleteList list)
    : QWidget(pOwner, Qt::Tool | Qt::FramelessWindowHint), m_list(std::move(list)),
      m_pList(new QListWidget(this)), m_pTip(new CTipWnd(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A Qt::Tool widget is a window of its own and does not inherit its parent's font, so the
    // owner's is copied. This comes before the rows are measured.
    setFont(pOwner ? pOwner->font() : QApplication::font());
    m_pTip->setFont(font());
    m_pList->setObjectName(QStringLiteral("list1070"));
    m_pList->setItemDelegate(new CCompleteDelegate(m_pList));
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setUniformItemSizes(true);
    for (int i = 0; i < m_list.Count(); ++i) {
        auto* pItem = new QListWidgetItem(Shown(m_list.At(i).m_strText), m_pList);
        pItem->setData(Qt::UserRole, i);
        pItem->setData(Qt::UserRole + 1, CompleteImage(m_list.At(i).m_nData));
    }
    // The list has the focus and receives the keys, so they are caught there and not in the popup.
    m_pList->installEventFilter(this);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowTip(); });
}

CCompletePopup::~CCompletePopup() = default;

CPlaceRect CCompletePopup::ScreenRect() const {
    const QScreen* pScreen = screen();
    // Without a screen, a square of 1048576 pixels stands in, so that its right and bottom edges
    // hardly come into play.
    const QRect r = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    return {r.x(), r.y(), r.width(), r.height()};
}

void CCompletePopup::Open(const QPoint& caretTop, int nLineHeight) {
    // Must precede ScreenRect, which asks for the popup's current screen. For a point outside all
    // screens, that screen stays as it was.
    if (QScreen* pScreen = QGuiApplication::screenAt(caretTop))
        setScreen(pScreen);
    // The first row's height stands for all rows, in line with setUniformItemSizes.
    const int nItemHeight = m_pList->sizeHintForRow(0);
    const CPlaceRect r = PlaceCompletePopup(m_list.Count(), nItemHeight, caretTop.x(), caretTop.y(),
                                            nLineHeight, ScreenRect());
    setGeometry(r.x, r.y, r.w, r.h);
    // Leaves one pixel free on each side; PlaceCompletePopup adds 2 to the width and height for
    // this.
    m_pList->setGeometry(1, 1, r.w - 2, r.h - 2);
    show();
    activateWindow();
    raise();
    m_pList->setFocus(Qt::PopupFocusReason);
    m_pList->setCurrentRow(0);
    // currentRowChanged is sent only when the row changes, so this call shows the tip if row 0 was
    // already current.
    ShowTip();
}

void CCompletePopup::Close() {
    if (m_bClosing)
        return;
    // Set before hiding, because hide can send a FocusOut that would lead back here.
    m_bClosing = true;
    m_pTip->hide();
    hide();
    // Deferred, since Close can run inside an event handler of the list, which must still exist
    // when that handler returns.
    deleteLater();
}

void CCompletePopup::Choose() {
    const QListWidgetItem* pItem = m_pList->currentItem();
    if (!pItem || m_bClosing)
        return;
    // Copied out so that the text passed on does not depend on the popup, which is hidden before
    // the callback runs.
    const std::string text = m_list.At(pItem->data(Qt::UserRole).toInt()).m_strText;
    Close();
    if (m_fnChoose)
        m_fnChoose(text);
}

void CCompletePopup::ShowTip() {
    // Hidden first, so that an item without a description does not keep the previous item's tip.
    m_pTip->hide();
    const QListWidgetItem* pItem = m_pList->currentItem();
    if (!pItem || m_bClosing)
        return;
    const std::string_view description = m_list.Description(pItem->data(Qt::UserRole).toInt());
    if (description.empty())
        return;
    m_pTip->SetText(AnsiToQString(description.data(), qsizetype(description.size())));
    const QRect item = m_pList->visualItemRect(pItem);
    const QPoint itemTop = m_pList->viewport()->mapToGlobal(item.topLeft());
    // Measured after SetText, as the size depends on the text. PlaceCompleteTip adds 20 and 4
    // again, so an extent of 120 x 20 goes in as 100 x 16 and comes back as 120 x 20.
    const QSize extent = m_pTip->TextExtent();
    const CPlaceRect r = PlaceCompleteTip({x(), y(), width(), height()}, itemTop.y(),
                                          extent.width() - 20, extent.height() - 4, ScreenRect());
    m_pTip->setGeometry(r.x, r.y, r.w, r.h);
    m_pTip->show();
}

bool CCompletePopup::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject != m_pList || m_bClosing)
        return QWidget::eventFilter(pObject, pEvent);
    if (pEvent->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Choose();
            // Returning true keeps the key from the list, which may already be closing.
            return true;
        case Qt::Key_Escape:
            Close();
            // Escape alone reports a cancel; losing the focus closes the popup without this
            // callback.
            if (m_fnCancel)
                m_fnCancel();
            return true;
        default:
            break;
        }
    } else if (pEvent->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(pEvent)->reason() != Qt::PopupFocusReason) {
        // A focus loss caused by a popup, such as a menu, does not reach this line and leaves the
        // window open.
        Close();
    }
    return QWidget::eventFilter(pObject, pEvent);
}
