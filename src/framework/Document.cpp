#include "framework/Document.h"

#include "common/SafeFile.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/View.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

CDocument::CDocument(QObject* pParent) : QObject(pParent) {}

CDocument::~CDocument() {
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
}

QString CDocument::GetTitle() const {
    return m_nChanges != 0 ? m_strTitle + QLatin1Char('*') : m_strTitle;
}

void CDocument::SetTitle(const QString& title) {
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
    return !m_strPathName.isEmpty() && !IsFileWritable(QFile::encodeName(m_strPathName).toStdString());
}

void CDocument::SetChanges(int nChanges) {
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
    if (m_bClosing)
        return;
    m_bClosing = true;
    const QList<CView*> views = m_views;
    for (CView* pView : views) {
        if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(pView)) {
            pFrame->hide();
            pFrame->deleteLater();
        }
    }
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
    if (nAnswer == ZID_YES)
        return DoFileSave();
    return true;
}

bool CDocument::DoSave(const QString& path) {
    QString strPath = path;
    if (strPath.isEmpty()) {
        strPath = ZGetSaveFileName(nullptr, QStringLiteral("Save As"), m_strTitle);
        if (strPath.isEmpty())
            return false;
    }
    if (!OnSaveDocument(strPath))
        return false;
    SetPathName(strPath);
    SetChanges(0);
    return true;
}
