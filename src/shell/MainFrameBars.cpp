// The toolbar with its drop-downs and find box, the two docking bars and full-screen mode.
#include "shell/MainFrame.h"

#include "hex/HexView.h"

#include "framework/AppSettings.h"
#include "framework/Beep.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "framework/View.h"
#include "shell/ChildFrame.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "structview/ViewAsBar.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// What tells the two docking bars apart. CreateDockBars makes a bar from one of these, and
// LoadBarSizes and SaveBarSizes pass the name and the control id on to the profile functions.
struct CBarInfo {
    // Doubles as the dock widget's object name, by which restoreState finds the bar again, so a
    // changed name loses the stored place.
    const char* m_pszName;
    const char* m_pszTitle;
    int m_nCtrlId;
    // Stands in for the docked-horizontal, docked-vertical and floating sizes alike until the
    // profile gives others.
    QSize m_defaultSize;
};
// LoadBarSizes and SaveBarSizes tell the bars apart by the address of this object, so they must be
// handed pointers to it and not copies. At the bottom edge the height of 100 is what counts at
// first.
const CBarInfo kOutputBar{"OutputBar", "Output Bar", IDC_OUTPUTBAR, QSize(200, 100)};
const CBarInfo kViewAsBar{"ViewAsBar", "View As Bar", IDC_VIEWASBAR, QSize(160, 250)};
// Stored sizes below this are ignored.
constexpr int kMinBarSize = 32;

// Our own pictures where the style has none that fits: scissors, two sheets, a clipboard.
QIcon DrawnIcon(int nID) {
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 60), 1.2));
    // The scissors are symmetric about x = 8: the blades cross there at about y = 6.5 and end
    // above the two rings.
    if (nID == ID_EDIT_CUT) {
        p.drawLine(QPointF(4, 1), QPointF(10.5, 10));
        p.drawLine(QPointF(12, 1), QPointF(5.5, 10));
        p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
    } else if (nID == ID_EDIT_COPY) {
        // The filled brush lets the second sheet cover the corner of the first, so the order of
        // the two rectangles makes the front one.
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
    } else {
        // Painted from back to front: board, paper, then the clip over the top edge of both.
        p.setBrush(QColor(200, 160, 100));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1, 1);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(5.5, 5.5, 7, 9));
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(5.5, 1, 5, 3));
    }
    return QIcon(pm);
}

// The desktop theme's icon, then the style's, or ours where the style's would mislead.
QIcon ToolIcon(QStyle* pStyle, int nID, const char* pszTheme, QStyle::StandardPixmap fallback) {
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(pszTheme));
    if (!icon.isNull())
        return icon;
    // Comes after the theme lookup, so a themed icon still wins. For these three commands the
    // fallback passed in is not used.
    if (nID == ID_EDIT_CUT || nID == ID_EDIT_COPY || nID == ID_EDIT_PASTE)
        return DrawnIcon(nID);
    return pStyle->standardIcon(fallback);
}

} // namespace

// Builds the bar from left to right: the command buttons, the find box, then the output bar
// button. BuildDropDownMenus has to run before the menus are attached to New and Open.
void CMainFrame::CreateToolBar() {
    // Without a desktop that names its theme, an installed common one serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    m_pToolBar = addToolBar(QStringLiteral("Toolbar"));
    // restoreState matches toolbars by object name too, so this one must stay the same between
    // runs.
    m_pToolBar->setObjectName(QStringLiteral("ToolBar128"));
    m_pToolBar->setIconSize(QSize(16, 16));
    QStyle* pStyle = style();
    CCmdUIUpdater& ui = CmdUI();
    struct CButton {
        // 0 makes a separator; the other fields of such a row are not read.
        int m_nID;
        const char* m_pszTip;
        const char* m_pszTheme;
        QStyle::StandardPixmap m_fallback;
    };
    const QList<CButton> buttons = {
        {ID_FILE_NEW, "New", "document-new", QStyle::SP_FileIcon},
        {ID_FILE_OPEN, "Open", "document-open", QStyle::SP_DialogOpenButton},
        {ID_FILE_SAVE, "Save", "document-save", QStyle::SP_DialogSaveButton},
        {0, nullptr, nullptr, QStyle::SP_CustomBase},
        {ID_EDIT_CUT, "Cut", "edit-cut", QStyle::SP_DialogDiscardButton},
        {ID_EDIT_COPY, "Copy", "edit-copy", QStyle::SP_FileDialogContentsView},
        {ID_EDIT_PASTE, "Paste", "edit-paste", QStyle::SP_DialogApplyButton},
        {0, nullptr, nullptr, QStyle::SP_CustomBase},
        {ID_EDIT_UNDO, "Undo", "edit-undo", QStyle::SP_ArrowBack},
        {ID_EDIT_REDO, "Redo", "edit-redo", QStyle::SP_ArrowForward},
        {ID_CONTEXT_HELP, "Help", "help-contextual", QStyle::SP_TitleBarContextHelpButton},
    };
    for (const CButton& b : buttons) {
        if (!b.m_nID) {
            m_pToolBar->addSeparator();
            continue;
        }
        // Tool buttons get actions of their own: menu items keep their texts.
        auto* pAction = new QAction(ToolIcon(pStyle, b.m_nID, b.m_pszTheme, b.m_fallback),
                                    QString::fromLatin1(b.m_pszTip), m_pToolBar);
        pAction->setData(b.m_nID);
        pAction->setToolTip(QString::fromLatin1(b.m_pszTip));
        // The id is copied into the lambda because b refers to a list that is gone when the button
        // is pressed.
        connect(pAction, &QAction::triggered, this,
                [this, nID = b.m_nID] { CmdUI().Execute(nID); });
        // The button follows the enabled state of the command's shared action. With pAction as the
        // context object the connection ends when the button's action is destroyed.
        QAction* pShared = ui.Action(b.m_nID);
        connect(pShared, &QAction::changed, pAction,
                [pAction, pShared] { pAction->setEnabled(pShared->isEnabled()); });
        // The changed signal tells of later changes only, so the present state is copied once
        // here.
        pAction->setEnabled(pShared->isEnabled());
        m_pToolBar->addAction(pAction);
    }

    BuildDropDownMenus();
    // At this point the bar holds just the command buttons and separators. A separator carries no
    // data, which reads as 0, and is passed over like the other buttons.
    const QList<QAction*> actions = m_pToolBar->actions();
    for (QAction* pAction : actions) {
        const int nID = pAction->data().toInt();
        if (nID != ID_FILE_NEW && nID != ID_FILE_OPEN)
            continue;
        auto* pButton = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(pAction));
        pButton->setMenu(nID == ID_FILE_NEW ? m_pNewMenu : m_pRecentMenu);
        // The main part of the button still runs its command; the arrow beside it opens the menu.
        pButton->setPopupMode(QToolButton::MenuButtonPopup);
        pButton->setObjectName(nID == ID_FILE_NEW ? QStringLiteral("NewButton")
                                                  : QStringLiteral("OpenButton"));
    }

    CreateFindBox();

    auto* pOutput = new QAction(
        ToolIcon(pStyle, ID_VIEW_OUTPUTBAR, "view-list-details", QStyle::SP_FileDialogListView),
        QStringLiteral("OutputBar"), m_pToolBar);
    pOutput->setData(ID_VIEW_OUTPUTBAR);
    connect(pOutput, &QAction::triggered, this, [this] { CmdUI().Execute(ID_VIEW_OUTPUTBAR); });
    m_pToolBar->addAction(pOutput);
}

// Must run before anything that reads m_pFindBox, the event filter included.
void CMainFrame::CreateFindBox() {
    m_pFindBox = new QComboBox(m_pToolBar);
    m_pFindBox->setObjectName(QStringLiteral("FindBox105"));
    m_pFindBox->setEditable(true);
    // Stops the combo box from adding typed text by itself; the entries come from the search
    // history through FillFindBox.
    m_pFindBox->setInsertPolicy(QComboBox::NoInsert);
    m_pFindBox->setFixedWidth(180);
    m_pFindBox->setMaxVisibleItems(8);
    QFont font = m_pFindBox->font();
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    m_pFindBox->setFont(font);
    m_pToolBar->addWidget(m_pFindBox);
    // In an editable combo box the line edit receives the keys, so the filter goes there. It
    // exists only once setEditable(true) has run.
    m_pFindBox->lineEdit()->installEventFilter(this);
}

// In the find box Enter searches, Escape is swallowed and Down opens the list. Anywhere, the
// Caps Lock key let go updates its pane.
bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // The release is not consumed: it goes on to the base class below.
    if (pEvent->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_CapsLock)
        UpdateCapsLock();
    // m_pFindBox is dereferenced for any event that gets here, so the box must exist before this
    // object filters a widget.
    if (pWatched != m_pFindBox->lineEdit() || pEvent->type() != QEvent::KeyPress)
        return CMdiMainFrame::eventFilter(pWatched, pEvent);
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    switch (pKey->key()) {
    // Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnFindBoxEnter();
        return true;
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Down:
        // Down with a modifier, such as Alt+Down, is left to the base class and the combo box.
        if (pKey->modifiers() != Qt::NoModifier)
            break;
        m_pFindBox->showPopup();
        return true;
    default:
        break;
    }
    return CMdiMainFrame::eventFilter(pWatched, pEvent);
}

void CMainFrame::OnFindBoxEnter() {
    // A hex window searches the box's text with its own find and history.
    if (auto* pHex = qobject_cast<CHexView*>(GetActiveView())) {
        pHex->FindFromBox(m_pFindBox);
        return;
    }
    const QString text = m_pFindBox->currentText();
    auto* pApp = CZandrelApp::Instance();
    // An empty box leaves the history, the focus and the view as they are.
    if (text.isEmpty() || !pApp) {
        ZBeep();
        return;
    }
    // The history is updated first, then the list is refilled from it. The text is set again
    // afterwards, so the box shows what was searched for whatever the refill did to the edit line.
    pApp->m_searchHistory.Add(text);
    FillFindBox();
    m_pFindBox->setEditText(text);
    m_pFindBox->lineEdit()->selectAll();
    CView* pView = GetActiveView();
    if (!pView)
        return;
    // The focus moves to the view before the search, so the next keys go to the document.
    // FindFromBox gets no text passed, which is why the box and the history are set up before it.
    pView->setFocus();
    if (auto* pText = qobject_cast<CPlovView*>(pView))
        pText->FindFromBox();
}

// The order matters: the bars are made and given their default and stored sizes, then the saved
// layout is restored over them, and only then is it decided which bars stay hidden.
void CMainFrame::CreateDockBars() {
    auto make = [this](const CBarInfo& info, Qt::DockWidgetArea area) {
        auto* pBar = new QDockWidget(QString::fromLatin1(info.m_pszTitle), this);
        pBar->setObjectName(QString::fromLatin1(info.m_pszName));
        pBar->setAllowedAreas(Qt::AllDockWidgetAreas);
        // The bar's contents come with the tools that fill it.
        auto* pClient = new QWidget(pBar);
        pClient->setObjectName(QStringLiteral("%1Client").arg(QLatin1String(info.m_pszName)));
        pClient->setMinimumSize(16, 16);
        pBar->setWidget(pClient);
        addDockWidget(area, pBar);
        return pBar;
    };
    m_pOutputBar = make(kOutputBar, Qt::BottomDockWidgetArea);
    m_pViewAsBar = make(kViewAsBar, Qt::RightDockWidgetArea);
    m_pViewAsDlg = new CViewAsBar(m_pViewAsBar);
    // setWidget does not delete the widget it replaces, so the placeholder client is removed by
    // hand.
    delete m_pViewAsBar->widget();
    m_pViewAsBar->setWidget(m_pViewAsDlg);
    // Hidden unless restoreState below brings it back. The test after that asks isHidden, which
    // tells the bar's own state even while the main window is not yet on screen.
    m_pViewAsBar->hide();
    resizeDocks({m_pOutputBar}, {kOutputBar.m_defaultSize.height()}, Qt::Vertical);
    resizeDocks({m_pViewAsBar}, {kViewAsBar.m_defaultSize.width()}, Qt::Horizontal);
    LoadBarSizes();
    const QByteArray state = QByteArray::fromBase64(
        GetProfileString(QStringLiteral("CBars"), QStringLiteral("State")).toLatin1());
    if (!state.isEmpty())
        restoreState(state);
    // A bar the last run left open shows only with definitions that load.
    if (!m_pViewAsBar->isHidden() && !m_pViewAsDlg->PrepareShow())
        m_pViewAsBar->hide();
    m_pViewAsDlg->m_fnOpenAt = [this](const QString& path, int nPos) { OpenStructsAt(path, nPos); };
    m_pViewAsDlg->m_fnViewGone = [this] { m_pViewAsBar->hide(); };
    // Empty at start: it shows when something is written into it (OutputWritten).
    m_pOutputBar->hide();
}

// When PrepareShow returns false the bar stays hidden.
void CMainFrame::ToggleViewAsBar() {
    if (m_pViewAsBar->isVisible())
        m_pViewAsBar->hide();
    else if (m_pViewAsDlg->PrepareShow())
        m_pViewAsBar->show();
}

// The structs file as a text document, the caret on the offset and the view focused.
void CMainFrame::OpenStructsAt(const QString& path, int nPos) {
    CZandrelApp* pApp = CZandrelApp::Instance();
    if (!pApp)
        return;
    // A file that is already open is reused, so its document is not opened a second time.
    CDocument* pDoc = pApp->FindOpenDocument(path);
    if (!pDoc)
        pDoc = pApp->OpenAsText(path);
    // Also null when the document's first view is not a text view; then neither the active window
    // nor the caret changes.
    auto* pView = pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
    if (!pView)
        return;
    if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(pView))
        ActivateFrame(pFrame);
    // An offset outside the document goes to the nearest end: with 120 characters, 500 becomes 120
    // and -1 becomes 0.
    const int nCaret = std::clamp(nPos, 0, pView->GetDocument()->Core().Length());
    pView->SetSelection(nCaret, nCaret);
    pView->setFocus();
}

// Showing a visible bar changes nothing, so this may be called for every write.
void CMainFrame::OutputWritten() {
    m_pOutputBar->show();
}

void CMainFrame::LoadBarSizes() {
    for (const CBarInfo* pInfo : {&kOutputBar, &kViewAsBar}) {
        QDockWidget* pBar = pInfo == &kOutputBar ? m_pOutputBar : m_pViewAsBar;
        CBarSizes sizes;
        // The defaults go in first, so a size that the profile function leaves alone keeps its
        // default.
        sizes.m_nHorzCX = sizes.m_nVertCX = sizes.m_nFloatCX = pInfo->m_defaultSize.width();
        sizes.m_nHorzCY = sizes.m_nVertCY = sizes.m_nFloatCY = pInfo->m_defaultSize.height();
        ::LoadBarSizes(AppProfile(), pInfo->m_pszName, pInfo->m_nCtrlId, kMinBarSize, kMinBarSize,
                       sizes);
        // Along the top or bottom edge the height is the free dimension, at the sides the width;
        // the other one follows from the window.
        const Qt::DockWidgetArea area = dockWidgetArea(pBar);
        if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
            resizeDocks({pBar}, {sizes.m_nHorzCY}, Qt::Vertical);
        else
            resizeDocks({pBar}, {sizes.m_nVertCX}, Qt::Horizontal);
        // Despite its name this property holds the floating size. SaveBarSizes reads all three
        // back, so the names must agree there.
        pBar->setProperty("barSizes", QSize(sizes.m_nFloatCX, sizes.m_nFloatCY));
        pBar->setProperty("horzSize", QSize(sizes.m_nHorzCX, sizes.m_nHorzCY));
        pBar->setProperty("vertSize", QSize(sizes.m_nVertCX, sizes.m_nVertCY));
    }
}

// Each bar keeps the size it has where it stands; the other sizes stay as loaded.
void CMainFrame::SaveBarSizes() {
    for (const CBarInfo* pInfo : {&kOutputBar, &kViewAsBar}) {
        QDockWidget* pBar = pInfo == &kOutputBar ? m_pOutputBar : m_pViewAsBar;
        // Relies on LoadBarSizes having set the properties: a missing one would read as -1 by -1.
        QSize horz = pBar->property("horzSize").toSize();
        QSize vert = pBar->property("vertSize").toSize();
        QSize flt = pBar->property("barSizes").toSize();
        // A hidden bar has no size worth keeping, so its three loaded sizes are written back
        // unchanged.
        if (pBar->isVisible()) {
            const Qt::DockWidgetArea area = dockWidgetArea(pBar);
            // Asked before the area, so a floating bar updates its floating size whatever area is
            // reported for it. A bar docked at the bottom at 900 by 140 replaces the horizontal
            // pair and leaves the other two.
            if (pBar->isFloating())
                flt = pBar->size();
            else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
                horz = pBar->size();
            else
                vert = pBar->size();
        }
        CBarSizes sizes{horz.width(),  horz.height(), vert.width(),
                        vert.height(), flt.width(),   flt.height()};
        ::SaveBarSizes(AppProfile(), pInfo->m_pszName, pInfo->m_nCtrlId, sizes);
    }
}

// ---- menu items whose text differs between the menus of the window kinds

void CMainFrame::UseOwnText(QMenu* pMenu, int nID, const QString& text) {
    // An id without an action, or one whose action is not in this menu, leaves the menu unchanged.
    QAction* pShared = CmdUI().FindAction(nID);
    if (!pShared || !pMenu->actions().contains(pShared))
        return;
    auto* pOwn = new QAction(text, pMenu);
    pOwn->setData(nID);
    connect(pOwn, &QAction::triggered, this, [this, nID] { CmdUI().Execute(nID); });
    // The own action goes in before the shared one, which is then taken out, so the item keeps its
    // place. removeAction does not delete the shared action, which other menus still use.
    pMenu->insertAction(pShared, pOwn);
    pMenu->removeAction(pShared);
    connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::SyncOwnTexts);
    m_ownTexts.append({nID, pOwn});
}

// Refreshes each shared action before its enabled state is copied. The lookup finds an action
// because UseOwnText records only ids for which it found one.
void CMainFrame::SyncOwnTexts() {
    for (const auto& [nID, pOwn] : m_ownTexts) {
        CmdUI().UpdateAction(nID);
        const QAction* pShared = CmdUI().FindAction(nID);
        pOwn->setEnabled(pShared->isEnabled());
    }
}

// ---- full screen

void CMainFrame::FullScreenOn() {
    // Full screen needs an active child window, since that is what gets maximized.
    CMdiChildFrame* pActive = GetActiveFrame();
    if (m_bFullScreen || !pActive)
        return;
    // Read before the bars are hidden; afterwards isVisible would be false for all three.
    m_bToolBarWasVisible = m_pToolBar->isVisible();
    m_bStatusBarWasVisible = m_pStatusBar->isVisible();
    m_bOutputBarWasVisible = m_pOutputBar->isVisible();
    m_pToolBar->hide();
    m_pStatusBar->hide();
    m_pOutputBar->hide();

    m_pFullScreenBar = new QToolBar(QStringLiteral("Full Screen"), this);
    m_pFullScreenBar->setObjectName(QStringLiteral("FullScreenBar165"));
    // Above the full-screen window, which is made again below and would cover it.
    m_pFullScreenBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_pFullScreenBar->setIconSize(QSize(16, 15));
    QAction* pOff = m_pFullScreenBar->addAction(
        style()->standardIcon(QStyle::SP_TitleBarNormalButton), QStringLiteral("Full Screen"));
    pOff->setData(ID_FULLSCREEN_OFF);
    connect(pOff, &QAction::triggered, this, [this] { CmdUI().Execute(ID_FULLSCREEN_OFF); });
    m_pFullScreenBar->move(300, 200);

    // Taken before the flag and geometry change, so FullScreenOff can put the window back.
    m_rcBeforeFullScreen = geometry();
    // Changing a window flag hides the window, hence the show() below.
    setWindowFlag(Qt::FramelessWindowHint, true);
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    // Reaches four pixels past each edge: a 1920 by 1080 screen at 0, 0 gives a window at -4, -4
    // of 1928 by 1088.
    setGeometry(screen.x() - 4, screen.y() - 4, screen.width() + 8, screen.height() + 8);
    show();
    m_pFullScreenBar->show();
    m_pFullScreenBar->raise();

    // 1 stands for maximized child windows, as the test in FullScreenOff shows. The old value is
    // kept before 1 replaces it.
    m_nFrameShowCmdBefore = FrameShowCmd();
    pActive->showMaximized();
    SetFrameShowCmd(1);
    m_bFullScreen = true;
}

void CMainFrame::FullScreenOff() {
    if (!m_bFullScreen)
        return;
    // The bar is made anew each time, so the pointer is cleared and FullScreenBar() returns null
    // outside full screen.
    delete m_pFullScreenBar;
    m_pFullScreenBar = nullptr;
    // Hides the window as in FullScreenOn, so the bars and the geometry are restored before show()
    // brings it back.
    setWindowFlag(Qt::FramelessWindowHint, false);
    m_pToolBar->setVisible(m_bToolBarWasVisible);
    m_pStatusBar->setVisible(m_bStatusBarWasVisible);
    m_pOutputBar->setVisible(m_bOutputBarWasVisible);
    setGeometry(m_rcBeforeFullScreen);
    show();

    SetFrameShowCmd(m_nFrameShowCmdBefore);
    // The child active now gets the earlier state, which need not be the one that was active when
    // full screen began. With no child left this step is skipped.
    if (CMdiChildFrame* pActive = GetActiveFrame()) {
        if (m_nFrameShowCmdBefore == 1)
            pActive->showMaximized();
        else
            pActive->showNormal();
    }
    m_bFullScreen = false;
}
