/*
 * Joins the byte core to the framework's file document. Opening empties the document, picks the
 * file or its recoverable copy, hands the buffer to the core and only then restarts auto-save. The
 * core reports back through the private listener methods, which become view updates, message boxes
 * and the framework's own change count. Saving writes the core's buffer and then resets the count.
 */
#include "hex/HexDoc.h"

#include "common/SafeFile.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "hex/HexFileIo.h"
#include "hex/HexView.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

QString AppCaption() {
    return QCoreApplication::applicationName();
}

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

CHexDoc::CHexDoc(QObject* pParent) : CFileDocument(pParent) {
    SetListener(this);
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnUpdate(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(CanUndo()); });
    OnUpdate(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(CanRedo()); });
    OnUpdate(ID_BOOKMARK_NEXT, [this](CCmdUI& ui) { ui.Enable(!Bookmarks().empty()); });
}

// Detached first because the core is a base class and outlives this part of the object.
CHexDoc::~CHexDoc() {
    SetListener(nullptr);
}

QList<CHexView*> CHexDoc::HexViews() const {
    QList<CHexView*> views;
    for (CView* pView : GetViews())
        if (auto* pHex = qobject_cast<CHexView*>(pView))
            views.append(pHex);
    return views;
}

bool CHexDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return false;
    ResetChanges();
    m_bCanResize = true;
    StartAutoSave();
    return true;
}

// Reads the recoverable copy in place of the file when there is one. bRecovered first tells that a
// copy was found, and at the end that its bytes differ from the file. On failure the core's data
// is not touched.
HexFileIo::ReadResult CHexDoc::LoadFrom(const QString& path, bool& bRecovered) {
    const QString copy = RecoverableCopy(path);
    bRecovered = !copy.isEmpty();
    const QString strRead = bRecovered ? copy : path;
    uint8_t* pData = nullptr;
    int32_t nSize = 0;
    const HexFileIo::ReadResult result = HexFileIo::ReadWholeFile(Native(strRead), pData, nSize);
    if (result != HexFileIo::ReadResult::Ok)
        return result;
    if (bRecovered) {
        AdoptCopy(copy);
        uint8_t* pDisk = nullptr;
        int32_t nDisk = 0;
        HexFileIo::ReadWholeFile(Native(path), pDisk, nDisk);
        // Sizes are compared first, so memcmp runs over equal lengths only, and empty data never
        // reaches it with a null pointer.
        bRecovered = nDisk != nSize || (nSize > 0 && std::memcmp(pDisk, pData, size_t(nSize)));
        std::free(pDisk);
    }
    // The core now owns pData and frees it; the comparison buffer was freed here.
    AssignData(pData, nSize);
    return HexFileIo::ReadResult::Ok;
}

bool CHexDoc::OnOpenDocument(const QString& path) {
    DeleteContents();
    m_strKeyPath = path;
    bool bRecovered = false;
    const HexFileIo::ReadResult result = LoadFrom(path, bRecovered);
    if (result != HexFileIo::ReadResult::Ok) {
        m_strKeyPath.clear();
        // Positions are 32-bit: a larger file is refused whole, never cut short.
        ZMessageBox(
            result == HexFileIo::ReadResult::TooLarge
                ? QStringLiteral("The file is too large to open in binary mode (2 GB at most).")
                : QStringLiteral("Cannot open the file specified"),
            AppCaption(), ZMB_OK | ZMB_ICONERROR);
        return false;
    }
    // ResetChanges zeroes the core's count without telling the listener, so the framework's count
    // is zeroed separately. A later CountChange then goes from 0 to 1 and reaches the framework
    // through ModifiedChanged.
    ResetChanges();
    SetChanges(0);
    // Recovered bytes that differ from the file are not saved yet.
    if (bRecovered)
        CountChange(true);
    StartAutoSave();
    m_strKeyPath.clear();
    return true;
}

bool CHexDoc::OnSaveDocument(const QString& path) {
    if (!HexFileIo::SaveFileSafely(Native(path), Data(), Size())) {
        ZMessageBox("Cannot open the file specified", AppCaption(), ZMB_OK);
        return false;
    }
    // Reached only after the write succeeded; a failed save leaves the change count, and so the
    // modified state, alone.
    MarkSaved();
    return true;
}

void CHexDoc::DeleteContents() {
    StopAutoSave();
    EmptyData();
}

// The backup question comes only for a named, modified document, and before the save, while the
// file still has its old content. Answering no skips the backup but still saves.
bool CHexDoc::OnFileSave() {
    const QString& path = GetPathName();
    // Neither the file nor a backup of it is written.
    if (!path.isEmpty() && !IsFileWritable(Native(path))) {
        ZMessageBox(QStringLiteral("Cannot open \" %1 \" for writing.").arg(path),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        return false;
    }
    if (!path.isEmpty() && IsModified()) {
        QString strName = QString::fromStdString(HexFileIo::BackupNameFor(path.toStdString()));
        int nAnswer = ZMessageBox("Create backup file " + strName + "?", AppCaption(),
                                  ZMB_YESNO | ZMB_ICONQUESTION);
        if (nAnswer == ZID_YES)
            HexFileIo::MakeBackup(Native(path));
    }
    return DoFileSave();
}

void CHexDoc::ScrollHorz(int nDelta) {
    QList<CHexView*> views = HexViews();
    if (views.isEmpty())
        return;
    // The first view's limit bounds the shared offset: at 2 with a limit of 10, a delta of 20
    // gives 10, and a delta of -5 gives 0.
    int nNew = std::clamp(m_nHScroll + nDelta, 0, views[0]->HScrollLimit());
    if (nNew == m_nHScroll)
        return;
    m_nHScroll = nNew;
    for (int i = 0; i < std::min<int>(2, int(views.size())); ++i)
        views[i]->OnHScrollChanged();
}

bool CHexDoc::WriteAutoSaveCopy(const std::string& path) {
    // Replaced whole, as the text document's copy is: a crash during a tick keeps the last one.
    if (QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))))
        return HexFileIo::SaveFileSafely(path, Data(), Size());
    // With no earlier copy there is nothing to preserve, so the file is written directly.
    return HexFileIo::WriteFileInPlace(path, Data(), Size(), true);
}

bool CHexDoc::ReadRecoveredCopy(const QString& copy) {
    uint8_t* pData = nullptr;
    int32_t nSize = 0;
    if (HexFileIo::ReadWholeFile(Native(copy), pData, nSize) != HexFileIo::ReadResult::Ok)
        return false;
    AssignData(pData, nSize);
    // Resetting first makes the next count go from 0 to 1, which is what triggers
    // ModifiedChanged(true); going from 1 to 2 would not.
    ResetChanges();
    CountChange(true);
    return true;
}

void CHexDoc::RedrawRows(int32_t first, int32_t last) {
    // Views receive a pointer to this local, so they must not keep it after the update.
    CRowRange range{first, last};
    UpdateAllViews(nullptr, HintRows, &range);
}

void CHexDoc::BytesChanged(const CChange& change) {
    UpdateAllViews(nullptr, HintBytesChanged, const_cast<CChange*>(&change));
}

void CHexDoc::ResizeRefused() {
    ZMessageBox("File is not allowed to change it's size.\rTip: to change this behaviour, go to "
                "View/Properties.",
                AppCaption(), ZMB_OK | ZMB_ICONERROR);
}

// Called when the count leaves or reaches zero, not for each edit: going from 0 to 1 passes 1 on,
// while going from 1 to 2 passes nothing.
void CHexDoc::ModifiedChanged(bool bModified) {
    SetChanges(bModified ? Changes() : 0);
}
