// The first window: the empty main window with menu 128 and the four status panes, driven
// through real mouse clicks, and the settings it writes at exit.
#include "shell/MainFrame.h"
#include "framework/AppSettings.h"
#include "framework/Beep.h"
#include "framework/CapsLock.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/WindowPlacement.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "text/PlovDoc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// Lists a menu as the user sees it: hidden items are left out and separators become "-". The texts
// keep their "&" marks and the shortcut after the tab.
QStringList Texts(const QMenu* pMenu) {
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        if (pAction->isVisible())
            texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

// The text has to match in full, with its "&" and any shortcut part; null if no item has it.
QAction* ActionOf(const QMenu* pMenu, const QString& text) {
    for (QAction* pAction : pMenu->actions())
        if (pAction->text() == text)
            return pAction;
    return nullptr;
}

// Opens a top-level menu by clicking the menu bar, then clicks one of its items.
void ClickMenuItem(CMainFrame* pFrame, int nMenu, const QString& item) {
    QMenuBar* pBar = pFrame->menuBar();
    // Menus are counted from the left, starting with 0 for File, so 2 is View.
    QMenu* pMenu = pFrame->TopMenu(pFrame->GetShownMenuId(), nMenu);
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pMenu->menuAction()).center());
    QTRY_VERIFY(pMenu->isVisible());
    QAction* pAction = ActionOf(pMenu, item);
    // Returns from this helper alone, so a caller notices a missing item by its own next check.
    QVERIFY2(pAction, qPrintable(item));
    // The click runs the item's command before it returns; for Exit the window is already closed
    // by then.
    QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
}

} // namespace

// Takes one application through its life, from InitInstance to ExitInstance. The tests share that
// application and its main window, and QtTest runs them in the order declared here: the first
// creates the window, the last closes it and reads back the stored settings. A test that changes
// shared state, such as a hidden bar, a pane's record or the Caps Lock reader, therefore has to
// restore it for those that follow.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsTheEmptyMainWindow();
    void menu128HasItsItems();
    void statusBarToggledThroughTheMenu();
    void positionPaneFollowsItsText();
    void capsPaneFollowsTheKeyboard();
    void screenshot();
    void exitWritesTheSettings();
};

// Starts the application that main has constructed and checks the window as first shown. The later
// tests use the frame created here.
void MainFrameTest::startShowsTheEmptyMainWindow() {
    auto* pApp = CZandrelApp::Instance();
    QVERIFY(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    QVERIFY(pFrame);
    // The sizes and focus checked below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(pFrame));
    QCOMPARE(pFrame->windowTitle(), QStringLiteral("Zandrel V2.1"));
    QVERIFY(pFrame->MdiArea()->subWindowList().isEmpty());
    // The empty Output Bar waits for output, which shows it.
    QVERIFY(!pFrame->OutputBar()->isVisible());
    pFrame->OutputWritten();
    QVERIFY(pFrame->OutputBar()->isVisible());
    // Hidden again, as at the start; the exit test shows the bar itself when it needs its height.
    pFrame->OutputBar()->hide();
    QCOMPARE(pFrame->GetShownMenuId(), IDR_MAINFRAME);
    QStringList tops;
    for (QAction* pAction : pFrame->menuBar()->actions())
        tops << pAction->text();
    QCOMPARE(tops, QStringList({"&File", "&Edit", "&View", "Tools", "&Help"}));

    CStatusBarEx* pBar = pFrame->StatusBar();
    QVERIFY(pBar->isVisible());
    // One label for each pane, so a stray label in the bar would fail here.
    QCOMPARE(pBar->findChildren<QLabel*>().size(), 4);
    QCOMPARE(pBar->Pane(CStatusBarEx::paneCaps)->text(), QStringLiteral("CAP"));
    QCOMPARE(pBar->Pane(CStatusBarEx::paneOvr)->text(), QStringLiteral("OVR"));
    // The indicators keep their text at all times; on and off is shown by enabling the label.
    QVERIFY(!pBar->Pane(CStatusBarEx::paneOvr)->isEnabled());
    QCOMPARE(pBar->Pane(CStatusBarEx::panePosition)->objectName(), QStringLiteral("pane106"));
    // The start recorded the program directory.
    QCOMPARE(GetProfileString("Settings", "AppDir"), ProgramDir());
    // The find box holds the search history; Ctrl+D puts the focus there.
    QComboBox* pFind = pFrame->FindBox();
    // The two entries are those that main wrote to the settings before the application was
    // constructed.
    QCOMPARE(pFind->count(), 2);
    QCOMPARE(pFind->itemText(0), QStringLiteral("newest"));
    QCOMPARE(pFind->width(), 180);
    // Shortcuts and focus work only in the active window, which a headless platform may not set by
    // itself.
    QApplication::setActiveWindow(pFrame);
    QTest::keyClick(pFrame, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(pFind->hasFocus());
}

// Compares the five menus with their expected items, then the state of the commands behind them.
// Texts skips hidden items, so these lists hold what a user would find.
void MainFrameTest::menu128HasItsItems() {
    CMainFrame* pFrame = CZandrelApp::Instance()->MainFrame();
    QMenu* pFile = pFrame->TopMenu(IDR_MAINFRAME, 0);
    QCOMPARE(Texts(pFile),
             QStringList({"New", "&Open...\tCtrl+O", "-", "Recent File", "-", "E&xit"}));
    // The first entry of File is a submenu, so its items are read from the menu attached to that
    // action.
    QCOMPARE(Texts(pFile->actions()[0]->menu()),
             QStringList({"&New Source File\tCtrl+N", "New Syntax File", "New Binary File",
                          "New Difference File"}));
    QCOMPARE(Texts(pFrame->TopMenu(IDR_MAINFRAME, 1)), QStringList({"Find in Files", "Stop"}));
    QCOMPARE(Texts(pFrame->TopMenu(IDR_MAINFRAME, 2)),
             QStringList({"&Toolbar", "&Status Bar", "OutputBar", "-", "Settings..."}));
    QCOMPARE(Texts(pFrame->TopMenu(IDR_MAINFRAME, 3)),
             QStringList({"Customize...", "Stop process"}));
    QCOMPARE(Texts(pFrame->TopMenu(IDR_MAINFRAME, 4)),
             QStringList({"&Contents", "Index...", "-", "Home Page...", "Uninstall..."}));

    // The enabled and checked states are as old as the last update, so they are refreshed before
    // being read.
    pFrame->CmdUI().UpdateAll();
    CCmdUIUpdater& ui = pFrame->CmdUI();
    QVERIFY(ui.FindAction(ID_APP_EXIT)->isEnabled());
    QVERIFY(ui.FindAction(ID_VIEW_STATUS_BAR)->isEnabled());
    QVERIFY(ui.FindAction(ID_VIEW_STATUS_BAR)->isChecked());
    // Not built yet: shown disabled.
    QVERIFY(ui.FindAction(ID_FILE_NEW)->isEnabled());
    QVERIFY(ui.FindAction(ID_FILE_OPEN)->isEnabled());
    QVERIFY(ui.FindAction(ID_VIEW_TOOLBAR)->isEnabled());
    QVERIFY(ui.FindAction(ID_EDIT_FINDINFILES)->isEnabled());
    QVERIFY(ui.FindAction(ID_TOOLS_CUSTOMIZE)->isEnabled());
    QCOMPARE(ui.FindAction(ID_EDIT_COMPLETEWORD)->statusTip(),
             QString("Tries to complete the currently edited word"));
    QVERIFY(ui.FindAction(ID_VIEW_SETTINGS)->isEnabled());
    // The Stop items are there only while a search or a tool runs.
    for (int nID : {ID_FILE_MRU_FIRST, ID_EDIT_STOPFIND, ID_TOOLS_STOP, ID_FILE_NEWSYNTAX})
        QVERIFY2(!ui.FindAction(nID)->isEnabled(), qPrintable(QString::number(nID)));
}

// Switches the status bar off and on again through the View menu, with the check mark read in
// between. It ends with the bar visible, which the pane tests after it need in order to draw it.
void MainFrameTest::statusBarToggledThroughTheMenu() {
    CMainFrame* pFrame = CZandrelApp::Instance()->MainFrame();
    ClickMenuItem(pFrame, 2, "&Status Bar");
    QTRY_VERIFY(!pFrame->StatusBar()->isVisible());
    QMenu* pView = pFrame->TopMenu(IDR_MAINFRAME, 2);
    // The menu has to be closed before it is opened again, or the wait below could be met by the
    // old popup.
    QTRY_VERIFY(!pView->isVisible());
    pView->popup(QPoint(0, 0)); // the update runs before the menu opens
    QTRY_VERIFY(pView->isVisible());
    QVERIFY(!pFrame->CmdUI().FindAction(ID_VIEW_STATUS_BAR)->isChecked());
    // Closed by hand, because a click on the menu bar while the menu is open would close it
    // instead of opening it.
    pView->hide();
    ClickMenuItem(pFrame, 2, "&Status Bar");
    QTRY_VERIFY(pFrame->StatusBar()->isVisible());
}

// Checks the position texts, then reads pixels of the message pane, since its colours and
// percentage bar show only in the drawing.
void MainFrameTest::positionPaneFollowsItsText() {
    CMainFrame* pFrame = CZandrelApp::Instance()->MainFrame();
    QLabel* pPane = pFrame->StatusBar()->Pane(CStatusBarEx::panePosition);
    // Line and column are passed from 0 and shown from 1, so 9 and 4 read "Ln 10" and "Col 5". The
    // third value is the selection length; when it is not 0 it replaces both.
    pFrame->ShowTextPosition(9, 4, 0);
    QCOMPARE(pPane->text(), QStringLiteral("Ln 10    Col 5    "));
    const int nLineWidth = pPane->width();
    pFrame->ShowTextPosition(9, 4, 5);
    QCOMPARE(pPane->text(), QStringLiteral("Len 5             "));
    // The pane takes its width from the text, so the shorter message has to make it narrower.
    QVERIFY(pPane->width() < nLineWidth);
    // Binary positions are shown as passed, first in hexadecimal: 255 is FFh. A length of 0 leaves
    // out the "Len=" part, while the 16 below appears as 10h.
    pFrame->ShowBinaryPosition(255, 0);
    QCOMPARE(pPane->text(), QStringLiteral("Pos: FFh (255)"));
    pFrame->ShowBinaryPosition(4096, 16);
    QCOMPARE(pPane->text(), QStringLiteral("Pos: 1000h (4096), Len= 10h (16)"));

    // The pane as drawn: background inside the frame, and whether any white text shows.
    CStatusBarEx* pBar = pFrame->StatusBar();
    QLabel* pMessage = pBar->Pane(CStatusBarEx::paneMessage);
    // grab renders the widget into an image, so nothing depends on what covers it on screen.
    auto drawn = [&] { return pMessage->grab().toImage(); };
    // Looks at the left half, where the message starts, and stays 2 pixels inside the edges so
    // that a light frame is not taken for text.
    auto hasWhiteText = [](const QImage& img) {
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() / 2; ++x)
                if (img.pixelColor(x, y) == Qt::white)
                    return true;
        return false;
    };
    CBeepCounter beeps;
    pFrame->ShowStatusMessage("Not found", true);
    QCOMPARE(beeps.Count(), 1);
    QCOMPARE(pMessage->text(), QStringLiteral("Not found"));
    QImage alert = drawn();
    // Sampled 3 pixels from the right edge, beyond the end of the short text, where only the
    // background shows.
    QCOMPARE(alert.pixelColor(alert.width() - 3, alert.height() / 2), QColor(0, 0, 0x78));
    QVERIFY(hasWhiteText(alert));
    QCOMPARE(pBar->PaneRecord(CStatusBarEx::paneMessage).m_nFlags, 1u | 2u | 4u);
    // The second argument selects the alert style; without it there is no beep, so the count below
    // stays at 1.
    pFrame->ShowStatusMessage("Ready", false);
    QCOMPARE(beeps.Count(), 1);
    QImage normal = drawn();
    QCOMPARE(normal.pixelColor(normal.width() - 3, normal.height() / 2),
             pMessage->palette().color(QPalette::Button));
    QVERIFY(!hasWhiteText(normal));
    // A bar pane fills its percentage with the text colour.
    CPaneRecord bar;
    // The alert above had this bit set together with two others; here it stands alone with a text
    // colour and a percentage.
    bar.m_nFlags = 2;
    bar.m_clrText = QColor(0, 0x80, 0);
    bar.m_nPercent = 50;
    pBar->SetPaneRecord(CStatusBarEx::paneMessage, bar);
    QImage filled = drawn();
    // At 50 percent the fill ends in the middle: in a pane 400 pixels wide, x = 100 is filled and
    // x = 300 is not.
    QCOMPARE(filled.pixelColor(filled.width() / 4, filled.height() / 2), QColor(0, 0x80, 0));
    QVERIFY(filled.pixelColor(filled.width() * 3 / 4, filled.height() / 2) != QColor(0, 0x80, 0));
    // A default record takes the bar away again, so the later tests get a plain pane.
    pBar->SetPaneRecord(CStatusBarEx::paneMessage, CPaneRecord());
    // A disabled indicator is drawn grey.
    QImage ovr = pBar->Pane(CStatusBarEx::paneOvr)->grab().toImage();
    bool bGrey = false;
    // One pixel of the exact grey is enough, and both loops stop at it. The outer 2 columns are
    // skipped because the frame could have that colour.
    for (int y = 0; y < ovr.height() && !bGrey; ++y)
        for (int x = 2; x < ovr.width() - 2 && !bGrey; ++x)
            bGrey = ovr.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
    QVERIFY(bGrey);
}

// Covers the three answers the reader can give: unknown, on and off. Unknown is treated as off.
void MainFrameTest::capsPaneFollowsTheKeyboard() {
    CMainFrame* pFrame = CZandrelApp::Instance()->MainFrame();
    QLabel* pCaps = pFrame->StatusBar()->Pane(CStatusBarEx::paneCaps);
    // Headless the system says nothing: the pane stays off.
    QCOMPARE(CapsLockOn(), std::optional<bool>());
    pFrame->CmdUI().UpdateAll();
    QVERIFY(!pCaps->isEnabled());
    bool bOn = true;
    // Captures bOn by reference, so changing the variable later changes the answer without
    // installing a new reader.
    ZCapsLockReader previous = SetCapsLockReader([&] { return std::optional<bool>(bOn); });
    pFrame->CmdUI().UpdateAll();
    QVERIFY(pCaps->isEnabled());
    bOn = false;
    // No UpdateAll here: the release of the key has to refresh the pane by itself.
    QTest::keyRelease(pFrame, Qt::Key_CapsLock);
    QVERIFY(!pCaps->isEnabled());
    // The lambda refers to a local variable, so it must not stay installed after this function.
    SetCapsLockReader(previous);
}

// Saves pictures of the window, the toolbar and the File menu, and checks what can be tested
// without looking at them: the order of the panes and the icons.
void MainFrameTest::screenshot() {
    CMainFrame* pFrame = CZandrelApp::Instance()->MainFrame();
    pFrame->ShowTextPosition(0, 0, 0);
    // The panes are laid out side by side once the status bar has taken the new width.
    CStatusBarEx* pStatus = pFrame->StatusBar();
    // The bar is laid out when events are handled, so the first pair is waited for; the second
    // pair is in place by then.
    QTRY_VERIFY(pStatus->Pane(CStatusBarEx::panePosition)->geometry().right() <
                pStatus->Pane(CStatusBarEx::paneCaps)->geometry().left());
    QVERIFY(pStatus->Pane(CStatusBarEx::paneCaps)->geometry().right() <
            pStatus->Pane(CStatusBarEx::paneOvr)->geometry().left());
    QVERIFY(pFrame->grab().save("/tmp/zandrel-main.png"));
    // Cut is no trash can and Paste no check mark.
    const auto image = [&](int nID) {
        // The toolbar actions carry their command number as data. An unknown number gives a null
        // image.
        for (QAction* pAction : pFrame->ToolBar()->actions())
            if (pAction->data().toInt() == nID)
                return pAction->icon().pixmap(16, 16).toImage();
        return QImage();
    };
    const auto styleImage = [&](QStyle::StandardPixmap sp) {
        return pFrame->style()->standardIcon(sp).pixmap(16, 16).toImage();
    };
    // Comes first because a null image differs from any real one and would pass the comparisons
    // below.
    QVERIFY(!image(ID_EDIT_CUT).isNull() && !image(ID_EDIT_PASTE).isNull());
    QVERIFY(image(ID_EDIT_CUT) != styleImage(QStyle::SP_DialogDiscardButton));
    QVERIFY(image(ID_EDIT_PASTE) != styleImage(QStyle::SP_DialogApplyButton));
    QVERIFY(image(ID_EDIT_CUT) != image(ID_EDIT_COPY));
    // Its windows carry the program's icon.
    QVERIFY(!QApplication::windowIcon().isNull());
    // Equal cache keys mean that the window uses the very icon set on the application, not one
    // that merely looks like it.
    QCOMPARE(pFrame->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    pFrame->ToolBar()->grab().save("/tmp/zandrel-toolbar.png");
    QMenu* pFile = pFrame->TopMenu(IDR_MAINFRAME, 0);
    QMenuBar* pBar = pFrame->menuBar();
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pFile->menuAction()).center());
    QTRY_VERIFY(pFile->isVisible());
    QVERIFY(pFile->grab().save("/tmp/zandrel-filemenu.png"));
    // Closes the menu, so that the exit test can open it with a click.
    QTest::keyClick(pFile, Qt::Key_Escape);
    QTRY_VERIFY(!pFile->isVisible());
}

// Sets up known state, leaves through the File menu and compares the stored settings with that
// state. It has to run last, because it ends the application the other tests use.
void MainFrameTest::exitWritesTheSettings() {
    auto* pApp = CZandrelApp::Instance();
    CMainFrame* pFrame = pApp->MainFrame();
    // Stands for a document left over from an earlier run. Exit has to drop it, as the AutoSave
    // list below shows. The backslash separates the section from the path.
    WriteProfileString("AutoSave\\/tmp/old.txt", "tmpPath", "/tmp/$Zn9");
    // Goes in front of the two entries from main, giving needle, newest, older; hence FindCount 3
    // and "older" in Find2.
    pApp->m_searchHistory.Add("needle");
    pFrame->setGeometry(40, 50, 640, 480);
    // Read back instead of assumed, since the window system may not grant the exact size asked
    // for.
    const QRect rect = pFrame->geometry();
    // Whitespace shown (the text views' switch) is what exit writes.
    AppSettings().Change([](CSettings& s) { s.m_bViewWhite = true; });
    // An open document: exit ends it, and with it its autosave copy.
    QTemporaryDir docs;
    QFile file(docs.filePath("open.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("open at exit\r\n");
    // Closed first, so that the text is on disk when the editor opens the file.
    file.close();
    auto* pDoc = qobject_cast<CPlovDoc*>(pApp->OpenDocumentFile(file.fileName()));
    QVERIFY(pDoc);
    // Kept as a string, because the document is gone by the time the copy's removal is checked.
    const QString copy = pDoc->m_strAutoSavePath;
    QVERIFY(QFile::exists(copy));
    pFrame->OutputBar()->show();
    // The bar gets its height from the layout, and that height is the value exit stores.
    QTRY_VERIFY(pFrame->OutputBar()->height() > 0);
    const int nOutputHeight = pFrame->OutputBar()->height();
    ClickMenuItem(pFrame, 0, "E&xit");
    // No event loop runs between the close and the exit steps, as after the message loop.
    QVERIFY(!pFrame->isVisible());
    // Called by hand, since the test never enters the application's main loop, after which this
    // would run.
    QCOMPARE(pApp->ExitInstance(), 0);
    QVERIFY(!QFile::exists(copy));

    CProfileStore& store = AppProfile();
    std::optional<CWindowPlacement> wp =
        ParsePlacement(store.GetString("Settings", "MainFrmShowCmd", ""));
    QVERIFY(wp.has_value());
    // A placement stores edges and QRect takes a size, so width is right minus left: edges 40 and
    // 680 give 640.
    QCOMPARE(QRect(wp->m_nLeft, wp->m_nTop, wp->m_nRight - wp->m_nLeft, wp->m_nBottom - wp->m_nTop),
             rect);
    // The default 99 is none of the expected values, so a setting that was never written fails the
    // check.
    QCOMPARE(store.GetInt("Settings", "LastType", 99), 0); // the .txt opened last: no syntax
    QCOMPARE(store.GetInt("Settings", "FrameShowCmd", 99), 1);
    QCOMPARE(store.GetInt("Settings", "ViewWhite", 99), 1);
    QVERIFY(!store.GetString("CBars", "State", "").empty());
    // Only the document open at exit is remembered, with its window values.
    QCOMPARE(store.EnumKeys("AutoSave"), std::vector<std::string>{file.fileName().toStdString()});
    const std::string key = "AutoSave\\" + file.fileName().toStdString();
    QVERIFY(!store.GetString(key, "WndPos", "").empty());
    // The entry has no tmpPath, since its copy was deleted at exit, so the default comes back.
    QCOMPARE(store.GetString(key, "tmpPath", "none"), std::string("none"));
    QCOMPARE(store.GetInt("OutputBar-SCBar-59424", "sizeHorzCY", 0), nOutputHeight);
    QCOMPARE(store.GetInt("ViewAsBar-SCBar-59425", "sizeVertCX", 0), 160);
    QCOMPARE(store.GetString("Search", "Find0", ""), std::string("needle"));
    QCOMPARE(store.GetInt("Search", "FindCount", 0), 3);
    QCOMPARE(store.GetString("Search", "Find2", ""), std::string("older"));
}

// Written out instead of using QTEST_MAIN, because the settings folder and the search history must
// be in place before the application object exists. The folder is declared first and so is removed
// last, after the application has gone.
int main(int argc, char** argv) {
    QTemporaryDir home;
    SetAppProfileDir(home.path());
    WriteProfileInt("Search", "FindCount", 2);
    WriteProfileString("Search", "Find0", "newest");
    WriteProfileString("Search", "Find1", "older");
    // The editor sees no arguments: those on the line choose the test functions.
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    MainFrameTest test;
    // QtTest gets the full command line, while the application was given a count of 1 and sees
    // just the program name.
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrameTest.moc"
