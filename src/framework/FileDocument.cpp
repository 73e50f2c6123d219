/*
 * Keeps an autosave copy of the document in the temp folder and names it in a profile entry, so
 * that a later run can find the text. StartAutoSave creates the copy empty, WriteAutoSave fills or
 * empties it, and StopAutoSave removes the file and its name in the entry. A path in
 * m_strAutoSavePath means that the document has a copy. The entry's key is made from the path or
 * title at each call, so a change of either must be ordered around these steps.
 */
#include "framework/FileDocument.h"

#include "common/AutoSaveCopy.h"
#include "common/SafeFile.h"
#include "framework/AppSettings.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "framework/WindowPlacement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool AutoSaveOn() {
    return AppSettings().Get().AutoSaveOn();
}

} // namespace

QString CFileDocument::CopyNamePrefix() {
    const QByteArray dir = QDir::cleanPath(FromProfile(AppProfile().GetDir())).toUtf8();
    // The path was cleaned first, so "/a/b/" and "/a/b" give the same tag: the first eight hex
    // digits of the hash.
    const QByteArray tag = QCryptographicHash::hash(dir, QCryptographicHash::Sha1).toHex().left(8);
    return QLatin1String(kAutoSavePrefix) + QString::fromLatin1(tag) + QLatin1Char('-');
}

CFileDocument::CFileDocument(QObject* pParent) : CDocument(pParent) {
    connect(&AppSettings(), &CAppSettings::changed, this,
            [this](ESetting id) { OnSettingChanged(int(id)); });
}

CFileDocument::~CFileDocument() {
    // Runs when the document is destroyed normally; after a crash the file and its entry remain
    // for the next run.
    StopAutoSave();
}

// The settings page starts and stops the copies with the period.
void CFileDocument::OnSettingChanged(int nSetting) {
    if (ESetting(nSetting) != ESetting::AutoSaveMins)
        return;
    // A change from 5 to 10 minutes does nothing here, since the copy already exists.
    if (!AutoSaveOn())
        StopAutoSave();
    else if (m_strAutoSavePath.isEmpty())
        StartAutoSave();
}

QString CFileDocument::AutoSaveKeyName() const {
    const QString path = m_strKeyPath.isEmpty() ? GetPathName() : m_strKeyPath;
    return FromProfile(::AutoSaveKeyName(ToProfile(path), ToProfile(GetBaseTitle())));
}

void CFileDocument::StartAutoSave() {
    if (!m_strAutoSavePath.isEmpty())
        return;
    m_bAutoSave = AutoSaveOn();
    if (!m_bAutoSave)
        return;
    // Created for the user alone (mode 0600): the copy holds the user's text. It stays empty
    // until the document is changed, so opening a file costs no copy of it.
    QTemporaryFile file(QDir::tempPath() + QLatin1Char('/') + CopyNamePrefix() +
                        QStringLiteral("XXXXXX"));
    // The file must outlive this local object, which would otherwise delete it on return.
    file.setAutoRemove(false);
    if (!file.open()) {
        m_bAutoSave = false;
        return;
    }
    m_strAutoSavePath = file.fileName();
    file.close();
    m_bCopyWritten = false;
    // The empty copy a crash left under this entry is replaced: nothing names it after this.
    const QString old =
        FromProfile(ReadAutoSaveEntry(AppProfile(), ToProfile(AutoSaveKeyName())).m_strTmpPath);
    // Only a file of size 0 is removed, since one with content may hold unsaved text. The entry
    // had to be read before the rewrite below, which makes it name the new copy.
    if (!old.isEmpty() && QFileInfo(old).isFile() && QFileInfo(old).size() == 0)
        QFile::remove(old);
    RewriteAutoSaveEntry();
}

void CFileDocument::WriteAutoSave() {
    if (m_strAutoSavePath.isEmpty())
        return;
    if (IsModified()) {
        m_bCopyWritten = WriteAutoSaveCopy(Native(m_strAutoSavePath));
    } else if (m_bCopyWritten) {
        // The callback writes nothing, which empties the copy. Clearing the flag spares later
        // ticks the same work.
        WriteFileInPlace(
            Native(m_strAutoSavePath), [](std::FILE*) { return true; }, true);
        m_bCopyWritten = false;
    }
}

void CFileDocument::StopAutoSave() {
    if (!m_bAutoSave || m_strAutoSavePath.isEmpty())
        return;
    m_bAutoSave = false;
    QFile::remove(m_strAutoSavePath);
    // With the path cleared, a second call, such as the one from the destructor, returns at the
    // top.
    m_strAutoSavePath.clear();
    m_bCopyWritten = false;
    DeleteAutoSaveTmpPath(AppProfile(), ToProfile(AutoSaveKeyName()));
}

void CFileDocument::RewriteAutoSaveEntry() {
    if (!m_strAutoSavePath.isEmpty())
        WriteAutoSaveTmpPath(AppProfile(), ToProfile(AutoSaveKeyName()),
                             ToProfile(m_strAutoSavePath));
}

void CFileDocument::RememberWindow(const QWidget* pFrame, int nCursorPos, int nLinePos) {
    const std::string wndPos = FormatPlacement(GetWindowPlacement(pFrame));
    RememberWindowEntry(AppProfile(), ToProfile(AutoSaveKeyName()), wndPos, nCursorPos, nLinePos);
}

QString CFileDocument::RecoverableCopy(const QString& path) const {
    if (!AutoSaveOn())
        return QString();
    const std::string copy =
        ReadAutoSaveEntry(AppProfile(), ToProfile(AutoSaveKeyName())).m_strTmpPath;
    return IsRecoverableCopy(copy, Native(path)) ? FromProfile(copy) : QString();
}

void CFileDocument::AdoptCopy(const QString& copy) {
    // Overwrites the path without removing the file it named, so a copy of the document's own must
    // be stopped first.
    m_strAutoSavePath = copy;
    m_bAutoSave = true;
    // The recovered file has content, so the next WriteAutoSave on an unmodified document empties
    // it.
    m_bCopyWritten = true;
}

bool CFileDocument::RecoverUntitled(const QString& strTitle, const QString& copy) {
    // Reading comes first, so that a failure leaves the title, the own copy and its entry in
    // place.
    if (!ReadRecoveredCopy(copy))
        return false;
    StopAutoSave(); // the new document's own empty copy
    // Follows StopAutoSave, which deletes the entry under the old title, and precedes the rewrite,
    // which needs the new one.
    SetTitle(strTitle);
    AdoptCopy(copy);
    RewriteAutoSaveEntry();
    return true;
}
