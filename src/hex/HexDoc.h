#pragma once

#include "framework/FileDocument.h"
#include "hex/HexDocCore.h"
#include "hex/HexFileIo.h"

#include <QList>
#include <QString>

class CHexView;
class QWidget;

// The document of a file opened in binary mode: the core's bytes and undo
// ring behind the framework's file document, with save and backup.
class CHexDoc : public CFileDocument, public CHexDocCore, private IHexDocListener {
    Q_OBJECT
public:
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

private:
    void RedrawRows(int32_t first, int32_t last) override;
    void ResizeRefused() override;
    void ModifiedChanged(bool bModified) override;
    void BytesChanged(const CChange& change) override;
    HexFileIo::ReadResult LoadFrom(const QString& path, bool& bRecovered);
    bool WriteAutoSaveCopy(const std::string& path) override;
    bool ReadRecoveredCopy(const QString& copy) override;
};
