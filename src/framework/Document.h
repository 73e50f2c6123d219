// The document base: its title, path, change counter and views.
#pragma once

#include "framework/CmdUI.h"

#include <QList>
#include <QObject>
#include <QString>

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
    // Saves to path, asking for a name when path is empty; true when saved.
    virtual bool DoSave(const QString& path);
    bool DoFileSave() { return DoSave(m_strPathName); }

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
};
