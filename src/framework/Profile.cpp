/*
 * Connects the Qt side to the single profile store: section, entry and value strings go through
 * ToProfile to the store held by AppProfile() and come back through FromProfile. The store is made
 * on first use and replaced by SetAppProfileDir. The setting functions put a check for an open key
 * in front of the plain profile functions, and window placements travel the same way as formatted
 * strings.
 */
#include "framework/Profile.h"

#include "framework/AppSettings.h"

#include <QDir>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace {

std::unique_ptr<CProfileStore>& StoreSlot() {
    static std::unique_ptr<CProfileStore> store;
    return store;
}

// A relative path counts as unset, so the result does not depend on the working directory and the
// caller moves on to its next choice.
QString EnvDir(const char* pszName) {
    QString strValue = qEnvironmentVariable(pszName);
    return QDir::isAbsolutePath(strValue) ? strValue : QString();
}

} // namespace

// ZANDREL_CONFIG_HOME is the profile folder itself, while the XDG folder gets the subfolders
// appended. With neither set and the home /home/u the result is /home/u/.config/Vantocell/Zandrel.
QString ProfileDir() {
    QString strDir = EnvDir("ZANDREL_CONFIG_HOME");
    if (!strDir.isEmpty())
        return strDir;
    QString strConfig = EnvDir("XDG_CONFIG_HOME");
    if (strConfig.isEmpty())
        strConfig = QDir::homePath() + QStringLiteral("/.config");
    return strConfig + QStringLiteral("/Vantocell/Zandrel");
}

CProfileStore& AppProfile() {
    if (!StoreSlot())
        StoreSlot() = std::make_unique<CProfileStore>(ToProfile(ProfileDir()));
    return *StoreSlot();
}

// The new store is constructed before the old one is destroyed. References obtained from
// AppProfile() earlier dangle afterwards and must be fetched again.
void SetAppProfileDir(const QString& strDir) {
    StoreSlot() =
        std::make_unique<CProfileStore>(ToProfile(strDir.isEmpty() ? ProfileDir() : strDir));
    // Has to follow the assignment, so that a lookup through AppProfile() from here on reaches the
    // new folder.
    RebindAppSettings();
}

std::string ToProfile(const QString& str) {
    return str.toStdString();
}

QString FromProfile(const std::string& str) {
    return QString::fromStdString(str);
}

int GetProfileInt(const QString& section, const QString& entry, int nDefault) {
    return AppProfile().GetInt(ToProfile(section), ToProfile(entry), nDefault);
}

QString GetProfileString(const QString& section, const QString& entry, const QString& strDefault) {
    std::optional<std::string> value =
        AppProfile().QueryString(ToProfile(section), ToProfile(entry));
    // The default stands in only for an absent value; a stored empty string is returned as empty.
    return value ? FromProfile(*value) : strDefault;
}

bool WriteProfileInt(const QString& section, const QString& entry, int nValue) {
    return AppProfile().WriteInt(ToProfile(section), ToProfile(entry), nValue);
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value) {
    return AppProfile().WriteString(ToProfile(section), ToProfile(entry), ToProfile(value));
}

bool DeleteProfileTree(const QString& key) {
    return AppProfile().DeleteKey(ToProfile(key));
}

QStringList EnumProfileSubkeys(const QString& key) {
    QStringList names;
    for (const std::string& name : AppProfile().EnumKeys(ToProfile(key)))
        names.append(FromProfile(name));
    return names;
}

// The key keeps just its path, not a handle into the store. Later reads and writes look the path
// up again through AppProfile(), so after SetAppProfileDir the same key addresses the new store.
CSectionKey OpenSectionKey(const QString& section) {
    if (!AppProfile().CreateKey(ToProfile(section)))
        return CSectionKey();
    return CSectionKey(section);
}

int ReadSettingInt(const CSectionKey& key, const QString& name, int nDefault) {
    if (!key.IsOpen())
        return nDefault;
    return GetProfileInt(key.GetPath(), name, nDefault);
}

QString ReadSettingString(const CSectionKey& key, const QString& name, const QString& strDefault) {
    if (!key.IsOpen())
        return strDefault;
    return GetProfileString(key.GetPath(), name, strDefault);
}

// The tests run from left to right, so a closed key or empty name stops before the store is
// touched. False therefore means either a refusal or a failed write.
bool WriteSettingInt(const CSectionKey& key, const QString& name, int nValue) {
    return key.IsOpen() && !name.isEmpty() && WriteProfileInt(key.GetPath(), name, nValue);
}

bool WriteSettingString(const CSectionKey& key, const QString& name, const QString& value) {
    return key.IsOpen() && !name.isEmpty() && WriteProfileString(key.GetPath(), name, value);
}

CWindowPlacement GetWindowPlacement(const QWidget* pWnd) {
    CWindowPlacement wp;
    bool bMax = pWnd->isMaximized();
    bool bMin = pWnd->isMinimized();
    wp.m_nFlags = bMax ? ZWPF_RESTORETOMAXIMIZED : 0;
    // Minimized is tested first: a window that is both minimized and maximized is recorded as
    // minimized, and only the flag above still tells that it was maximized.
    wp.m_nShowCmd = bMin ? ZSW_SHOWMINIMIZED : bMax ? ZSW_SHOWMAXIMIZED : ZSW_SHOWNORMAL;
    QRect rect = pWnd->geometry();
    if (pWnd->isWindow()) {
        // geometry() of a maximized window is the enlarged rectangle; the one to return to is
        // wanted here. Without a valid normal rectangle the current one stays.
        if ((bMax || bMin) && pWnd->normalGeometry().isValid())
            rect = pWnd->normalGeometry();
    } else if (bMax || bMin) {
        QRect normal = pWnd->property("normalGeometry").toRect();
        if (normal.isValid())
            rect = normal;
    }
    wp.m_nLeft = rect.left();
    wp.m_nTop = rect.top();
    // Right and bottom are exclusive edges, unlike QRect::right(), which is one less. Left 10 and
    // width 100 give 110 here, and ApplyWindowPlacement gets 110 - 10 = 100 back.
    wp.m_nRight = rect.left() + rect.width();
    wp.m_nBottom = rect.top() + rect.height();
    return wp;
}

void ApplyWindowPlacement(QWidget* pWnd, const CWindowPlacement& wp) {
    QRect rect(wp.m_nLeft, wp.m_nTop, wp.m_nRight - wp.m_nLeft, wp.m_nBottom - wp.m_nTop);
    // The rectangle describes the normal state, so the window leaves the other states before it is
    // set and enters the recorded one only afterwards.
    if (pWnd->isMaximized() || pWnd->isMinimized())
        pWnd->showNormal();
    pWnd->setGeometry(rect);
    if (!pWnd->isWindow())
        pWnd->setProperty("normalGeometry", rect);
    switch (wp.m_nShowCmd) {
    case ZSW_HIDE:
        pWnd->hide();
        break;
    case ZSW_SHOWMAXIMIZED:
        pWnd->showMaximized();
        break;
    case ZSW_SHOWMINIMIZED:
    case ZSW_MINIMIZE:
    case ZSW_SHOWMINNOACTIVE:
        pWnd->showMinimized();
        break;
    // Show commands not listed above, unknown numbers included, show the window normally.
    default:
        pWnd->showNormal();
        break;
    }
}

bool SavePlacement(const QWidget* pWnd, const QString& section, const QString& name) {
    return WriteProfileString(section, name,
                              FromProfile(FormatPlacement(GetWindowPlacement(pWnd))));
}

bool RestorePlacement(QWidget* pWnd, const QString& section, const QString& name) {
    // A missing entry reaches the parser as an empty string. When parsing fails the window is left
    // untouched, and false lets the caller place it.
    std::optional<CWindowPlacement> wp = ParsePlacement(ToProfile(GetProfileString(section, name)));
    if (!wp)
        return false;
    ApplyWindowPlacement(pWnd, *wp);
    return true;
}
