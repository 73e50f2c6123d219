/*
 * Writes a desktop entry that starts the program, then runs a helper tool of the desktop on the
 * result. CreateShortcut picks the folder, gets the text from EntryText, checks or makes the
 * folder and saves with WriteEntry; a failure in any of these returns early with an error text.
 * The helper comes last and its failure is not reported. External programs go through RunTool,
 * which limits how long it waits for them.
 */
#include "shell/Shortcuts.h"

#include "framework/App.h"
#include "shell/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

// Milliseconds for each wait in RunTool. A hanging tool can hold the caller for one wait before
// the kill and another after it, about 10 seconds in all.
constexpr int kToolMs = 5000;

// The tool's standard output when it ran and succeeded; a missing tool is no error.
std::optional<QString> RunTool(const QString& name, const QStringList& args,
                               QStringList* pRun = nullptr) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return std::nullopt;
    // Noted before the start, so a tool that then fails or times out is listed, while one that is
    // not found is not.
    if (pRun)
        pRun->append((QStringList{name} + args).join(QLatin1Char(' ')));
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        // Lets the killed process end before its QProcess is destroyed.
        process.waitForFinished(kToolMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::optional<std::string> EntryText() {
    QFile shipped(QStringLiteral(":/desktop/zandrel.desktop"));
    if (!shipped.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString program = ProgramDir() + QStringLiteral("/zandrel");
    const QString svg = ProgramDir() + QStringLiteral("/zandrel.svg");
    // Either the full path of the drawing beside the program or a bare name for the icon theme to
    // resolve.
    const QString icon = QFileInfo::exists(svg) ? svg : QStringLiteral("zandrel");
    // An entry is UTF-8; a path in another encoding cannot be named in it.
    const QByteArray programBytes = QFile::encodeName(program);
    // Bytes that are not valid UTF-8 decode to a replacement character and so do not survive the
    // round trip: a lone E9 comes back as EF BF BD.
    if (QString::fromUtf8(programBytes).toUtf8() != programBytes)
        return std::nullopt;
    return UserDesktopEntry(shipped.readAll().toStdString(), programBytes.toStdString(),
                            icon.toStdString());
}

// QSaveFile replaces the target at commit, so a failed write leaves an earlier entry as it was.
// When setting the permissions fails, the result is false although the new file is in place.
bool WriteEntry(const QString& path, const std::string& text, bool bExecutable) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        return false;
    // This is mode 0644, or 0755 with the execute bits added below.
    QFile::Permissions perms =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (bExecutable)
        perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, perms);
}

} // namespace

QString StartMenuFolder() {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative value is not an absolute path and gives way to the default.
    const QString base =
        QDir::isAbsolutePath(data) ? data : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/applications"));
}

QString DesktopFolder() {
    const QString named =
        RunTool(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")}).value_or(QString());
    // Removes the newline that ends the tool's output. A missing or failed tool leaves an empty
    // name, which leads to ~/Desktop.
    const QString folder = named.trimmed();
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder)
                                        : QDir::homePath() + QStringLiteral("/Desktop");
}

CShortcutResult CreateShortcut(EShortcut where) {
    CShortcutResult result;
    const bool bDesktop = where == EShortcut::Desktop;
    const QString folder = bDesktop ? DesktopFolder() : StartMenuFolder();
    // Set before the checks, so the path is filled in even on failure; m_strError tells the two
    // cases apart.
    result.m_strPath = folder + QStringLiteral("/zandrel.desktop");
    const std::optional<std::string> text = EntryText();
    if (!text) {
        result.m_strError =
            QStringLiteral("The program's path %1 cannot be named in a desktop entry.")
                .arg(QDir::toNativeSeparators(ProgramDir()));
        return result;
    }
    // A missing desktop folder is an error and is not created, whereas mkpath makes the menu's
    // folder and also succeeds when it already exists.
    if (bDesktop && !QFileInfo(folder).isDir()) {
        result.m_strError = QStringLiteral("There is no desktop folder %1.").arg(folder);
        return result;
    }
    if (!bDesktop && !QDir().mkpath(folder)) {
        result.m_strError = QStringLiteral("The folder %1 could not be made.").arg(folder);
        return result;
    }
    if (!WriteEntry(result.m_strPath, *text, bDesktop)) {
        result.m_strError =
            QStringLiteral("The shortcut %1 could not be written.").arg(result.m_strPath);
        return result;
    }
    if (bDesktop)
        RunTool(QStringLiteral("gio"),
                {QStringLiteral("set"), result.m_strPath, QStringLiteral("metadata::trusted"),
                 QStringLiteral("true")},
                &result.m_tools);
    else
        RunTool(QStringLiteral("update-desktop-database"), {folder}, &result.m_tools);
    return result;
}
