/*
 * Creates documents with their frames and views and keeps the list of those open. The ways of
 * opening share one path: the factory makes a document, AddDocument links it to the template, its
 * content is set up, and Finish either gives it a window or deletes it. A document is thus listed
 * before it has content, and no frame exists until loading has succeeded. Closing and destruction
 * take documents off the list again through RemoveDocument.
 */
#include "framework/DocTemplate.h"

#include "common/SafeFile.h"
#include "framework/App.h"
#include "framework/Document.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/View.h"

#include <QCoreApplication>
#include <QFile>

CDocTemplate::CDocTemplate(int nMenuId, const QString& strDocStrings, DocFactory fnDoc,
                           FrameFactory fnFrame, ViewFactory fnView)
    : m_nMenuId(nMenuId), m_docStrings(strDocStrings.split(QLatin1Char('\n'))),
      m_fnDoc(std::move(fnDoc)), m_fnFrame(std::move(fnFrame)), m_fnView(std::move(fnView)) {}

CDocTemplate::~CDocTemplate() {
    // Documents can outlive the template, and their destructor would otherwise call RemoveDocument
    // on a dead object.
    for (CDocument* pDoc : m_documents)
        pDoc->SetDocTemplate(nullptr);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    if (!m_documents.contains(pDoc))
        m_documents.append(pDoc);
    pDoc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    m_documents.removeOne(pDoc);
}

CMdiChildFrame* CDocTemplate::CreateNewFrame(CDocument* pDoc, CMdiMainFrame* pMainFrame) {
    // The frame factory is optional, but the view factory must be set.
    CMdiChildFrame* pFrame = m_fnFrame ? m_fnFrame() : new CMdiChildFrame();
    CView* pView = m_fnView(pFrame);
    pView->SetDocument(pDoc);
    pFrame->SetView(pView);
    if (pMainFrame)
        pMainFrame->AddChildFrame(pFrame);
    return pFrame;
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, CMdiMainFrame* pMainFrame) {
    CDocument* pDoc = m_fnDoc();
    AddDocument(pDoc);
    bool ok;
    if (path.isEmpty()) {
        pDoc->SetTitle(NextUntitledTitle());
        ok = pDoc->OnNewDocument();
    } else {
        // This has to come before the file is read, so that the document loads the completed
        // content.
        CompleteInterruptedSave(path);
        ok = pDoc->OnOpenDocument(path);
        if (ok) {
            // The path comes first because RememberDiskState stamps the file that the document's
            // path names.
            pDoc->SetPathName(path);
            pDoc->RememberDiskState();
        }
    }
    return Finish(pDoc, ok, pMainFrame);
}

CDocument* CDocTemplate::OpenNewDocument(const QString& strTitle,
                                         const std::function<bool(CDocument*)>& fnFill,
                                         CMdiMainFrame* pMainFrame) {
    CDocument* pDoc = m_fnDoc();
    AddDocument(pDoc);
    pDoc->SetTitle(strTitle);
    // fnFill runs only after OnNewDocument has succeeded, since the default OnNewDocument clears
    // the contents and the change count.
    const bool ok = pDoc->OnNewDocument() && fnFill(pDoc);
    return Finish(pDoc, ok, pMainFrame);
}

CDocument* CDocTemplate::OpenNewDocumentNamed(const QString& path, CMdiMainFrame* pMainFrame) {
    CDocument* pDoc = m_fnDoc();
    AddDocument(pDoc);
    // No disk state is remembered here, so the first save to this path does not ask about a change
    // by another program.
    pDoc->SetPathName(path);
    return Finish(pDoc, pDoc->OnNewDocument(), pMainFrame);
}

QString CDocTemplate::NextUntitledTitle() {
    // A template registered with the application checks the titles of all templates; otherwise it
    // checks just its own documents.
    QList<CDocTemplate*> templates{this};
    if (CApplication* pApp = CApplication::Instance();
        pApp && pApp->GetDocTemplates().contains(this))
        templates = pApp->GetDocTemplates();
    auto inUse = [&](const QString& title) {
        for (CDocTemplate* pTemplate : templates)
            for (CDocument* pDoc : pTemplate->GetDocuments())
                if (pDoc->GetBaseTitle() == title)
                    return true;
        return false;
    };
    QString title;
    // The counter belongs to this template and only goes up. With a docName of "Text" and "Text1"
    // already open, the first call skips to "Text2".
    do
        title = GetDocString(docName) + QString::number(++m_nUntitledCount);
    while (inUse(title));
    return title;
}

CDocument* CDocTemplate::Finish(CDocument* pDoc, bool ok, CMdiMainFrame* pMainFrame) {
    if (!ok) {
        // The document leaves the list before it is deleted, and the caller gets nullptr with no
        // frame made.
        RemoveDocument(pDoc);
        delete pDoc;
        return nullptr;
    }
    CMdiChildFrame* pFrame = CreateNewFrame(pDoc, pMainFrame);
    pFrame->InitialUpdateFrame();
    return pDoc;
}

bool CDocTemplate::SaveAllModified() {
    const QList<CDocument*> docs = m_documents;
    // The first refusal ends the loop, so documents already saved stay saved and the rest are not
    // asked.
    for (CDocument* pDoc : docs)
        if (!pDoc->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments() {
    // The loop needs a copy, because OnCloseDocument removes the document from m_documents.
    const QList<CDocument*> docs = m_documents;
    for (CDocument* pDoc : docs)
        pDoc->OnCloseDocument();
}

void CompleteInterruptedSave(const QString& path) {
    const std::string native = QFile::encodeName(path).toStdString();
    const QString caption = QCoreApplication::applicationName();
    // Other results, such as there being nothing to finish, pass without a message.
    switch (FinishInterruptedSave(native)) {
    case EInterruptedSave::Completed:
        ZMessageBox(QStringLiteral("An interrupted save of \"%1\" was completed.").arg(path),
                    caption, ZMB_OK | ZMB_ICONINFORMATION);
        break;
    case EInterruptedSave::Failed:
        ZMessageBox(QStringLiteral("An interrupted save of \"%1\" could not be completed. The "
                                   "new content is kept in \"%2\".")
                        .arg(path, QFile::decodeName(InterruptedSaveJournal(native).c_str())),
                    caption, ZMB_OK | ZMB_ICONWARNING);
        break;
    default:
        break;
    }
}
