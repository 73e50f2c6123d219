/*
 * Chooses between a user's copy of a data file and the shipped one, and creates the user's copy
 * when it is to be edited.
 */
#include "framework/DataFiles.h"

#include "framework/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString UserDataDir() {
    const QString own = qEnvironmentVariable("ZANDREL_DATA_HOME");
    // This folder is used as it stands, while the XDG base gets the program's subfolder appended.
    if (!own.isEmpty())
        return QDir::cleanPath(own);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Zandrel"));
}

QString DataFilePath(const QString& name) {
    const QString user = UserDataDir() + QLatin1Char('/') + name;
    if (QFileInfo(user).isFile())
        return user;
    // Returned without a check, so the file may not exist.
    return ProgramDir() + QLatin1Char('/') + name;
}

QString EditableDataFile(const QString& name) {
    const QString user = UserDataDir() + QLatin1Char('/') + name;
    if (QFileInfo(user).isFile())
        return user;
    // The folder must exist first, because QFile::copy does not create it.
    if (!QDir().mkpath(UserDataDir()))
        return QString();
    const QString shipped = ProgramDir() + QLatin1Char('/') + name;
    if (QFileInfo(shipped).isFile()) {
        if (!QFile::copy(shipped, user))
            return QString();
        // The shipped file may be read-only; the copy is the user's to change.
        QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner);
        return user;
    }
    QFile empty(user);
    // Opening for writing is what creates the empty file.
    return empty.open(QIODevice::WriteOnly) ? user : QString();
}
