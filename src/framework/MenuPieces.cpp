/*
 * Holds the popup menus of the edit fields as two constant tables: what each menu shows and what
 * each item puts into the field. MenuItems serves the code that builds a menu, FindMenuPiece the
 * code that acts on the choice. The menu id and item id together link the two tables, so a new
 * item needs the same pair in both, unless its dialog handles it itself.
 */
#include "framework/MenuPieces.h"

#include "framework/Ids.h"

#include <map>

namespace {

using Items = std::vector<CMenuItemDef>;

// Built on the first call and kept until the program ends, so references into it stay valid. Items
// appear in the order listed, not by id: "Last match" has id 10 but stands first. Text after a tab
// goes into the menu's shortcut column and is only shown; the inserted text comes from Pieces.
const std::map<int, Items>& Menus() {
    static const std::map<int, Items> menus = {
        {IDM_ESCAPES, {{1, "Backslash\t\\"}, {2, "New Line\t\\n"}, {3, "Tabulator\t\\t"}}},
        {IDM_PRINTCODES,
         {{1, "File Name"},
          {2, "Path Name"},
          {3, "Page Number"},
          {4, "Current Time"},
          {5, "Current Date"},
          {0, ""},
          {6, "Left Align"},
          {7, "Center Align"},
          {8, "Right Align"}}},
        {IDM_REGEXP,
         {{1, "Beginning of Line\t^"},
          {2, "End of line\t$"},
          {3, "Any character\t."},
          {4, "Character in Range\t[abc]"},
          {5, "Character Not in Range\t[^abc]"},
          {6, "Decimal digit\t\\d"},
          {7, "Non-decimal\t\\D"},
          {8, "New Line\t\\n"},
          {9, "Whitespace\t\\s"},
          {10, "Tabualtor\t\\t"},
          {11, "Backslash\t\\\\"},
          {12, "Alphanumeric char\t\\w"},
          {13, "Non-Alpha-numeric\t\\W"},
          {14, "Repeat 0 or 1 time\t?"},
          {15, "Repeat 0 or more times\t*"},
          {16, "Repeat 1 or more times\t+"},
          {17, "Repeat\t{n,m}"},
          {18, "Repeat exactly\t{n}"},
          {19, "Or\t|"},
          {20, "More..."}}},
        {IDM_TAGGED,
         {{10, "Last match"},
          {1, "Tagged Expression 1"},
          {2, "Tagged Expression 2"},
          {3, "Tagged Expression 3"},
          {4, "Tagged Expression 4"},
          {5, "Tagged Expression 5"},
          {6, "Tagged Expression 6"},
          {7, "Tagged Expression 7"},
          {8, "Tagged Expression 8"},
          {9, "Tagged Expression 9"}}},
        {IDM_TOOLARGS, {{1, "File Path"}, {2, "File Directory"}, {3, "Current Directory"}}},
        {IDM_TOOLDIR, {{1, "File Directory"}, {2, "Current Dir"}, {3, "Other"}}},
        {IDM_STRUCTTYPES,
         {{1, "char"},
          {2, "unsigned 1byte"},
          {3, "unsigned 2byte"},
          {4, "unsigned 4byte"},
          {5, "unsigned 8byte"},
          {6, "signed 1byte"},
          {7, "signed 2byte"},
          {8, "signed 4byte"},
          {9, "signed 8byte"}}},
    };
    return menus;
}

// Menu 198 sets its field rather than inserting; its dialog handles the items itself.
const std::vector<CMenuPiece>& Pieces() {
    // Item ids repeat from menu to menu, so a row is found only by menu and item together. In the
    // rows with brackets the fourth value is the offset just inside them: 5 in "char()", 2 in
    // "[^]". The insert functions of the menu button do not use it and leave the caret after the
    // piece. The "RegExp" row has no text but a help topic, which ChooseMenuPiece opens instead of
    // returning the piece. The tool arguments begin with a space, which keeps them apart from text
    // already in the field.
    static const std::vector<CMenuPiece> pieces = {
        {IDM_ESCAPES, 1, "\\\\"},
        {IDM_ESCAPES, 2, "\\n"},
        {IDM_ESCAPES, 3, "\\t"},
        {IDM_REGEXP, 1, "^", 1, true},
        {IDM_REGEXP, 2, "$", 1, true},
        {IDM_REGEXP, 3, ".", 1, true},
        {IDM_REGEXP, 4, "[]", 1, true},
        {IDM_REGEXP, 5, "[^]", 2, true},
        {IDM_REGEXP, 6, "\\d", 2, true},
        {IDM_REGEXP, 7, "\\D", 2, true},
        {IDM_REGEXP, 8, "\\n", 2, false},
        {IDM_REGEXP, 9, "\\s", 2, true},
        {IDM_REGEXP, 10, "\\t", 2, false},
        {IDM_REGEXP, 11, "\\\\", 2, false},
        {IDM_REGEXP, 12, "\\w", 2, true},
        {IDM_REGEXP, 13, "\\W", 2, true},
        {IDM_REGEXP, 14, "?", 1, true},
        {IDM_REGEXP, 15, "*", 1, true},
        {IDM_REGEXP, 16, "+", 1, true},
        {IDM_REGEXP, 17, "{ , }", 1, true},
        {IDM_REGEXP, 18, "{ }", 1, true},
        {IDM_REGEXP, 19, "|", 1, true},
        {IDM_REGEXP, 20, "", -1, false, "RegExp"},
        {IDM_TAGGED, 10, "\\0"},
        {IDM_TAGGED, 1, "\\1"},
        {IDM_TAGGED, 2, "\\2"},
        {IDM_TAGGED, 3, "\\3"},
        {IDM_TAGGED, 4, "\\4"},
        {IDM_TAGGED, 5, "\\5"},
        {IDM_TAGGED, 6, "\\6"},
        {IDM_TAGGED, 7, "\\7"},
        {IDM_TAGGED, 8, "\\8"},
        {IDM_TAGGED, 9, "\\9"},
        {IDM_PRINTCODES, 1, "$F"},
        {IDM_PRINTCODES, 2, "$P"},
        {IDM_PRINTCODES, 3, "$N"},
        {IDM_PRINTCODES, 4, "$T"},
        {IDM_PRINTCODES, 5, "$D"},
        {IDM_PRINTCODES, 6, "$L"},
        {IDM_PRINTCODES, 7, "$C"},
        {IDM_PRINTCODES, 8, "$R"},
        {IDM_TOOLARGS, 1, " $FP"},
        {IDM_TOOLARGS, 2, " $FD"},
        {IDM_TOOLARGS, 3, " $CD"},
        {IDM_STRUCTTYPES, 1, "char()", 5},
        {IDM_STRUCTTYPES, 2, "u1()", 3},
        {IDM_STRUCTTYPES, 3, "u2()", 3},
        {IDM_STRUCTTYPES, 4, "u4()", 3},
        {IDM_STRUCTTYPES, 5, "u8()", 3},
        {IDM_STRUCTTYPES, 6, "s1()", 3},
        {IDM_STRUCTTYPES, 7, "s2()", 3},
        {IDM_STRUCTTYPES, 8, "s4()", 3},
        {IDM_STRUCTTYPES, 9, "s8()", 3},
    };
    return pieces;
}

} // namespace

// An unknown menu gives a list that is empty but static, since the caller receives a reference.
const std::vector<CMenuItemDef>& MenuItems(int nMenu) {
    static const Items none;
    auto it = Menus().find(nMenu);
    return it == Menus().end() ? none : it->second;
}

// Menu 176 with item 6 gives the piece "$L"; an item of menu 198 gives nullptr, as that menu has
// no rows. The pointer leads into the static table: it stays valid and must not be deleted.
const CMenuPiece* FindMenuPiece(int nMenu, int nItem) {
    for (const CMenuPiece& p : Pieces())
        if (p.m_nMenu == nMenu && p.m_nItem == nItem)
            return &p;
    return nullptr;
}
