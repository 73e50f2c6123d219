// Reading, writing and the autosave copy of a text document.
#include "text/PlovDoc.h"

#include "framework/App.h"
#include "framework/AppSettings.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTemporaryFile>

#include <cstring>

namespace {

int AutoSaveMins() {
    return AppSettings().Get().m_nAutoSaveMins;
}

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void ShowSaved() {
    CApplication* pApp = CApplication::Instance();
    if (pApp && pApp->GetMainWnd())
        pApp->GetMainWnd()->statusBar()->showMessage(QStringLiteral("Saved."));
}

} // namespace

QString CPlovDoc::AutoSaveKeyName() const {
    const QString path = GetPathName().isEmpty() ? m_strKeyPath : GetPathName();
    return FromProfile(::AutoSaveKeyName(ToProfile(path), ToProfile(GetBaseTitle())));
}

int CPlovDoc::SyntaxForPath(const QString& path, std::string_view firstLine) {
    return CSyntaxList::App().SyntaxForName(QFile::encodeName(QFileInfo(path).fileName()).toStdString(),
                                            firstLine);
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
    if (!Load(full))
        return false;
    m_core.UpdateAllViewsLayout();
    SetCounter(m_bRecovered && RecoveredTextDiffers(full) ? 1 : 0);
    StartAutoSave();
    return true;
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
    QString source = path;
    m_bRecovered = false;
    std::string tmp;
    if (AutoSaveMins() > 0) {
        tmp = ReadAutoSaveEntry(AppProfile(), ToProfile(AutoSaveKeyName())).m_strTmpPath;
        if (!tmp.empty() && IsFileNewer(tmp, Native(path))) {
            source = QFile::decodeName(QByteArray::fromStdString(tmp));
            m_bRecovered = true;
        }
    }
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
    m_core.SetText(content.Release(), n);
    m_core.m_store.m_nSyntax = SyntaxForPath(path, FirstLine());
    if (m_bRecovered) {
        // The copy goes on serving as this document's autosave copy.
        m_strAutoSavePath = source;
        m_bAutoSave = true;
    }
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
    ShowSaved();
    return true;
}

bool CPlovDoc::DoSave(const QString& path) {
    const QString oldKey = AutoSaveKeyName();
    if (!CDocument::DoSave(path))
        return false;
    const QString newKey = AutoSaveKeyName();
    if (newKey != oldKey && !m_strAutoSavePath.isEmpty()) {
        DeleteProfileTree(FromProfile(AutoSaveKey(ToProfile(oldKey))));
        WriteAutoSaveTmpPath(AppProfile(), ToProfile(newKey), ToProfile(m_strAutoSavePath));
    }
    const int nSyntax = SyntaxForPath(GetPathName(), FirstLine());
    if (nSyntax != m_core.m_store.m_nSyntax) {
        m_core.m_store.m_nSyntax = nSyntax;
        m_core.UpdateAllViewsLayout();
        m_core.RedrawLines(0, -1);
    }
    return true;
}

void CPlovDoc::StartAutoSave() {
    if (!m_strAutoSavePath.isEmpty())
        return;
    m_bAutoSave = AutoSaveMins() > 0;
    if (!m_bAutoSave)
        return;
    // Created for the user alone (mode 0600): the copy holds the user's text.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/$ZnXXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        m_bAutoSave = false;
        return;
    }
    m_strAutoSavePath = file.fileName();
    file.close();
    // A copy newer than the file is taken as recovered text after a crash: it must never be
    // left empty while the document holds text.
    WriteAutoSave();
    WriteAutoSaveTmpPath(AppProfile(), ToProfile(AutoSaveKeyName()), ToProfile(m_strAutoSavePath));
}

void CPlovDoc::WriteAutoSave() {
    if (m_strAutoSavePath.isEmpty())
        return;
    WriteTextInPlace(Native(m_strAutoSavePath), m_core.Text(), m_core.Length(), false, true);
}

void CPlovDoc::StopAutoSave() {
    if (!m_bAutoSave || m_strAutoSavePath.isEmpty())
        return;
    m_bAutoSave = false;
    QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath.clear();
    DeleteAutoSaveTmpPath(AppProfile(), ToProfile(AutoSaveKeyName()));
}

void CPlovDoc::RememberWindow(const QWidget* pFrame, int nCursorPos, int nLinePos) {
    const std::string wndPos = FormatPlacement(GetWindowPlacement(pFrame));
    RememberWindowEntry(AppProfile(), ToProfile(AutoSaveKeyName()), wndPos, nCursorPos, nLinePos);
}
