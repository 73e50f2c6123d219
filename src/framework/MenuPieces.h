// The menus of the ">" buttons beside edit fields and the text piece behind each item. Every
// dialog with such a button takes its menu and pieces from here.
#pragma once

#include <string_view>
#include <vector>

struct CMenuItemDef {
    int m_nID = 0;              // 0: a separator
    const char* m_pszText = ""; // "\t" separates the shown shortcut column
};

struct CMenuPiece {
    int m_nMenu = 0;
    int m_nItem = 0;
    std::string_view m_text;         // inserted text; empty for items that insert nothing
    int m_nCaret = -1;               // caret offset inside the text; -1: after it
    bool m_bRegExp = false;          // choosing it switches the dialog's "Regular expressions" on
    const char* m_pszHelp = nullptr; // opens the manual at this keyword instead
};

// The items of menu nMenu (IDM_ESCAPES ... IDM_STRUCTTYPES) in display order; empty for an
// unknown menu.
const std::vector<CMenuItemDef>& MenuItems(int nMenu);
// The piece of item nItem of menu nMenu; nullptr when that item inserts no piece.
const CMenuPiece* FindMenuPiece(int nMenu, int nItem);
