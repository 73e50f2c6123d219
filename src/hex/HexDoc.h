#pragma once

#include "framework/Document.h"
#include "hex/HexDocCore.h"

#include <QList>
#include <QString>

class CHexView;
class QWidget;

// The document of a file opened in binary mode: the core's bytes and undo
// ring behind the framework's document, with save, backup and autosave.
class CHexDoc : public CDocument, public CHexDocCore, private IHexDocListener {
    Q_OBJECT
public:
    static constexpr const char* kAutoSavePrefix = "$Zn";
    // Hints of UpdateAllViews.
    enum EHint : qintptr {
        HintRows = 0x4801,         // pHint: const CRowRange*, rows to repaint
        HintBytesChanged = 0x4802, // pHint: const CChange*, the core's change notice
    };
    struct CRowRange {
        int32_t nFirst, nLast; // last -1: to the bottom
    };

    explicit CHexDoc(QObject* pParent = nullptr);
    ~CHexDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;

    // Save command: offers the ".BAK" copy, then saves.
    bool OnFileSave();
    // Moves the horizontal offset shared by the views and scrolls the first two.
    void ScrollHorz(int nDelta);
    QList<CHexView*> HexViews() const;

    void StartAutoSave();
    void StopAutoSave();
    void WriteAutoSave();
    // "WndPos", "CursorPos" and "LinePos" of the frame and its first view.
    void RememberWindow(const QWidget* pFrame);
    QString AutoSaveKeyName() const;
    const QString& GetAutoSavePath() const { return m_strAutoSavePath; }
    bool HasAutoSave() const { return m_bAutoSave; }

    static int AutoSaveMins();
    static bool RestoreLastWnds();

private:
    void RedrawRows(int32_t first, int32_t last) override;
    void ResizeRefused() override;
    void ModifiedChanged(bool bModified) override;
    void BytesChanged(const CChange& change) override;
    bool LoadFrom(const QString& path, bool& bRecovered);

    QString m_strAutoSavePath;
    bool m_bAutoSave = false;
    QString m_strKeyPath; // the path the autosave key is made from while opening
};
