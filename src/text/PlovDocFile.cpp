// Reading, writing and the autosave copy of a text document.
#include "text/PlovDoc.h"

#include "framework/App.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "text/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

int CPlovDoc::SyntaxForPath(const QString& path, std::string_view firstLine) {
    return CSyntaxList::App().SyntaxForName(
        QFile::encodeName(QFileInfo(path).fileName()).toStdString(), firstLine);
}

std::string_view CPlovDoc::FirstLine() const {
    const std::string_view text(m_core.Text(), size_t(m_core.Length()));
    return text.substr(0, std::min(text.find('\n'), size_t(256)));
}

void CPlovDoc::SetPathName(const QString& path) {
    CDocument::SetPathName(path.isEmpty() ? path : QFileInfo(path).absoluteFilePath());
}

bool CPlovDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return false;
    // On this system a new file has LF line ends: a CR would break a shell script.
    m_core.m_store.m_bUnix = true;
    // A new document may already bear the name it will be saved under.
    if (!GetPathName().isEmpty()) {
        m_core.m_store.m_nSyntax = SyntaxForPath(GetPathName());
        m_core.m_store.Rebuild();
    }
    m_core.UpdateAllViewsLayout();
    StartAutoSave();
    return true;
}

bool CPlovDoc::OnOpenDocument(const QString& path) {
    DeleteContents();
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        ZMessageBox(QStringLiteral("Cannot open \" %1 \" for read.").arg(path),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        return false;
    }
    const QString full = QFileInfo(probe).absoluteFilePath();
    probe.close();
    m_strKeyPath = full;
    // An empty window in the file's name would overwrite the file when saved: no document.
    const bool bLoaded = Load(full);
    if (bLoaded) {
        m_core.UpdateAllViewsLayout();
        SetCounter(m_bRecovered && RecoveredTextDiffers(full) ? 1 : 0);
        StartAutoSave();
    }
    m_strKeyPath.clear();
    return bLoaded;
}

bool CPlovDoc::RecoveredTextDiffers(const QString& path) {
    CTextFileContent disk;
    if (ReadTextFile(Native(path), disk) != ETextRead::Ok)
        return true;
    // The copy is always written with CR LF: the line ends of the file itself are kept.
    m_core.m_store.m_bUnix = disk.bUnix && disk.nLoneCR == 0;
    disk.ReplaceNul(' ');
    return disk.nLength != m_core.Length() ||
           std::memcmp(disk.pText, m_core.Text(), size_t(disk.nLength)) != 0;
}

bool CPlovDoc::Load(const QString& path) {
    const QString copy = RecoverableCopy(path);
    m_bRecovered = !copy.isEmpty();
    if (!ReadContent(m_bRecovered ? copy : path, path))
        return false;
    m_core.m_store.m_nSyntax = SyntaxForPath(path, FirstLine());
    if (m_bRecovered)
        AdoptCopy(copy);
    return true;
}

bool CPlovDoc::ReadRecoveredCopy(const QString& copy) {
    // The copy is written with CR LF: the new document keeps its own line ends.
    const bool bUnix = m_core.m_store.m_bUnix;
    if (!ReadContent(copy, copy))
        return false;
    m_core.m_store.m_bUnix = bUnix;
    m_core.UpdateAllViewsLayout();
    SetCounter(1);
    return true;
}

bool CPlovDoc::ReadContent(const QString& source, const QString& path) {
    CTextFileContent content;
    if (ReadTextFile(Native(source), content) != ETextRead::Ok) {
        ZMessageBox(QStringLiteral("Cannot open file"), QStringLiteral("Error:"),
                    ZMB_OK | ZMB_ICONERROR);
        return false;
    }
    if (content.nNul > 0) {
        // NUL ends the text in memory: the bytes are kept only when the user agrees to spaces.
        const QString text = QStringLiteral("\"%1\" holds %2 NUL bytes, which a text window "
                                            "cannot keep.\nOpen it with each replaced by a "
                                            "space?")
                                 .arg(path)
                                 .arg(content.nNul);
        if (ZMessageBox(text, QStringLiteral("Warning:"), ZMB_YESNO | ZMB_ICONWARNING) != ZID_YES)
            return false;
        content.ReplaceNul(' ');
    }
    m_core.m_store.m_bUnix = content.bUnix;
    if (content.nLoneCR > 0)
        ZMessageBox(QStringLiteral("Lines ending with only a carrige return has beendetected. "
                                   "These will be replaced to include a line feed."),
                    QStringLiteral("Warning:"), ZMB_OK | ZMB_ICONINFORMATION);
    const int n = content.nLength;
    m_core.m_store.m_eEncoding = content.Encoding();
    m_core.SetText(content.Release(), n, std::move(content.lineLengths));
    return true;
}

// Through the edit primitives, so that it can be undone; the autosave copy is not read, since it
// holds the text the user chose to leave.
bool CPlovDoc::ReloadFromDisk() {
    CTextFileContent content;
    if (ReadTextFile(Native(GetPathName()), content) != ETextRead::Ok)
        return false;
    content.ReplaceNul(' ');
    m_core.m_store.m_bUnix = content.bUnix && content.nLoneCR == 0;
    // One undo group: Ctrl+Z brings the window's text back.
    m_core.BeginUndoGroup();
    m_core.DeleteText(0, m_core.Length());
    m_core.InsertText(0, content.pText, content.nLength);
    m_core.EndUndoGroup();
    m_core.UpdateAllViewsLayout();
    SetCounter(0);
    WriteAutoSave();
    return true;
}

void CPlovDoc::KeepModified() {
    if (!IsModified())
        SetCounter(1);
}

bool CPlovDoc::OnSaveDocument(const QString& path) {
    if (!SaveTextFile(Native(path), m_core.Text(), m_core.Length(), m_core.m_store.m_bUnix)) {
        ZMessageBox(QStringLiteral("Cannot open \" %1 \" for writing.").arg(path),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        return false;
    }
    m_core.MarkSaved();
    ShowStatusText(QStringLiteral("Saved."));
    return true;
}

bool CPlovDoc::DoSave(const QString& path) {
    const QString oldKey = AutoSaveKeyName();
    if (!CDocument::DoSave(path))
        return false;
    const QString newKey = AutoSaveKeyName();
    if (newKey != oldKey && !m_strAutoSavePath.isEmpty()) {
        DeleteProfileTree(FromProfile(AutoSaveKey(ToProfile(oldKey))));
        RewriteAutoSaveEntry();
    }
    const int nSyntax = SyntaxForPath(GetPathName(), FirstLine());
    if (nSyntax != m_core.m_store.m_nSyntax) {
        m_core.m_store.m_nSyntax = nSyntax;
        m_core.UpdateAllViewsLayout();
        m_core.RedrawLines(0, -1);
    }
    return true;
}

bool CPlovDoc::WriteAutoSaveCopy(const std::string& path) {
    // The copy made at open (mode 0600) is replaced whole: written in place, a crash in the
    // middle of a tick left it empty and the unsaved work was gone.
    if (QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))))
        return SaveTextFile(path, m_core.Text(), m_core.Length(), false);
    return WriteTextInPlace(path, m_core.Text(), m_core.Length(), false, true);
}
