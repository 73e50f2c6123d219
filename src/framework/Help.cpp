/*
 * Turns a keyword or a help value into a URL and opens it. The public Show functions hand the URL
 * to OpenHelpUrl, which uses an installed opener if there is one, else the desktop's handler, else
 * a text browser window of the program for local files. In a local HTML file the anchors are
 * searched for the keyword, and the match becomes the URL's fragment. A failure of the desktop's
 * handler is remembered until SetDesktopHelpOpener is called.
 */
#include "framework/Help.h"

#include "framework/App.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBrowser>

#include <utility>

namespace {
// An anchor beyond the first 16 MiB counts as absent.
constexpr qint64 MaxScannedBytes = 16 * 1024 * 1024;

// Empty by default. Once set, its result is final: neither the desktop nor the help window is
// tried after it.
ZHelpOpener& Opener() {
    static ZHelpOpener s_opener;
    return s_opener;
}

ZHelpOpener& DesktopOpener() {
    static ZHelpOpener s_opener = [](const QUrl& url) {
        // Headless there is nobody to read it; do not start a browser.
        return QGuiApplication::platformName() != QLatin1String("offscreen") &&
               QDesktopServices::openUrl(url);
    };
    return s_opener;
}

bool g_bDesktopFailed = false;
// Closing the window deletes it, which sets this pointer to null, so the next lookup builds a new
// one.
QPointer<QTextBrowser> g_pHelpWindow;

bool ShowInHelpWindow(const QUrl& url) {
    if (!g_pHelpWindow) {
        g_pHelpWindow = new QTextBrowser;
        g_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        g_pHelpWindow->setWindowTitle(QCoreApplication::applicationName() +
                                      QStringLiteral(" Help"));
        // Links that lead to web pages are passed to the desktop instead of being loaded in this
        // window.
        g_pHelpWindow->setOpenExternalLinks(true);
        g_pHelpWindow->resize(720, 640);
    }
    g_pHelpWindow->setSource(url);
    g_pHelpWindow->show();
    g_pHelpWindow->raise();
    g_pHelpWindow->activateWindow();
    return true;
}

QStringList AnchorsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.read(MaxScannedBytes));
    // Targets of "#name": any element's id, or the name of an <a> element (a <meta name>
    // is not one).
    static const QRegularExpression s_anchor(
        QStringLiteral(
            "\\sid\\s*=\\s*[\"']([^\"']+)[\"']|<a\\s[^>]*?\\bname\\s*=\\s*[\"']([^\"']+)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList anchors;
    // A match fills one of the two groups: the first for an id, the second for the name of an <a>.
    // The list keeps the order of the document, which decides between several prefix matches.
    for (const QRegularExpressionMatch& match : s_anchor.globalMatch(html))
        anchors << (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2));
    return anchors;
}

// The exact anchor first, else the first that begins with the keyword, as a keyword index
// finds the nearest entry.
QString AnchorFor(const QString& path, const QString& keyword) {
    const QStringList anchors = AnchorsOf(path);
    // Two passes are needed: with "printing" before "print" in the file, the keyword "Print" must
    // find "print", though "printing" also begins with it.
    for (const QString& anchor : anchors)
        if (anchor.compare(keyword, Qt::CaseInsensitive) == 0)
            return anchor;
    for (const QString& anchor : anchors)
        if (anchor.startsWith(keyword, Qt::CaseInsensitive))
            return anchor;
    return QString();
}

bool IsHtml(const QFileInfo& info) {
    const QString suffix = info.suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}
// A local page the desktop cannot open goes to our own window, and so does every later one.
bool OpenHelpUrl(const QUrl& url) {
    if (Opener())
        return Opener()(url);
    if (!g_bDesktopFailed && DesktopOpener()(url))
        return true;
    g_bDesktopFailed = true;
    // Only a local file can fall back to the window; a web address gives false here.
    return url.isLocalFile() && ShowInHelpWindow(url);
}

} // namespace

QString HelpFilePath() {
    return ProgramDir() + QStringLiteral("/Zandrel.html");
}

QUrl HelpUrl(const QString& file, const QString& keyword) {
    const QFileInfo info(file);
    // A folder is refused as well, and the empty URL makes ShowHelpFile return false.
    if (!info.isFile())
        return QUrl();
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // A text file has no anchors, so it opens at its top whatever the keyword.
    if (!keyword.isEmpty() && IsHtml(info)) {
        const QString anchor = AnchorFor(info.absoluteFilePath(), keyword);
        if (!anchor.isEmpty())
            url.setFragment(anchor);
    }
    return url;
}

bool ShowHelpFile(const QString& file, const QString& keyword) {
    const QUrl url = HelpUrl(file, keyword);
    if (url.isEmpty())
        return false;
    return OpenHelpUrl(url);
}

bool ShowHelpLookup(const QString& value, const QString& keyword) {
    if (value.isEmpty())
        return false;
    const QUrl web(value);
    const QString scheme = web.scheme().toLower();
    // Any other scheme means a file name. "C:/x.html" parses with the scheme "c" and so goes on to
    // ShowHelpFile.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QString address = value;
        // Works on the raw text because "%s" is not a valid percent escape and QUrl would alter
        // it. The keyword is encoded first, so "a&b" goes in as "a%26b" and cannot split a query.
        address.replace(QLatin1String("%s"), QString::fromLatin1(QUrl::toPercentEncoding(keyword)));
        // Strict mode refuses a malformed address, where the default mode would try to repair it.
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid())
            return false;
        return OpenHelpUrl(url);
    }
    return ShowHelpFile(value, keyword);
}

bool ShowHelp(const QString& keyword) {
    return ShowHelpFile(HelpFilePath(), keyword);
}

bool ShowHelpIndex() {
    // The index is found like any keyword, through an anchor in the manual.
    return ShowHelp(QStringLiteral("index"));
}

bool ShowHelpContext(std::uint32_t nContextId) {
    // Control 1000 of dialog 100 has the number 0x806403E8 and so the anchor "ctx806403E8". Only
    // the digits are made upper case.
    return ShowHelp(QStringLiteral("ctx") +
                    QStringLiteral("%1").arg(nContextId, 8, 16, QLatin1Char('0')).toUpper());
}

ZHelpOpener SetHelpOpener(ZHelpOpener fn) {
    return std::exchange(Opener(), std::move(fn));
}

ZHelpOpener SetDesktopHelpOpener(ZHelpOpener fn) {
    // A new handler starts afresh, so a failure of the previous one no longer counts.
    g_bDesktopFailed = false;
    return std::exchange(DesktopOpener(), std::move(fn));
}

QTextBrowser* HelpWindow() {
    return g_pHelpWindow;
}
