// The base of the documents that have a file: the document's "AutoSave" key, its autosave
// copy and its window memory. A derived document says how its content goes into the copy.
#pragma once

#include "framework/Document.h"

#include <string>

class QWidget;

class CFileDocument : public CDocument {
    Q_OBJECT
public:
    static constexpr const char* kAutoSavePrefix = "$Zn";
    // How the names of this settings store's copies begin: the prefix and a tag of the store,
    // so that an editor of one store never takes another store's copy for a stray.
    static QString CopyNamePrefix();

    explicit CFileDocument(QObject* pParent = nullptr);
    ~CFileDocument() override;

    // The name of the document's "AutoSave" subkey: the path with a slash for each backslash,
    // or the title without a path.
    QString AutoSaveKeyName() const;
    // Creates the empty copy and names it in the key, while "AutoSaveMins" is above 0.
    void StartAutoSave();
    // The frame's timer: the copy takes the content while the document holds unsaved changes,
    // and is emptied again once it holds none, so that recovery passes it over.
    void WriteAutoSave();
    void StopAutoSave();
    // Names the copy in the key again (after the key was deleted by a close that was cancelled).
    void RewriteAutoSaveEntry();
    // Writes "WndPos", "CursorPos" and "LinePos"; an untitled document writes nothing.
    void RememberWindow(const QWidget* pFrame, int nCursorPos, int nLinePos);
    // An untitled document of the last run: its title and the text of its copy, unsaved; the copy
    // stays the document's. False when the copy cannot be read.
    bool RecoverUntitled(const QString& strTitle, const QString& copy);

    QString m_strAutoSavePath;
    bool m_bAutoSave = false;

protected:
    // Writes the whole content to the copy; false when that failed.
    virtual bool WriteAutoSaveCopy(const std::string& path) = 0;
    // Reads a copy of an untitled document as the content, modified; false when it is unreadable.
    virtual bool ReadRecoveredCopy(const QString& copy) = 0;
    // The newer autosave copy to read in place of path, or empty.
    QString RecoverableCopy(const QString& path) const;
    // The recovered copy goes on serving as this document's copy.
    void AdoptCopy(const QString& copy);

    QString m_strKeyPath; // while opening: the path the key name is made from

private:
    void OnSettingChanged(int nSetting);

    bool m_bCopyWritten = false; // the copy holds content
};
