// The document base: its title, path, change counter and views.
#pragma once

#include "framework/CmdUI.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CView;
class CDocTemplate;

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDocument(QObject* pParent = nullptr);
    ~CDocument() override;

    // The title as shown: the base title with "*" appended exactly while m_nChanges != 0.
    QString GetTitle() const;
    const QString& GetBaseTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and makes its file name the title.
    virtual void SetPathName(const QString& path);

    // A file on disk that we may not write.
    bool IsReadOnly() const;

    int GetChanges() const { return m_nChanges; }
    void SetChanges(int nChanges);
    void AddChanges(int nDelta) { SetChanges(m_nChanges + nDelta); }
    bool IsModified() const { return m_nChanges != 0; }

    const QList<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.value(0); }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, qintptr lHint = 0, void* pHint = nullptr);

    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    void SetDocTemplate(CDocTemplate* pTemplate) { m_pTemplate = pTemplate; }

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every view's frame and deletes the document.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    // Asks "Save changes to %1?" while modified; true when the document may close.
    virtual bool SaveModified();
    // Saves to path, asking for a name when path is empty; true when saved. Saving over the
    // document's own file first asks about a change by another program.
    virtual bool DoSave(const QString& path);

    // ---- the file changed behind our back
    // Notes the file's time and size as read or saved.
    void RememberDiskState();
    // Asks to reload a file whose time or size changed, or says that it was deleted (the
    // document then stays modified). Without bBeforeSave a change is asked about once.
    // False when the file was reloaded, so that a save must not go on.
    bool CheckDiskChange(bool bBeforeSave);
    // Reads the file again into the document; the default opens it anew.
    virtual bool ReloadFromDisk();
    // Makes the document count as modified (it no longer matches a file).
    virtual void KeepModified();
    bool DoFileSave() { return DoSave(m_strPathName); }

    // The folder a file dialog starts in for a document without a file (the application's
    // active document's or last folder), and the note of a folder a dialog chose.
    static std::function<QString()> s_fnStartFolder;
    static std::function<void(const QString&)> s_fnFolderUsed;

signals:
    void titleChanged(const QString& title);

protected:
    int m_nChanges = 0;

private:
    QString m_strTitle;
    QString m_strPathName;
    QList<CView*> m_views;
    CDocTemplate* m_pTemplate = nullptr;
    bool m_bClosing = false;
    struct CDiskStamp {
        bool m_bExists = false;
        qint64 m_nSize = 0;
        qint64 m_nTimeMs = 0;
        bool operator==(const CDiskStamp&) const = default;
    };
    static CDiskStamp DiskStamp(const QString& path);
    CDiskStamp m_diskStamp;  // as read or saved
    CDiskStamp m_askedStamp; // the last change a focus check asked about
    bool m_bDiskStampSet = false;
};
