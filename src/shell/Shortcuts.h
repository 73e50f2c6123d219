// The editor's entries in the desktop's application menu and on the desktop.
#pragma once

#include <QString>
#include <QStringList>

enum class EShortcut { StartMenu, Desktop };

struct CShortcutResult {
    QString m_strPath;   // the entry written
    QString m_strError;  // empty when it was written
    QStringList m_tools; // the helper programs run, as "program arg..."
};

// $XDG_DATA_HOME/applications, else ~/.local/share/applications.
QString StartMenuFolder();
// The folder "xdg-user-dir DESKTOP" names, else ~/Desktop.
QString DesktopFolder();

// Writes zandrel.desktop for the program of ProgramDir(). The menu's folder is made when it is
// missing and its cache refreshed; the desktop's copy is made executable and marked trusted.
CShortcutResult CreateShortcut(EShortcut where);
