// Helpers of the tools' window tests: modal dialogs and pop-up menus driven by real events
// while they run, and screenshots to look at.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs f on the first modal window of type T once it is shown (polling its event loop).
template <class T> void WhenModal(std::function<void(T*)> f) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, f] {
        if (auto* pModal = qobject_cast<T*>(QApplication::activeModalWidget());
            pModal && pModal->isVisible()) {
            pTimer->stop();
            pTimer->deleteLater();
            f(pModal);
        }
    });
    pTimer->start(10);
}

// Picks the item of the open pop-up menu (and its sub-menu) by keys, as a person would: the
// path is the list of item texts from the top menu down. An empty path closes it with Escape.
inline void WhenPopup(QStringList path, std::function<void(QMenu*)> fnSeen = {}) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, path, fnSeen]() mutable {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu || !pMenu->isVisible())
            return;
        if (fnSeen) {
            fnSeen(pMenu);
            fnSeen = {};
        }
        if (path.isEmpty()) {
            pTimer->stop();
            pTimer->deleteLater();
            QTest::keyClick(pMenu, Qt::Key_Escape);
            return;
        }
        // A sub-menu opens a moment after its item is clicked: until then, wait.
        QAction* pItem = nullptr;
        for (QAction* pAction : pMenu->actions())
            if (pAction->text() == path.first())
                pItem = pAction;
        if (!pItem)
            return;
        path.removeFirst();
        QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pItem).center());
        if (path.isEmpty()) {
            pTimer->stop();
            pTimer->deleteLater();
        }
    });
    pTimer->start(10);
}

// A double click as the system delivers it: a click, then the press that makes it double.
inline void DoubleClick(QWidget* pViewport, const QPoint& at) {
    QTest::mouseClick(pViewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(pViewport, Qt::LeftButton, {}, at);
}

inline QPoint RowCenter(QAbstractItemView* pView, int nRow, int nColumn = 0) {
    return pView->visualRect(pView->model()->index(nRow, nColumn)).center();
}

inline void SaveShot(QWidget* pWidget, const QString& name) {
    pWidget->grab().save(QStringLiteral("/tmp/zandrel-%1.png").arg(name));
}
