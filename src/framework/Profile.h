// The application's profile: the store of the current user bound to
// $ZANDREL_CONFIG_HOME, else $XDG_CONFIG_HOME/Vantocell/Zandrel (~/.config/...), and the
// profile operations the windows use. Strings are stored as UTF-8.
#pragma once

#include "framework/ProfileStore.h"
#include "framework/WindowPlacement.h"

#include <QString>
#include <QStringList>

class QWidget;

QString ProfileDir();
CProfileStore& AppProfile();
// Binds AppProfile to another folder (tests); an empty folder returns to ProfileDir().
void SetAppProfileDir(const QString& strDir);

std::string ToProfile(const QString& str);
QString FromProfile(const std::string& str);

int GetProfileInt(const QString& section, const QString& entry, int nDefault);
QString GetProfileString(const QString& section, const QString& entry,
                         const QString& strDefault = QString());
bool WriteProfileInt(const QString& section, const QString& entry, int nValue);
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
// Deletes a key (backslash levels below the application key) with all its subkeys.
bool DeleteProfileTree(const QString& key);
QStringList EnumProfileSubkeys(const QString& key);

// An open section key; a key that could not be opened reads as defaults and refuses writes.
class CSectionKey {
public:
    CSectionKey() = default;
    explicit CSectionKey(QString strPath) : m_strPath(std::move(strPath)), m_bOpen(true) {}
    bool IsOpen() const { return m_bOpen; }
    const QString& GetPath() const { return m_strPath; }

private:
    QString m_strPath;
    bool m_bOpen = false;
};

// Opens the section, creating it.
CSectionKey OpenSectionKey(const QString& section);

int ReadSettingInt(const CSectionKey& key, const QString& name, int nDefault);
QString ReadSettingString(const CSectionKey& key, const QString& name, const QString& strDefault);
// Both fail without effect when the key is not open or the name is empty.
bool WriteSettingInt(const CSectionKey& key, const QString& name, int nValue);
bool WriteSettingString(const CSectionKey& key, const QString& name, const QString& value);

// The placement record of a window; child windows report the normal rectangle kept in
// their "normalGeometry" property while they are maximized or minimized.
CWindowPlacement GetWindowPlacement(const QWidget* pWnd);
void ApplyWindowPlacement(QWidget* pWnd, const CWindowPlacement& wp);
bool SavePlacement(const QWidget* pWnd, const QString& section, const QString& name);
bool RestorePlacement(QWidget* pWnd, const QString& section, const QString& name);
