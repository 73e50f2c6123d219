/*
 * Holds the state shared by all documents: title, path, change count, views and a stamp of the
 * file on disk. The change count drives the modified mark and the question asked before closing. A
 * save goes from DoSave through OnSaveDocument and then updates path, count and stamp, in that
 * order. CheckDiskChange compares the stamp with the file, and a reload it performs makes DoSave
 * stop. Views point back to the document, so adding, removing and destroying keep both sides in
 * step.
 */
#include "framework/Document.h"

#include "common/SafeFile.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/View.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

std::function<QString()> CDocument::s_fnStartFolder;
std::function<void(const QString&)> CDocument::s_fnFolderUsed;

CDocument::CDocument(QObject* pParent) : QObject(pParent) {}

CDocument::~CDocument() {
    // Views may still be alive at this point and must not keep a pointer to the dead document.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
}

QString CDocument::GetTitle() const {
    return m_nChanges != 0 ? m_strTitle + QLatin1Char('*') : m_strTitle;
}

void CDocument::SetTitle(const QString& title) {
    // The shown titles are compared, with the "*" included, so setting the same title again emits
    // nothing.
    QString strBefore = GetTitle();
    m_strTitle = title;
    if (GetTitle() != strBefore)
        emit titleChanged(GetTitle());
}

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
}

bool CDocument::IsReadOnly() const {
    return !m_strPathName.isEmpty() &&
           !IsFileWritable(QFile::encodeName(m_strPathName).toStdString());
}

void CDocument::SetChanges(int nChanges) {
    // The signal follows the switch between modified and unmodified: 1 to 2 is silent, 1 to 0
    // emits. A negative count is modified too, as when AddChanges(-1) follows a save.
    bool bWasModified = IsModified();
    m_nChanges = nChanges;
    if (bWasModified != IsModified())
        emit titleChanged(GetTitle());
}

void CDocument::AddView(CView* pView) {
    if (m_views.contains(pView))
        return;
    m_views.append(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    if (m_views.removeOne(pView))
        pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, qintptr lHint, void* pHint) {
    // The copy keeps the loop valid if an OnUpdate adds or removes a view.
    const QList<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    SetChanges(0);
    return true;
}

bool CDocument::OnOpenDocument(const QString&) {
    DeleteContents();
    SetChanges(0);
    return true;
}

bool CDocument::OnSaveDocument(const QString&) {
    SetChanges(0);
    return true;
}

void CDocument::OnCloseDocument() {
    // A second call while the deletion is still pending does nothing.
    if (m_bClosing)
        return;
    m_bClosing = true;
    const QList<CView*> views = m_views;
    for (CView* pView : views) {
        if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(pView)) {
            pFrame->hide();
            // deleteLater keeps the frame alive until control is back in the event loop, so code
            // of the frame further up the call stack can finish.
            pFrame->deleteLater();
        }
    }
    // The template drops the document now, not at the later deletion. Clearing the pointer keeps
    // the destructor from removing it again.
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
    m_pTemplate = nullptr;
    DeleteContents();
    deleteLater();
}

bool CDocument::SaveModified() {
    if (!IsModified())
        return true;
    QString strName = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
    int nAnswer =
        ZMessageBox(QStringLiteral("Save changes to %1?").arg(strName),
                    QCoreApplication::applicationName(), ZMB_YESNOCANCEL | ZMB_ICONWARNING);
    if (nAnswer == ZID_CANCEL)
        return false;
    // A cancelled or failed save returns false, which keeps the document open.
    if (nAnswer == ZID_YES)
        return DoFileSave();
    return true;
}

bool CDocument::DoSave(const QString& path) {
    // Only a save over the document's own file is checked. After a reload the save stops, as the
    // content to be written has been replaced.
    if (!path.isEmpty() && path == m_strPathName && !CheckDiskChange(true))
        return false;
    QString strPath = path;
    if (strPath.isEmpty()) {
        // The document's own file, else its title in the folder last worked in.
        QString start = m_strPathName;
        if (start.isEmpty()) {
            const QString folder = s_fnStartFolder ? s_fnStartFolder() : QString();
            start = folder.isEmpty() ? m_strTitle : folder + QLatin1Char('/') + m_strTitle;
        }
        strPath = ZGetSaveFileName(nullptr, QStringLiteral("Save As"), start);
        if (strPath.isEmpty())
            return false;
        if (s_fnFolderUsed)
            s_fnFolderUsed(QFileInfo(strPath).absolutePath());
    }
    // Path, title and change count are touched only after success, so a failed save leaves the
    // document modified under its old name.
    if (!OnSaveDocument(strPath))
        return false;
    SetPathName(strPath);
    SetChanges(0);
    RememberDiskState();
    return true;
}

CDocument::CDiskStamp CDocument::DiskStamp(const QString& path) {
    const QFileInfo info(path);
    CDiskStamp stamp;
    stamp.m_bExists = info.exists();
    if (stamp.m_bExists) {
        stamp.m_nSize = info.size();
        stamp.m_nTimeMs = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

void CDocument::RememberDiskState() {
    m_bDiskStampSet = !m_strPathName.isEmpty();
    // Both stamps start out equal, so the next check stays silent until the file's existence, size
    // or time differs.
    m_diskStamp = m_askedStamp = DiskStamp(m_strPathName);
}

bool CDocument::CheckDiskChange(bool bBeforeSave) {
    if (!m_bDiskStampSet || m_strPathName.isEmpty())
        return true;
    const CDiskStamp now = DiskStamp(m_strPathName);
    // Say the file was read with time 1 and now has time 2. Answering No to a focus check stores
    // time 2 in m_askedStamp, so later focus checks are silent, but a save still compares with
    // time 1 and asks again.
    if (now == m_diskStamp || (!bBeforeSave && now == m_askedStamp))
        return true;
    m_askedStamp = now;
    if (!now.m_bExists) {
        // Saving writes the file anew; nothing to ask.
        if (bBeforeSave)
            return true;
        ZMessageBox(QStringLiteral("\"%1\" was deleted by another program.").arg(m_strPathName),
                    QCoreApplication::applicationName(), ZMB_OK | ZMB_ICONWARNING);
        // The content now exists only in memory, so it must count as unsaved.
        KeepModified();
        return true;
    }
    const QString text =
        QStringLiteral("\"%1\" was changed by another program. Reload it?").arg(m_strPathName);
    // Declining the reload returns true, so a save goes on and overwrites the other program's
    // change.
    if (ZMessageBox(text, QCoreApplication::applicationName(), ZMB_YESNO | ZMB_ICONQUESTION) !=
        ZID_YES)
        return true;
    // If the reload fails, the old stamp stays and the result is still false, so a save stops in
    // that case too.
    if (ReloadFromDisk()) {
        SetChanges(0);
        RememberDiskState();
    }
    return false;
}

bool CDocument::ReloadFromDisk() {
    if (!OnOpenDocument(m_strPathName))
        return false;
    UpdateAllViews(nullptr);
    return true;
}

void CDocument::KeepModified() {
    // A count that is already nonzero is left alone, so existing changes keep their number.
    if (!IsModified())
        SetChanges(1);
}
