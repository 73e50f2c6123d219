// A document type: how to make its document, frame and view, its menu, its strings, and
// the list of its open documents.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDocument;
class CView;
class CMdiChildFrame;
class CMdiMainFrame;
class QWidget;

class CDocTemplate {
public:
    enum EDocString {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMdiChildFrame*()>;
    using ViewFactory = std::function<CView*(QWidget* pParent)>;

    // strDocStrings: the seven strings separated by "\n".
    CDocTemplate(int nMenuId, const QString& strDocStrings, DocFactory fnDoc, FrameFactory fnFrame,
                 ViewFactory fnView);
    virtual ~CDocTemplate();

    int GetMenuId() const { return m_nMenuId; }
    QString GetDocString(EDocString index) const { return m_docStrings.value(index); }
    const QList<CDocument*>& GetDocuments() const { return m_documents; }
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);

    // An empty path makes a new untitled document ("Untitled" with a number); otherwise
    // the document opens the file. Returns nullptr when that fails.
    virtual CDocument* OpenDocumentFile(const QString& path, CMdiMainFrame* pMainFrame);
    // A new document that bears path as its name before the file exists.
    CDocument* OpenNewDocumentNamed(const QString& path, CMdiMainFrame* pMainFrame);
    // A new document under strTitle whose content fnFill gives it before its window opens (an
    // untitled document of the last run); nullptr when fnFill fails.
    CDocument* OpenNewDocument(const QString& strTitle,
                               const std::function<bool(CDocument*)>& fnFill,
                               CMdiMainFrame* pMainFrame);
    // A further frame and view on an open document.
    CMdiChildFrame* CreateNewFrame(CDocument* pDoc, CMdiMainFrame* pMainFrame);
    // Asks every document about unsaved changes; false when one refused.
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    // The next "Untitled" number whose title no open document has: the title names the
    // document's autosave entry.
    QString NextUntitledTitle();
    CDocument* Finish(CDocument* pDoc, bool ok, CMdiMainFrame* pMainFrame);

    int m_nMenuId;
    QStringList m_docStrings;
    DocFactory m_fnDoc;
    FrameFactory m_fnFrame;
    ViewFactory m_fnView;
    QList<CDocument*> m_documents;
    int m_nUntitledCount = 0;
};

// Finishes a save into the file at path that a crash interrupted (its journal lies beside it),
// and tells the user so.
void CompleteInterruptedSave(const QString& path);
