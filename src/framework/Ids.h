// Every command id, menu id, control-bar id and dialog number of Zandrel.
// Menus, accelerators, tool buttons and context menus are all keyed by these.
#pragma once

// ---- Strings
constexpr int IDS_MAINFRAME = 128;   // "Zandrel V2.1"
constexpr int IDS_APP_TITLE = 57344; // "Zandrel"

// ---- Menus, toolbars, accelerators, icons, bitmaps
constexpr int IDR_MAINFRAME = 128;   // menu, toolbar, accelerator table and icon of the main window
constexpr int IDR_TEXTTYPE = 129;    // menu of text windows
constexpr int IDR_BINARYTYPE = 130;  // menu of binary windows
constexpr int IDR_FULLSCREEN = 165;  // floating full-screen toolbar
constexpr int IDM_ESCAPES = 174;     // Backslash / New Line / Tabulator
constexpr int IDM_PRINTCODES = 176;  // header and footer field codes
constexpr int IDM_REGEXP = 177;      // pattern pieces
constexpr int IDM_TAGGED = 179;      // replacement: last match, tagged expressions
constexpr int IDM_RECENTFILES = 181; // drop-down of the "Open" button
constexpr int IDM_NEWFILE = 185;     // drop-down of the "New" button
constexpr int IDM_TOOLARGS = 197;    // user tool arguments
constexpr int IDM_TOOLDIR = 198;     // user tool initial directory
constexpr int IDM_STRUCTTYPES = 199; // types of the structs language
constexpr int IDB_DIRLIST = 205;     // image list of the directory list
constexpr int IDM_DIRLIST = 206;     // context menu of the directory list

// ---- Dialogs
constexpr int IDD_PP_HELPS = 102;
constexpr int IDD_VIEWAS = 103;
constexpr int IDD_SYNTAX_EDITOR = 135;
constexpr int IDD_TEXT_PROPERTIES = 156;
constexpr int IDD_FILEOPEN_EXT = 162;
constexpr int IDD_HEX_PROPERTIES = 163;
constexpr int IDD_HEX_INSERT = 167;
constexpr int IDD_HEX_FIND = 168;
constexpr int IDD_FIND = 169;
constexpr int IDD_SYNTAX_ADDITEMS = 173;
constexpr int IDD_GOTO = 174;
constexpr int IDD_PAGE_SETUP = 175;
constexpr int IDD_REPLACE = 176;
constexpr int IDD_FINDINFILES = 177;
constexpr int IDD_PP_GENERAL = 178;
constexpr int IDD_PP_EDITOR = 179;
constexpr int IDD_SORT = 187;
constexpr int IDD_HEX_COMPARE = 191;
constexpr int IDD_WINDOW_LIST = 192;
constexpr int IDD_TEXT_COMPARE = 194;
constexpr int IDD_TOOLS_CUSTOMIZE = 196;
constexpr int IDD_HEX_REPLACE = 197;
constexpr int IDD_HEX_CRC = 200;
constexpr int IDD_TOOL_ARGS = 201;
constexpr int IDD_MACRO_RUN = 202;
constexpr int IDD_POPUP_LIST = 203;
constexpr int IDD_MACRO_NEW = 208;

// ---- Controls of the macro dialogs
constexpr int IDC_MACRO_DESCRIPTION = 1060; // dialog 202; the name field in dialog 208
constexpr int IDC_MACRO_NAME = 1061;        // dialog 202; the description field in dialog 208
constexpr int IDC_MACRO_RUN = 1102;
constexpr int IDC_MACRO_EDIT = 1103;
constexpr int IDC_MACRO_NEW = 1104;
constexpr int IDC_HELP = 9;

// ---- Controls and panes with fixed ids
constexpr int ID_FINDBOX = 105;       // find box on the toolbar; also the Ctrl+D command
constexpr int ID_INDICATOR_POS = 106; // position pane of the status bar
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_OVR = 59140;
constexpr int IDC_OUTPUTBAR = 59424;
constexpr int IDC_VIEWASBAR = 59425;
constexpr int IDC_DIRLIST = 35478;

// ---- User tools
constexpr int ID_TOOL_FIRST = 11000;
constexpr int ID_TOOL_LAST = 11009;

// ---- File
constexpr int ID_FILE_NEW = 57600; // "&New Source File\tCtrl+N"
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PAGE_SETUP = 57605;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FIRST = 57616;
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_FILE_SAVEALL = 32786;
constexpr int ID_FILE_NEWSYNTAX = 32801;
constexpr int ID_FILE_NEWBINARY = 32802;
constexpr int ID_FILE_NEWDIFF = 32803;
constexpr int ID_FILE_EXPORT = 32865;
constexpr int ID_APP_EXIT = 57665;

// ---- Edit
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_FIND = 57636;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_REPLACE = 57641;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_EDIT_FINDNEXT = 32778;
constexpr int ID_EDIT_COPYHTML = 32782;
constexpr int ID_EDIT_COPYRTF = 32783;
constexpr int ID_EDIT_SELECTALL = 32793;
constexpr int ID_EDIT_INSERT = 32809; // binary: "Insert..."
constexpr int ID_EDIT_INDENT = 32810;
constexpr int ID_EDIT_UNINDENT = 32811;
constexpr int ID_EDIT_GOTO = 32813;
constexpr int ID_EDIT_FINDINFILES = 32814;
constexpr int ID_EDIT_FINDPREV = 32816;
constexpr int ID_EDIT_FINDWORDPREV = 32817;
constexpr int ID_EDIT_FINDWORDNEXT = 32794;
constexpr int ID_EDIT_INCSEARCH = 32827;
constexpr int ID_EDIT_INSERTFILE = 32839;
constexpr int ID_EDIT_COMPARE = 32842;
constexpr int ID_EDIT_COMPARENEXT = 32843;
constexpr int ID_EDIT_COMPLETEWORD = 32845;
constexpr int ID_EDIT_CRC = 32850;
constexpr int ID_EDIT_STOPFIND = 32880; // "Stop": ends a running find in files
constexpr int ID_BOOKMARK_TOGGLE = 32799;
constexpr int ID_BOOKMARK_NEXT = 32800;
constexpr int ID_BOOKMARK_REMOVEALL = 32846;
constexpr int ID_FORMAT_TABIFY = 32823;
constexpr int ID_FORMAT_UNTABIFY = 32824;
constexpr int ID_FORMAT_UPPER = 32825;
constexpr int ID_FORMAT_LOWER = 32826;
constexpr int ID_FORMAT_TRIMLEFT = 32829;
constexpr int ID_FORMAT_TRIMRIGHT = 32831;
constexpr int ID_FORMAT_SORT = 32838;

// ---- View
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_VIEW_VIEWASBAR = 32775;
constexpr int ID_VIEW_BIGGERFONT = 32784;
constexpr int ID_VIEW_PROPERTIES = 32792;
constexpr int ID_VIEW_FULLSCREEN = 32807;
constexpr int ID_FULLSCREEN_OFF = 32808;
constexpr int ID_VIEW_OUTPUTBAR = 32818;
constexpr int ID_VIEW_DIRECTORY = 32834;
constexpr int ID_VIEW_FINDHITS = 32835;
constexpr int ID_VIEW_WHITESPACE = 32836;
constexpr int ID_VIEW_SETTINGS = 32837;
// Ours: the highlight of the caret's line.
constexpr int ID_VIEW_CURRENTLINE = 32950;
// Ours: the line-number margin.
constexpr int ID_VIEW_LINENUMBERS = 32951;

// ---- Tools
constexpr int ID_TOOLS_CUSTOMIZE = 32847;
constexpr int ID_TOOLS_STOP = 32849;
constexpr int ID_TOOLS_MACRO = 32851;
constexpr int ID_TOOLS_STOPMACRO = 32890; // "Stop macro": raises the running macro's interrupt

// ---- Window
constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_WINDOW_LIST = 32844;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// ---- Help
constexpr int ID_HELP_INDEX = 57666;
constexpr int ID_HELP_CONTENTS = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP = 57670; // F1: help on the word at the caret in text windows
constexpr int ID_WHATS_THIS = 32797;
constexpr int ID_HELP_HOMEPAGE = 32866;
constexpr int ID_APP_UNINSTALL = 32864;

// ---- Syntax editor tree
constexpr int ID_SYN_ADDBLOCK = 32788;
constexpr int ID_SYN_ADDKEYWORDS = 32789;
constexpr int ID_SYN_DELBLOCK = 32790;
constexpr int ID_SYN_DELKEYWORDS = 32791;

// ---- Directory list (menu 206)
constexpr int ID_DIRLIST_REFRESH = 32852;
constexpr int ID_DIRLIST_OPEN = 32853;
constexpr int ID_DIRLIST_DESCENDING = 32854;
constexpr int ID_DIRLIST_DETAILS = 32858;
constexpr int ID_DIRLIST_BYNAME = 32859;
constexpr int ID_DIRLIST_BYEXT = 32860;
constexpr int ID_DIRLIST_BYTIME = 32861;
constexpr int ID_DIRLIST_BYSIZE = 32863;

// ---- View As bar (dialog 103)
constexpr int IDC_VIEWAS_ALIGNLABEL = 1037;
constexpr int IDC_VIEWAS_TYPELABEL = 1038;
constexpr int IDC_VIEWAS_ALIGN = 1052;
constexpr int IDC_VIEWAS_TYPE = 1053;
constexpr int IDC_VIEWAS_DESCRIPTION = 1055;
constexpr int IDC_VIEWAS_LIST = 1057;
constexpr int ID_VIEWAS_EDITDEFS = 32900; // context menu: the user's copy of the structs file
