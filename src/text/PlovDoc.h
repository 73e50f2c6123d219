#pragma once

#include "framework/FileDocument.h"
#include "text/PlovDocCore.h"

#include <QString>

#include <string_view>

class CView;
class QWidget;

// The text document: the edit core in a file document. Views hear of changes through OnUpdate with
// the hints below and through the signals.
class CPlovDoc : public CFileDocument, private CTextDocListener {
    Q_OBJECT
public:
    enum EHint : qintptr {
        HintRedrawLines = 0x7401, // pHint: const CLineRange*
        HintLayout = 0x7402,
        HintFonts = 0x7403,
        HintTextChanged = 0x7404, // pHint: const CChange*, the core's change notice
        HintEncoding = 0x7405,
    };
    struct CLineRange {
        int nFirst, nLast; // last -1: to the bottom
    };

    explicit CPlovDoc(QObject* pParent = nullptr);
    ~CPlovDoc() override;

    CPlovDocCore& Core() { return m_core; }
    const CPlovDocCore& Core() const { return m_core; }
    CTextStore& Store() { return m_core.m_store; }

    bool InsertText(int pos, const char* text, int n) { return m_core.InsertText(pos, text, n); }
    bool OverwriteChar(int pos, char ch) { return m_core.OverwriteChar(pos, ch); }
    bool DeleteText(int pos, int n) { return m_core.DeleteText(pos, n); }
    void RedrawLines(int first, int last) { m_core.RedrawLines(first, last); }
    void UpdateAllViewsLayout() { m_core.UpdateAllViewsLayout(); }
    void CountChange(bool up) { m_core.CountChange(up); }
    void BeginUndoGroup() { m_core.BeginUndoGroup(); }
    void EndUndoGroup() { m_core.EndUndoGroup(); }

    bool OnNewDocument() override;
    bool ReloadFromDisk() override;
    void KeepModified() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;
    // Keeps the absolute path, so that the document's registry key stays the same.
    void SetPathName(const QString& path) override;
    // The framework's save, then the colouring of the (new) extension.
    bool DoSave(const QString& path) override;

    // Reads the file (or its newer autosave copy) into the buffer; false when unreadable.
    bool Load(const QString& path);

    // Syntax chosen by the extension of path.
    // By the file's name, the "#!" line of its text, or its extension.
    static int SyntaxForPath(const QString& path, std::string_view firstLine = {});
    std::string_view FirstLine() const;

    CView* m_pMacroView = nullptr;

signals:
    void linesChanged(int first, int last);
    void layoutChanged();
    void fontsChanged();

private:
    void OnRedrawLines(int first, int last) override;
    void OnLayoutChanged() override;
    void OnChangeCount(int nChanges) override;
    void OnFontsChanged() override;
    void OnEncodingChanged() override;
    void OnTextChanged(const CChange& change) override;
    void SetCounter(int nChanges);
    // Reads source into the buffer, with the messages for the file shown as path.
    bool ReadContent(const QString& source, const QString& path);
    bool WriteAutoSaveCopy(const std::string& path) override;
    bool ReadRecoveredCopy(const QString& copy) override;
    void RegisterCommands();
    // True when the autosave copy's text differs from the file on disk.
    bool RecoveredTextDiffers(const QString& path);

    CPlovDocCore m_core;
    bool m_bRecovered = false;
};
