// Menus 128, 129 and 130 and the accelerator table 128.
#include "shell/MainFrame.h"

#include "framework/Ids.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace {

using Items = QList<CMenuEntry>;

// Used for the New submenu of each File menu and for the drop-down of the New button, so a new
// entry here appears in both. An entry is a command id, a text and a list of sub-entries. What
// follows the tab in a text is the key to display; the keys that work are set in
// BuildAccelerators.
Items NewMenu() {
    return {{ID_FILE_NEW, "&New Source File\tCtrl+N", {}},
            {ID_FILE_NEWSYNTAX, "New Syntax File", {}},
            {ID_FILE_NEWBINARY, "New Binary File", {}},
            {ID_FILE_NEWDIFF, "New Difference File", {}}};
}

// The recent-file list stands in one place of each File menu; unused entries are hidden.
Items RecentFiles() {
    // The ids run on from ID_FILE_MRU_FIRST, and their number must match the loop of four in
    // UpdateRecentFileItems. The texts are placeholders that it replaces or hides.
    return {{ID_FILE_MRU_FIRST, "Recent File", {}},
            {ID_FILE_MRU_FIRST + 1, " ", {}},
            {ID_FILE_MRU_FIRST + 2, " ", {}},
            {ID_FILE_MRU_FIRST + 3, " ", {}}};
}

// The same entries serve all three menu sets. The empty entry between the groups makes a
// separator.
Items HelpMenu() {
    return {{ID_HELP_CONTENTS, "&Contents", {}},
            {ID_HELP_INDEX, "Index...", {}},
            {},
            {ID_HELP_HOMEPAGE, "Home Page...", {}},
            {ID_APP_UNINSTALL, "Uninstall...", {}}};
}

// For the text and binary menu sets; the main frame's set has no Window menu. FillWindowList adds
// the open windows below these entries each time the menu opens.
Items WindowMenu() {
    return {{ID_WINDOW_NEW, "&New Window", {}},
            {ID_WINDOW_CASCADE, "&Cascade", {}},
            {ID_WINDOW_TILE_HORZ, "&Tile", {}},
            {ID_WINDOW_ARRANGE, "&Arrange Icons", {}},
            {},
            {ID_WINDOW_LIST, "Windows...", {}}};
}

// Puts the commands of one window kind between the common head and tail of a File menu. The three
// entries of the binary kind give twelve in all: New, Open, the three, a separator, four recent
// files, a separator and Exit. An entry with id 0 and sub-entries, as New here, opens a submenu.
Items FileMenu(const Items& middle) {
    Items items = {{0, "&New", NewMenu()}, {ID_FILE_OPEN, "&Open...\tCtrl+O", {}}};
    items += middle;
    items.append(CMenuEntry{});
    items += RecentFiles();
    items += Items{{}, {ID_APP_EXIT, "E&xit", {}}};
    return items;
}

// One key for one command. A command with several keys has several rows, which BuildAccelerators
// gathers by id.
struct CAccel {
    QKeySequence m_key;
    int m_nID;
};

// A key may stand in one row only: when two shortcuts of a window match the same key, Qt reports
// it as ambiguous and triggers neither action. Check both the loop and the fixed rows before
// adding one. Among the rows of one command the first gives its primary shortcut, so Ctrl+C stands
// before Ctrl+Insert.
QList<CAccel> AcceleratorTable() {
    QList<CAccel> table;
    // Ctrl+1 to Ctrl+9 run the first nine tools: i = 0 ties Ctrl+1 to ID_TOOL_FIRST, and i = 8
    // ties Ctrl+9 to ID_TOOL_FIRST + 8. This needs the tool ids to be consecutive, as the digit
    // keys are in Qt.
    for (int i = 0; i < 9; ++i)
        table.append({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), ID_TOOL_FIRST + i});
    // The keypad modifier keeps this key apart from the 5 of the main row: Ctrl+5 there runs the
    // tool ID_TOOL_FIRST + 4, while this one selects all.
    const QKeyCombination numpad5(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5);
    // Key_0 comes before Key_1 in Qt's key codes but runs the tenth tool, so it does not fit the
    // loop.
    table.append({QKeySequence(Qt::CTRL | Qt::Key_0), ID_TOOL_FIRST + 9});
    const QList<CAccel> fixed = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), ID_EDIT_SELECTALL},
        {QKeySequence(numpad5), ID_EDIT_SELECTALL},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ID_EDIT_COMPARE},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::Key_D), ID_FINDBOX},
        {QKeySequence(Qt::CTRL | Qt::Key_F), ID_EDIT_FIND},
        {QKeySequence(Qt::CTRL | Qt::Key_G), ID_EDIT_GOTO},
        {QKeySequence(Qt::CTRL | Qt::Key_H), ID_EDIT_REPLACE},
        {QKeySequence(Qt::CTRL | Qt::Key_I), ID_EDIT_INCSEARCH},
        {QKeySequence(Qt::CTRL | Qt::Key_M), ID_TOOLS_MACRO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_U), ID_EDIT_UNINDENT},
        {QKeySequence(Qt::Key_F1), ID_HELP},
        {QKeySequence(Qt::Key_F2), ID_BOOKMARK_NEXT},
        {QKeySequence(Qt::CTRL | Qt::Key_F2), ID_BOOKMARK_TOGGLE},
        {QKeySequence(Qt::Key_F3), ID_EDIT_FINDNEXT},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), ID_EDIT_FINDPREV},
        {QKeySequence(Qt::CTRL | Qt::Key_F3), ID_EDIT_FINDWORDNEXT},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), ID_EDIT_FINDWORDPREV},
        {QKeySequence(Qt::Key_F4), ID_EDIT_COMPARENEXT},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::ALT | Qt::Key_Return), ID_VIEW_PROPERTIES},
        {QKeySequence(Qt::ALT | Qt::Key_Enter), ID_VIEW_PROPERTIES},
        {QKeySequence(Qt::CTRL | Qt::Key_Space), ID_EDIT_COMPLETEWORD},
        // Keys that users of this desktop reach for, where the table above leaves them free.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), ID_FILE_SAVE_AS},
        {QKeySequence(Qt::CTRL | Qt::Key_W), ID_FILE_CLOSE},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ID_APP_EXIT},
    };
    // The tool keys and the fixed keys share no command id, so the order of the two parts makes no
    // difference.
    return table + fixed;
}

} // namespace

// Builds the three menu sets, gives some items of the binary set their own texts, hands the sets
// to the frame and fills in the recent files. The place of a menu in its list matters, because
// TopMenu and the UseOwnText calls below find menus by index.
void CMainFrame::BuildMenus() {
    CCmdUIUpdater& ui = CmdUI();
    // The set for the main frame alone. It has five menus, so Help stands at index 4 here and not
    // at 5 as in the other two sets.
    m_menus[IDR_MAINFRAME] = {
        ui.BuildMenu("&File",
                     Items{{0, "New", NewMenu()}, {ID_FILE_OPEN, "&Open...\tCtrl+O", {}}, {}} +
                         RecentFiles() + Items{{}, {ID_APP_EXIT, "E&xit", {}}},
                     this),
        ui.BuildMenu("&Edit",
                     {{ID_EDIT_FINDINFILES, "Find in Files", {}}, {ID_EDIT_STOPFIND, "Stop", {}}},
                     this),
        ui.BuildMenu("&View",
                     {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                      {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                      {ID_VIEW_OUTPUTBAR, "OutputBar", {}},
                      {},
                      {ID_VIEW_SETTINGS, "Settings...", {}}},
                     this),
        ui.BuildMenu(
            "Tools",
            {{ID_TOOLS_CUSTOMIZE, "Customize...", {}}, {ID_TOOLS_STOP, "Stop process", {}}}, this),
        ui.BuildMenu("&Help", HelpMenu(), this)};

    // The set for text windows: File 0, Edit 1, View 2, Tools 3, Window 4, Help 5. The binary set
    // keeps the same order.
    m_menus[IDR_TEXTTYPE] = {
        ui.BuildMenu("&File",
                     FileMenu({{ID_FILE_CLOSE, "&Close", {}},
                               {ID_FILE_SAVE, "&Save\tCtrl+S", {}},
                               {ID_FILE_SAVE_AS, "Save &As...", {}},
                               {ID_FILE_SAVEALL, "Save A&ll", {}},
                               {ID_FILE_EXPORT, "Export...", {}},
                               {},
                               {ID_FILE_PAGE_SETUP, "Page Setup...", {}},
                               {ID_FILE_PRINT, "&Print...\tCtrl+P", {}},
                               {ID_FILE_PRINT_PREVIEW, "Print Pre&view", {}},
                               {ID_FILE_PRINT_SETUP, "P&rint Setup...", {}}}),
                     this),
        ui.BuildMenu("&Edit",
                     {{ID_EDIT_UNDO, "&Undo\tCtrl+Z", {}},
                      {ID_EDIT_REDO, "&Redo\tCtrl+Y", {}},
                      {},
                      {ID_EDIT_CUT, "Cu&t\tCtrl+X", {}},
                      {ID_EDIT_COPY, "&Copy as text\tCtrl+C", {}},
                      {ID_EDIT_COPYRTF, "Copy as RTF", {}},
                      {ID_EDIT_COPYHTML, "Copy as HTML", {}},
                      {ID_EDIT_PASTE, "&Paste\tCtrl+V", {}},
                      {ID_EDIT_INSERTFILE, "Insert file as Text...", {}},
                      {},
                      {ID_EDIT_FIND, "&Find\tCtrl+F", {}},
                      {ID_EDIT_REPLACE, "R&eplace\tCtrl-H", {}},
                      {ID_EDIT_FINDINFILES, "Find in Files", {}},
                      {ID_EDIT_STOPFIND, "Stop", {}},
                      {ID_EDIT_INCSEARCH, "&Incremental Search\tCtrl+I", {}},
                      {ID_EDIT_GOTO, "&GoTo..\tCtrl+G", {}},
                      {0,
                       "Bookmarks",
                       {{ID_BOOKMARK_TOGGLE, "Insert/Delete\tCtrl + F2", {}},
                        {ID_BOOKMARK_NEXT, "Show Next\tF2", {}},
                        {ID_BOOKMARK_REMOVEALL, "Remove All", {}}}},
                      {ID_EDIT_COMPARE, "Compare...\tCtrl+Shift+C", {}},
                      {},
                      {ID_EDIT_SELECTALL, "&Select All\tCtrl+A", {}},
                      {0,
                       "Format selection",
                       {{ID_FORMAT_TABIFY, "Tabify", {}},
                        {ID_FORMAT_UNTABIFY, "Untabify", {}},
                        {ID_FORMAT_UPPER, "Make UPPER", {}},
                        {ID_FORMAT_LOWER, "Make lower", {}},
                        {ID_FORMAT_TRIMLEFT, "Trim Left", {}},
                        {ID_FORMAT_TRIMRIGHT, "Trim Right", {}},
                        {ID_FORMAT_SORT, "Sort", {}}}},
                      {ID_EDIT_COMPLETEWORD, "Complete &Word\tCtrl+Space", {}}},
                     this),
        ui.BuildMenu("&View",
                     {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                      {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                      {ID_VIEW_OUTPUTBAR, "OutputBar", {}},
                      {},
                      {ID_VIEW_PROPERTIES, "Properties\tAlt+Enter", {}},
                      {ID_VIEW_FULLSCREEN, "Full Screen", {}},
                      {ID_VIEW_WHITESPACE, "Whitespaces", {}},
                      {ID_VIEW_CURRENTLINE, "Current &Line", {}},
                      {ID_VIEW_LINENUMBERS, "Line &Numbers", {}},
                      {ID_VIEW_DIRECTORY, "&Directory", {}},
                      {},
                      {ID_VIEW_SETTINGS, "Settings...", {}}},
                     this),
        ui.BuildMenu("Tools",
                     {{ID_TOOLS_CUSTOMIZE, "Customize...", {}},
                      {ID_TOOLS_STOP, "Stop process", {}},
                      {},
                      {ID_TOOLS_MACRO, "Macro...\tCtrl+M", {}},
                      {ID_TOOLS_STOPMACRO, "Stop macro", {}}},
                     this),
        ui.BuildMenu("&Window", WindowMenu(), this),
        ui.BuildMenu("&Help", HelpMenu(), this)};

    // Many ids here also occur in the text set, where some carry another text. Menus share one
    // action for an id, so an item that must read differently needs a UseOwnText call below as
    // well as its entry here.
    m_menus[IDR_BINARYTYPE] = {ui.BuildMenu("&File",
                                            FileMenu({{ID_FILE_CLOSE, "&Close", {}},
                                                      {ID_FILE_SAVE, "&Save\tCtrl+S", {}},
                                                      {ID_FILE_SAVE_AS, "Save &As...", {}}}),
                                            this),
                               ui.BuildMenu("&Edit",
                                            {{ID_EDIT_UNDO, "&Undo\tCtrl+Z", {}},
                                             {ID_EDIT_REDO, "Redo\tCtrl+Y", {}},
                                             {},
                                             {ID_EDIT_CUT, "Cu&t\tCtrl+X", {}},
                                             {ID_EDIT_COPY, "&Copy\tCtrl+C", {}},
                                             {ID_EDIT_PASTE, "&Paste\tCtrl+V", {}},
                                             {ID_EDIT_INSERT, "Insert...", {}},
                                             {},
                                             {ID_EDIT_FIND, "&Find\tCtrl+F", {}},
                                             {ID_EDIT_REPLACE, "R&eplace\tCtrl-H", {}},
                                             {ID_EDIT_FINDINFILES, "Find in Files", {}},
                                             {ID_EDIT_STOPFIND, "Stop", {}},
                                             {ID_EDIT_COMPARE, "Compare...", {}},
                                             {ID_EDIT_GOTO, "&GoTo..\tCtrl+G", {}},
                                             {0,
                                              "Bookmarks",
                                              {{ID_BOOKMARK_TOGGLE, "Insert/Delete\tCtrl + F2", {}},
                                               {ID_BOOKMARK_NEXT, "Show Next\tF2", {}}}},
                                             {ID_EDIT_COMPARENEXT, "Compare Next\tF4", {}},
                                             {ID_EDIT_CRC, "Calculate CRCs", {}}},
                                            this),
                               ui.BuildMenu("&View",
                                            {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                                             {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                                             {ID_VIEW_OUTPUTBAR, "OutputBar", {}},
                                             {ID_VIEW_VIEWASBAR, "&View As Bar", {}},
                                             {},
                                             {ID_VIEW_FULLSCREEN, "Full Screen", {}},
                                             {ID_VIEW_PROPERTIES, "Properties\tAlt+Enter", {}},
                                             {ID_VIEW_DIRECTORY, "&Directory", {}},
                                             {},
                                             {ID_VIEW_SETTINGS, "Settings...", {}}},
                                            this),
                               ui.BuildMenu("Tools",
                                            {{ID_TOOLS_CUSTOMIZE, "Customize...", {}},
                                             {ID_TOOLS_STOP, "Stop process", {}}},
                                            this),
                               ui.BuildMenu("&Window", WindowMenu(), this),
                               ui.BuildMenu("&Help", HelpMenu(), this)};

    // Index 1 is the Edit menu. The calls come after both sets are built, because UseOwnText looks
    // for the shared action inside the finished menu. In the text set the same commands read
    // "&Copy as text", "&Redo" and "Compare..." with its key.
    UseOwnText(m_menus[IDR_BINARYTYPE][1], ID_EDIT_COPY, QStringLiteral("&Copy\tCtrl+C"));
    UseOwnText(m_menus[IDR_BINARYTYPE][1], ID_EDIT_REDO, QStringLiteral("Redo\tCtrl+Y"));
    UseOwnText(m_menus[IDR_BINARYTYPE][1], ID_EDIT_COMPARE, QStringLiteral("Compare..."));
    if (QAction* pComplete = ui.FindAction(ID_EDIT_COMPLETEWORD))
        pComplete->setStatusTip(QStringLiteral("Tries to complete the currently edited word"));
    // Window menus are recognized by their title, so the literal here must change together with
    // the one in the BuildMenu calls, or the list of open windows no longer appears.
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        SetMenus(it.key(), it.value());
        for (QMenu* pMenu : it.value())
            if (pMenu->title() == QLatin1String("&Window"))
                connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { FillWindowList(pMenu); });
    }
    // Runs last, when the recent-file entries exist, and replaces their placeholder texts before a
    // menu is opened.
    UpdateRecentFileItems();
}

// "1 name", "2 name" ... for the first nine windows after the menu's own items; the active one
// is checked. "Windows..." reaches the others.
void CMainFrame::FillWindowList(QMenu* pMenu) {
    // Takes out what the last opening added, known by the property. The menu's own items lack it,
    // which reads as false. actions() returns a copy of the list, so deleting while walking it is
    // fine, and a deleted action leaves the menu by itself.
    for (QAction* pAction : pMenu->actions())
        if (pAction->property("windowListItem").toBool())
            delete pAction;
    QList<CMdiChildFrame*> frames = ChildFrames();
    frames.removeIf([](CMdiChildFrame* pFrame) { return pFrame->isHidden(); });
    // Stands after the removal, so with no window left the old entries are gone and no lone
    // separator is added.
    if (frames.isEmpty())
        return;
    // The separator is marked too, or one more would pile up with every opening.
    pMenu->addSeparator()->setProperty("windowListItem", true);
    // Stops at nine to keep the mnemonics to a single digit: with twelve windows the entries run
    // from 1 to 9.
    for (int i = 0; i < std::min<int>(9, int(frames.size())); ++i) {
        CMdiChildFrame* pFrame = frames[i];
        // The digit becomes the mnemonic. An ampersand in a title is doubled so that it is shown
        // and not taken as another mnemonic: "R&D.txt" as the second window gives "&2 R&&D.txt"
        // and reads "2 R&D.txt". The title is filled in last, so a percent sign with a digit in it
        // is not replaced.
        QAction* pAction = pMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            pFrame->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        pAction->setProperty("windowListItem", true);
        pAction->setCheckable(true);
        pAction->setChecked(pFrame == GetActiveFrame());
        // The entries live until the menu is opened again, and the window may be destroyed before
        // that. The QPointer is then null and the entry does nothing.
        connect(pAction, &QAction::triggered, this,
                [this, pFrame = QPointer<CMdiChildFrame>(pFrame)] {
                    if (pFrame)
                        ActivateFrame(pFrame);
                });
    }
}

// Menus 185 and 181, the drop-downs of the "New" and "Open" buttons.
void CMainFrame::BuildDropDownMenus() {
    // Called from CreateToolBar, which attaches both menus to their buttons straight afterwards.
    // They are built from the same entries as the File menus, and UpdateRecentFileItems works on
    // actions by id, so the Open drop-down needs no update of its own.
    m_pNewMenu = CmdUI().BuildMenu(QStringLiteral("New"), NewMenu(), this);
    m_pRecentMenu = CmdUI().BuildMenu(QStringLiteral("Recent"), RecentFiles(), this);
}

void CMainFrame::BuildAccelerators() {
    // Keys are gathered by command first because setShortcuts replaces the whole list: set row by
    // row, an action would keep just its last key. ID_EDIT_COPY, for example, ends up with Ctrl+C
    // and Ctrl+Insert, in table order.
    QMap<int, QList<QKeySequence>> keys;
    for (const CAccel& accel : AcceleratorTable())
        keys[accel.m_nID].append(accel.m_key);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // Some of these commands stand in none of the menus built here, such as ID_FINDBOX and
        // ID_NEXT_PANE, and still need an action to carry the key.
        QAction* pAction = CmdUI().Action(it.key());
        pAction->setShortcuts(it.value());
        pAction->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works through the widgets its action belongs to. Adding it to the frame makes
        // the key independent of the menu set being shown.
        addAction(pAction);
    }
}

// An unknown menu id gives an empty list and an index out of range gives null, so callers have to
// test the result.
QMenu* CMainFrame::TopMenu(int nMenuId, int nIndex) const {
    return m_menus.value(nMenuId).value(nIndex);
}

void CMainFrame::UpdateRecentFileItems() {
    // Without a supplier the list counts as empty, so this can run before m_fnRecentTexts is set.
    const QStringList texts = m_fnRecentTexts ? m_fnRecentTexts() : QStringList();
    for (int i = 0; i < 4; ++i) {
        QAction* pAction = CmdUI().Action(ID_FILE_MRU_FIRST + i);
        // With no recent files the first item stays visible as a label, and the other three fall
        // through to the lines below and are hidden.
        if (i == 0 && texts.isEmpty()) {
            pAction->setText(QStringLiteral("Recent File"));
            pAction->setVisible(true);
            continue;
        }
        // Two texts show items 0 and 1 and hide 2 and 3; a fifth text is ignored. Visibility is
        // set both ways, so an item hidden earlier comes back when the list grows.
        pAction->setVisible(i < texts.size());
        if (i < texts.size())
            pAction->setText(texts[i]);
    }
}
