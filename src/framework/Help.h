// Help: HTML files opened with the desktop's handler. A keyword lookup opens the file at the
// anchor of that keyword. Tests install an opener that records the URLs instead.
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

// ProgramDir()/Zandrel.html, the program's own manual.
QString HelpFilePath();

// The URL that opens file at keyword: the anchor whose name equals the keyword (ignoring
// case), else the first anchor that begins with it; the file's top when none does or the file
// is not HTML. Empty when the file does not exist.
QUrl HelpUrl(const QString& file, const QString& keyword = QString());

// Opens the file at keyword; false when the file does not exist or could not be opened.
bool ShowHelpFile(const QString& file, const QString& keyword = QString());
// A help value of a syntax at keyword: a web address in which %s stands for the keyword (the
// keyword percent-encoded), or a local HTML or text file opened at the keyword's anchor. False
// when the value is empty, a file that does not exist, or the opener failed.
bool ShowHelpLookup(const QString& value, const QString& keyword);
// The program's manual at keyword (its contents without one).
bool ShowHelp(const QString& keyword = QString());
// The manual's keyword index.
bool ShowHelpIndex();
// The context topic of a control (0x80000000 + dialog * 65536 + control id): the anchor
// "ctx" followed by the number in eight upper-case hex digits.
bool ShowHelpContext(std::uint32_t nContextId);

using ZHelpOpener = std::function<bool(const QUrl& url)>;
ZHelpOpener SetHelpOpener(ZHelpOpener fn); // returns the previous
// The desktop's handler (headless: none). When it fails, the help window of our own shows
// this and every later lookup.
ZHelpOpener SetDesktopHelpOpener(ZHelpOpener fn); // returns the previous
// Our help window, created on first use; null before.
class QTextBrowser;
QTextBrowser* HelpWindow();
