// The Edit menu's commands that rewrite the selection or bring text in: indent, the "Format
// selection" submenu, Sort, Insert file as Text, help on the word at the caret, and Compare.
#include "textview/PlovView.h"

#include "framework/AnsiText.h"
#include "framework/App.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "framework/MdiTile.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "shell/FileClass.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/SortDlg.h"
#include "textview/TextCompare.h"
#include "textview/TextCompareDlg.h"
#include "textview/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryFile>

namespace {

// Binds the Edit menu's commands to the view and carries them out. Indent and the simple formats
// go straight to the editing model, while Sort and Insert file compute a new text first and then
// put it in place of the selection or at the caret. Help selects the word at the caret and passes
// it to a manual page or a help lookup, with the general help as the fallback. Compare marks the
// chosen lines of two documents with bookmarks and tiles their windows.
bool IsAsciiWord(char c) {
    // The cast comes first because std::isalnum is undefined for negative values other than EOF,
    // which a plain char above 0x7F can be. The test against 0x80 keeps the locale from counting
    // such bytes as letters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '_');
}

// Walks the documents of each registered template and keeps those that are text documents. Without
// an application object the list is empty, which also leaves Compare disabled.
QList<CPlovDoc*> AppTextDocuments() {
    QList<CPlovDoc*> docs;
    if (CApplication* pApp = CApplication::Instance())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            for (CDocument* pDoc : pTemplate->GetDocuments())
                if (auto* p = qobject_cast<CPlovDoc*>(pDoc))
                    docs.append(p);
    return docs;
}

// A manual page as plain text: the overstrikes of bold and underline removed.
QByteArray PlainManText(const QByteArray& out) {
    QByteArray text;
    text.reserve(out.size());
    for (char c : out) {
        // A backspace takes back the byte before it, so "N\bN" (bold) comes out as "N" and "_\bx"
        // (underlined) as "x". At the start of the text there is nothing to take back and it is
        // just dropped.
        if (c == '\b') {
            if (!text.isEmpty())
                text.chop(1);
            continue;
        }
        text += c;
    }
    return text;
}

} // namespace

// Both the enabling of Compare and its dialog ask this hook, so a replacement changes the two
// together.
std::function<QList<CPlovDoc*>()> CPlovView::s_fnTextDocuments = AppTextDocuments;

void CPlovView::RegisterEditCommands() {
    OnCommand(ID_EDIT_INDENT, [this] { Indent(); });
    OnCommand(ID_EDIT_UNINDENT, [this] { Unindent(); });
    const std::pair<int, void (CTextEditModel::*)()> kFormats[] = {
        {ID_FORMAT_TABIFY, &CTextEditModel::Tabify},
        {ID_FORMAT_UNTABIFY, &CTextEditModel::Untabify},
        {ID_FORMAT_UPPER, &CTextEditModel::MakeUpper},
        {ID_FORMAT_LOWER, &CTextEditModel::MakeLower},
        {ID_FORMAT_TRIMLEFT, &CTextEditModel::TrimLeft},
        {ID_FORMAT_TRIMRIGHT, &CTextEditModel::TrimRight},
    };
    // The init-capture copies the member pointer into the handler: kFormats is gone once this
    // method returns, and C++17 does not let a lambda capture a structured binding directly.
    for (const auto& [nID, command] : kFormats)
        OnCommand(nID, [this, command = command] {
            CWaitCursor wait;
            (this->*command)();
        });
    OnCommand(ID_FORMAT_SORT, [this] { OnSort(); });
    for (int nID : {ID_FORMAT_TABIFY, ID_FORMAT_UNTABIFY, ID_FORMAT_UPPER, ID_FORMAT_LOWER,
                    ID_FORMAT_TRIMLEFT, ID_FORMAT_TRIMRIGHT, ID_FORMAT_SORT})
        CCmdTarget::OnUpdate(nID, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
    OnCommand(ID_EDIT_INSERTFILE, [this] { OnInsertFile(); });
    OnCommand(ID_HELP, [this] { OnHelpWord(); });
    OnCommand(ID_EDIT_COMPARE, [this] { OnTextCompare(); });
    CCmdTarget::OnUpdate(ID_EDIT_COMPARE,
                         [](CCmdUI& ui) { ui.Enable(s_fnTextDocuments().size() >= 2); });
}

void CPlovView::OnSort() {
    if (!HasSelection())
        return;
    // The range is taken before the dialog opens, and the same two offsets serve for reading the
    // items and for replacing them.
    const int lo = SelStart(), hi = SelEnd();
    CSortDlg dlg(this, Encoding());
    const int nResult = dlg.exec();
    // Focus returns to the view whether the dialog was accepted or cancelled, so this stands
    // before the test of the result.
    window()->activateWindow();
    setFocus();
    if (nResult != QDialog::Accepted)
        return;
    CWaitCursor wait;
    // The view into the document's text is only read here. The result is a string of its own, so
    // ReplaceRange can change the text without disturbing its source.
    const std::string sorted = TextFormat::SortItems(std::string_view(Text() + lo, size_t(hi - lo)),
                                                     dlg.Options(), Encoding());
    ReplaceRange(lo, hi, sorted);
}

void CPlovView::OnInsertFile() {
    const QString path =
        ZGetOpenFileName(this, QString(), QString(), QStringLiteral("All Files (*)"));
    if (!path.isEmpty())
        InsertFile(path);
    setFocus();
}

bool CPlovView::InsertFile(const QString& path) {
    const QString caption = QStringLiteral("Insert error:");
    const int nClass = ClassifyFile(QFile::encodeName(path).toStdString());
    QFile file(path);
    if (nClass == FILECLASS_UNREADABLE || !file.open(QIODevice::ReadOnly)) {
        ZMessageBox(QStringLiteral("Cannot open the file for read"), caption, ZMB_ICONERROR);
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::string text;
    // UTF-16 is refused by name, since its bytes are not converted here. Other text files must
    // still pass FileTextForInsert, which fills the string that goes in.
    if (!IsTextClass(nClass) || nClass == FILECLASS_UTF16 ||
        !TextFormat::FileTextForInsert(std::string_view(bytes.constData(), size_t(bytes.size())),
                                       text)) {
        ZMessageBox(QStringLiteral("Cannot insert binary files!"), caption, ZMB_ICONERROR);
        return false;
    }
    // An empty result counts as success but skips the insertion, so a selection is not replaced by
    // nothing.
    if (!text.empty())
        InsertAtCaret(text.data(), int(text.size()));
    return true;
}

QString CPlovView::WordForHelp() {
    const char* text = Text();
    const int len = Length();
    int pos = m_nCaret;
    // A caret just behind a word still finds it: in "foo(" with the caret at 3, the '(' is no word
    // character, so the search starts at 2 and yields the range 0 to 3.
    if ((pos >= len || !IsAsciiWord(text[pos])) && pos > 0)
        --pos;
    if (pos >= len || !IsAsciiWord(text[pos]))
        return QString();
    int lo = pos, hi = pos;
    while (lo > 0 && IsAsciiWord(text[lo - 1]))
        --lo;
    while (hi < len && IsAsciiWord(text[hi]))
        ++hi;
    SetSelection(lo, hi);
    // The selection covers the whole word, but the keyword is cut to 31 characters: a word of 40
    // is selected in full and looked up by its first 31. Latin-1 is exact here because IsAsciiWord
    // lets through ASCII only.
    return QString::fromLatin1(text + lo, std::min(hi - lo, 31));
}

void CPlovView::OnHelpWord() {
    CPlovDoc* pDoc = GetDocument();
    // Syntax 0 is the document without a syntax, which has no help file to ask for.
    if (!pDoc || pDoc->Store().m_nSyntax == 0)
        return;
    const CSyntax& syntax = CSyntaxList::App().At(pDoc->Store().m_nSyntax);
    const QString keyword = WordForHelp();
    const QString value = QString::fromStdString(
        GetSyntaxHelpFile(AppProfile(), SynView(syntax.m_szName), ProgramDir().toStdString()));
    // A setting of exactly "man:", apart from outer spaces, selects the manual page. Any other
    // value goes to ShowHelpLookup, and an empty keyword or a failed lookup ends in the general
    // help.
    if (!keyword.isEmpty() && value.trimmed() == QLatin1String("man:"))
        ShowManPage(keyword);
    else if (keyword.isEmpty() || !ShowHelpLookup(value, keyword))
        ShowHelp();
    setFocus();
}

// Starts man and returns at once; the page is opened later from the finished handler. The view is
// both parent of the process and context of the connections, so the handlers do not run after the
// view is destroyed.
void CPlovView::ShowManPage(const QString& keyword) {
    auto* pMan = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // With cat as the pager, here and in the arguments, man writes the page to standard output and
    // ends instead of waiting for keys.
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    pMan->setProcessEnvironment(env);
    // The keyword is one argument of man itself: no shell sees it.
    pMan->setProgram(QStringLiteral("man"));
    pMan->setArguments({QStringLiteral("-P"), QStringLiteral("cat"), keyword});
    connect(pMan, &QProcess::finished, this, [this, pMan, keyword](int nCode) {
        const QByteArray text = PlainManText(pMan->readAllStandardOutput());
        pMan->deleteLater();
        if (nCode != 0 || text.trimmed().isEmpty() || !s_fnOpenFile) {
            ShowHelp();
            return;
        }
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zandrel-man-") + keyword +
                            QStringLiteral("-XXXXXX.txt"));
        // The file is opened by name after this object is gone, so it must outlive it and stays in
        // the temporary folder.
        file.setAutoRemove(false);
        if (!file.open() || file.write(text) != text.size()) {
            ShowHelp();
            return;
        }
        // Closing flushes the buffered text to disk before the file is opened for viewing.
        file.close();
        s_fnOpenFile(file.fileName());
    });
    connect(pMan, &QProcess::errorOccurred, this, [pMan](QProcess::ProcessError e) {
        // A process that never started emits no finished signal, so this case needs its own
        // cleanup and fallback. Other errors are left alone, as handling a crash here too would
        // act twice on one process.
        if (e == QProcess::FailedToStart) {
            pMan->deleteLater();
            ShowHelp();
        }
    });
    pMan->start();
}

void CPlovView::OnTextCompare() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CTextCompareDlg dlg(pDoc, s_fnTextDocuments(), this);
    const int nResult = dlg.exec();
    window()->activateWindow();
    setFocus();
    if (nResult != QDialog::Accepted || !dlg.Chosen())
        return;
    CompareWith(dlg.Chosen(), dlg.StartLine(), dlg.OtherStartLine());
}

namespace {

void MarkLines(CPlovDocCore& doc, const std::vector<int>& lines, const CCompareLines& spans) {
    // The compare marks take the place of all earlier bookmarks, including those the user set, in
    // both documents.
    doc.RemoveAllBookmarks();
    doc.m_bookmarks.reserve(lines.size());
    for (int line : lines)
        doc.m_bookmarks.push_back(CTextBookmark{2, spans.Start(line)});
    doc.RedrawLines(0, -1);
}

} // namespace

void CPlovView::CompareWith(CPlovDoc* pOther, int nStart, int nOtherStart) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || !pOther)
        return;
    {
        // The inner block ends the wait cursor before the windows are tiled.
        CWaitCursor wait;
        CPlovDocCore& a = pDoc->Core();
        CPlovDocCore& b = pOther->Core();
        const CCompareLines la(std::string_view(a.Text(), size_t(a.Length())));
        const CCompareLines lb(std::string_view(b.Text(), size_t(b.Length())));
        const CCompareResult r = CompareTextLines(la, nStart, lb, nOtherStart);
        MarkLines(a, r.m_marksA, la);
        MarkLines(b, r.m_marksB, lb);
    }
    CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(this);
    CMdiChildFrame* pOtherFrame = pOther->GetViews().isEmpty()
                                      ? nullptr
                                      : CMdiChildFrame::FrameOf(pOther->GetViews().first());
    // Tiling needs two different frames: a document without a view has none, and views that share
    // a frame cannot be put side by side.
    if (pFrame && pOtherFrame && pFrame != pOtherFrame && pFrame->mdiArea())
        TileMdiWindows(pFrame->mdiArea(), {pOtherFrame, pFrame}, true);
}
