#pragma once

#include <QPointer>
#include <QWidget>

// The small box above a view's vertical scroll bar. Dragging it down shows a tracking bar
// across the view; releasing the button reports the bar's position, in the coordinates of
// the box's parent. A double-click is reported on its own.
class CSplitBox : public QWidget {
    Q_OBJECT
public:
    explicit CSplitBox(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    // The tracking bar while dragging (nullptr otherwise).
    QWidget* Tracker() const { return m_pTracker; }

signals:
    void dropped(int y);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    int ParentY(const QMouseEvent* pEvent) const;
    void MoveTracker(int y);

    QPointer<QWidget> m_pTracker;
};
