// The editor under test in one process: its application object and main window, its menu
// items as they stand before a menu opens, and closing every document between tests.
#pragma once

#include "framework/DocTemplate.h"
#include "framework/MessageBox.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

inline CZandrelApp* App() {
    return CZandrelApp::Instance();
}
inline CMainFrame* Main() {
    return App()->MainFrame();
}

inline QAction* MenuItem(QMenu* pMenu, const QString& text) {
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->text() == text)
            return pAction;
        if (pAction->menu())
            if (QAction* pSub = MenuItem(pAction->menu(), text))
                return pSub;
    }
    return nullptr;
}

// The item of the shown menu bar, updated as before the menu opens.
inline QAction* ShownItem(const QString& text) {
    for (QAction* pTop : Main()->menuBar()->actions()) {
        emit pTop->menu()->aboutToShow();
        for (QAction* pAction : pTop->menu()->actions())
            if (pAction->menu())
                emit pAction->menu()->aboutToShow();
        if (QAction* pAction = MenuItem(pTop->menu(), text))
            return pAction;
    }
    return nullptr;
}

inline void CloseAll() {
    CMessageBoxRecorder boxes(ZID_NO);
    for (CDocTemplate* pTemplate : App()->GetDocTemplates())
        pTemplate->CloseAllDocuments();
    QTRY_VERIFY(Main()->MdiArea()->subWindowList().isEmpty());
}

// Writes bytes as the file name in dir; returns its path.
inline QString WriteIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}
