// Search in a text window: RunFind and the commands on it, incremental search, bookmarks and
// Go To.
#include "textview/PlovView.h"

#include "framework/AnsiText.h"
#include "framework/Beep.h"
#include "framework/GotoDlg.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Unescape.h"
#include "regexp/RegExpBox.h"
#include "text/PlovDoc.h"
#include "textview/FindDlg.h"
#include "textview/ReplaceDlg.h"
#include "textview/TextBookmarks.h"
#include "textview/TextFind.h"
#include "textview/TextMoves.h"

#include <QKeyEvent>

// Runs the searches of a text window and moves its caret to bookmarks and lines. The search text
// is not passed along: each command puts it at the front of the shared history, or leaves the one
// there, sets the mode and flags in the view and calls RunFind with a start position. Incremental
// search does the same for each typed character, growing the front entry. The hooks for status and
// history are optional, and without a history no search runs.
CHistoryList* CPlovView::s_pSearchHistory = nullptr;
std::function<void()> CPlovView::s_fnHistoryChanged;
std::function<void(const QString&, bool)> CPlovView::s_fnStatusMessage;

namespace {
// The text a Go To in a text window showed last, for the next one.
QString& LastGotoText() {
    // A function-local static is created at the first use and lasts until the program ends, so all
    // text windows share the one value.
    static QString s;
    return s;
}
} // namespace

void CPlovView::RegisterFindCommands() {
    OnCommand(ID_EDIT_FIND, [this] { ShowFindDialog(); });
    OnCommand(ID_EDIT_REPLACE, [this] { ShowReplaceDialog(); });
    OnCommand(ID_EDIT_FINDNEXT, [this] { FindNext(true); });
    OnCommand(ID_EDIT_FINDPREV, [this] { FindNext(false); });
    OnCommand(ID_EDIT_FINDWORDNEXT, [this] { FindWordAtCaret(true); });
    OnCommand(ID_EDIT_FINDWORDPREV, [this] { FindWordAtCaret(false); });
    OnCommand(ID_EDIT_INCSEARCH, [this] { StartIncSearch(); });
    OnCommand(ID_EDIT_GOTO, [this] { GoToLine(); });
    OnCommand(ID_BOOKMARK_TOGGLE, [this] {
        if (CPlovDoc* pDoc = GetDocument())
            ToggleBookmark(pDoc->Core(), m_nCaret, m_nTopLine);
    });
    OnCommand(ID_BOOKMARK_NEXT, [this] { ShowNextBookmark(); });
    CCmdTarget::OnUpdate(ID_BOOKMARK_NEXT, [this](CCmdUI& ui) {
        ui.Enable(GetDocument() && !GetDocument()->Core().m_bookmarks.empty());
    });
}

// Without a hook the text is lost, and only an alert is noticed, as a beep.
void CPlovView::StatusMessage(const QString& text, bool bAlert) {
    if (s_fnStatusMessage)
        s_fnStatusMessage(text, bAlert);
    else if (bAlert)
        ZBeep();
}

void CPlovView::HistoryChanged() {
    if (s_fnHistoryChanged)
        s_fnHistoryChanged();
}

// Searches for the front entry of the history in the way m_nFindMode and m_nFindFlags say. Mode 6
// counts the matches, mode 10 marks them, and both cover the text without regard to nStart; other
// modes look for one match from nStart in the direction of REG_OPT_FORWARD.
void CPlovView::RunFind(int nStart) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || !s_pSearchHistory || s_pSearchHistory->GetEntries().isEmpty())
        return;
    CTextSearch search;
    // The text is brought to the document's encoding first, because the search compares bytes;
    // escapes are resolved in that form.
    search.m_strWhat = Unescape(
        DocTextFromQString(s_pSearchHistory->GetEntries().front(), pDoc->Core().Encoding()));
    search.m_nFlags = m_nFindFlags;
    if (m_nFindFlags & REG_OPT_REGEXP) {
        // Must be set before Compile, so that the expression is built with the case rule of this
        // search and not of the one before.
        m_regExp.m_bMatchCase = (m_nFindFlags & REG_OPT_MATCHCASE) != 0;
        if (!m_regExp.Compile(search.m_strWhat, RegExpMessageReporter()))
            return;
        // The pointer is set only for a regular expression that compiled; after a failed compile
        // the selection stays as it was.
        search.m_pRegExp = &m_regExp;
    }
    const CPlovDocCore& core = pDoc->Core();
    const std::string_view text(core.Text(), size_t(core.Length()));
    int nPos = -1, nLength = 0;
    if (m_nFindMode == 6) {
        // Each match overwrites the last one, so after the count the final match is the one
        // selected. With no match nPos is still -1 and the selection stays.
        const int nCount = ForEachMatch(text, search, [&](int s, int n) {
            nPos = s;
            nLength = n;
        });
        if (nPos >= 0)
            SetSelection(nPos, nPos + nLength);
        ZMessageBox(QString::asprintf("%d occurance found.", nCount), QStringLiteral("Find"));
    } else if (m_nFindMode == 10) {
        if (MarkAllMatches(pDoc->Core(), search, m_nTopLine, nPos, nLength) > 0)
            SetSelection(nPos, nPos + nLength);
        StatusMessage(QStringLiteral("No more occurances found"), true);
    } else {
        nPos = search.Find(text, nStart, nLength, (m_nFindFlags & REG_OPT_FORWARD) != 0);
        if (nPos >= 0) {
            SetSelection(nPos, nPos + nLength);
            // A plain hit ends here; the lines after the branches serve a failed search and modes
            // 6 and 10.
            return;
        }
        StatusMessage(QStringLiteral("No more occurances found"), true);
    }
    ShowMatchError(m_regExp);
    update();
    UpdateCaret(true);
}

void CPlovView::FindFromBox() {
    m_nFindMode = 0;
    // Assigned, not added: the options of an earlier Find dialog, such as regular expression or
    // match case, do not apply to a search from the box.
    m_nFindFlags = REG_OPT_FORWARD;
    RunFind(m_nCaret);
}

void CPlovView::FindNext(bool bForward) {
    if (!s_pSearchHistory || s_pSearchHistory->GetEntries().isEmpty())
        return;
    // A repeat after counting or marking is a plain search. The other flags stay, so match case
    // and regular expression still hold, and only the direction changes.
    m_nFindMode = 0;
    if (bForward) {
        m_nFindFlags |= REG_OPT_FORWARD;
        RunFind(SelEnd());
    } else {
        m_nFindFlags &= ~REG_OPT_FORWARD;
        // With 10 to 14 selected, the forward search starts at 14 and the backward one at 9, so
        // neither finds the selected match again. The max keeps the start at 0 when the selection
        // begins there.
        RunFind(std::max(0, SelStart() - 1));
    }
}

void CPlovView::FindWordAtCaret(bool bForward) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || Length() == 0)
        return;
    const char* text = Text();
    const ETextEncoding e = Encoding();
    int lo = 0, hi = 0;
    TextMoves::WordAt(text, Length(), m_nCaret, lo, hi, e);
    if (lo == hi)
        return; // the caret at the end of the text stands on no byte
    SetSelection(lo, hi);
    if (s_pSearchHistory) {
        s_pSearchHistory->Add(DocTextToQString(text + lo, hi - lo, e));
        HistoryChanged();
    }
    m_nFindMode = 0;
    // Replaces all flags with the direction alone, so the word is taken literally and not as a
    // regular expression left on by an earlier search.
    m_nFindFlags = bForward ? REG_OPT_FORWARD : 0;
    RunFind(bForward ? hi : std::max(0, lo - 1));
}

// ---- incremental search

void CPlovView::StartIncSearch() {
    if (!s_pSearchHistory)
        return;
    m_nFindMode = 0;
    m_nFindFlags = REG_OPT_FORWARD;
    m_bIncSearch = true;
    // A new empty entry receives the typed characters; otherwise they would be appended to the
    // previous search text.
    s_pSearchHistory->PushFront(QString());
    ShowIncSearchStatus();
}

void CPlovView::EndIncSearch() {
    if (!m_bIncSearch)
        return;
    m_bIncSearch = false;
    StatusMessage(QString(), false);
}

void CPlovView::ShowIncSearchStatus() {
    const QString what = s_pSearchHistory && !s_pSearchHistory->GetEntries().isEmpty()
                             ? s_pSearchHistory->GetEntries().front()
                             : QString();
    StatusMessage(QStringLiteral("Incremental search: %1").arg(what), false);
}

// A typed character grows the search text and searches again from the anchor.
bool CPlovView::HandleIncSearchKey(QKeyEvent* e) {
    if (!m_bIncSearch || !s_pSearchHistory)
        return false;
    // Shortcuts with Ctrl or Alt are not text, so they are left to the caller, as are the editing
    // keys below.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // The characters the document can hold: what the code page lacks is '?' there.
    const ETextEncoding enc =
        GetDocument() ? GetDocument()->Core().Encoding() : ETextEncoding::Windows1252;
    const std::string typed = DocTextFromQString(e->text(), enc);
    // Keys such as Shift alone give no text, and control characters lie below 32. The cast
    // matters, as a byte above 0x7F could be negative as a plain char and be refused.
    if (typed.empty() || static_cast<unsigned char>(typed[0]) < 32)
        return false;
    if (s_pSearchHistory->GetEntries().isEmpty())
        s_pSearchHistory->PushFront(QString());
    // The typed text is decoded back from the document's bytes, so the history shows what is
    // really searched for.
    s_pSearchHistory->SetFront(s_pSearchHistory->GetEntries().front() +
                               DocTextToQString(typed.data(), qsizetype(typed.size()), enc));
    // Starting at SelEnd(), as FindNext does, would skip the match that the longer text should
    // extend.
    RunFind(m_nAnchor);
    // RunFind may have shown a message of its own; while the mode is on, the prompt with the
    // longer text takes its place.
    if (m_bIncSearch)
        ShowIncSearchStatus();
    return true;
}

// ---- dialogs

void CPlovView::ShowFindDialog() {
    EndIncSearch();
    CFindDlg dlg(s_pSearchHistory, this,
                 GetDocument() ? GetDocument()->Core().Encoding() : ETextEncoding::Windows1252);
    if (dlg.exec() != QDialog::Accepted)
        return;
    HistoryChanged();
    m_nFindMode = dlg.Mode();
    m_nFindFlags = dlg.Flags();
    RunFind(m_nCaret);
}

void CPlovView::ShowReplaceDialog() {
    EndIncSearch();
    CReplaceDlg dlg(this, s_pSearchHistory, this);
    dlg.exec();
    // Called whatever the dialog returned, since searches made while it was open may have changed
    // the history.
    HistoryChanged();
}

// Not an edit of this view's own: the group's notice reaches every view (this one too) and
// the bookmarks, and the document then puts the bookmarks where the replacements moved them.
void CPlovView::ReplaceSpan(int pos, int nOld, const std::string& text,
                            const std::function<int(int)>& fnMapPos, int nCaret) {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    pDoc->Core().ReplaceSpan(pos, nOld, text.data(), static_cast<int>(text.size()), fnMapPos);
    m_nAnchor = m_nCaret = nCaret;
    // Computed after the replacement, because the x position depends on the new text around the
    // caret; nCaret must therefore be a position in that new text.
    m_nCaretX = PosToX(m_nCaret);
    update();
    UpdateCaret(true);
}

// ---- bookmarks and go to

void CPlovView::ShowNextBookmark() {
    CPlovDoc* pDoc = GetDocument();
    const int i = pDoc ? NextBookmarkIndex(pDoc->Core(), m_nCaret) : -1;
    if (i < 0)
        return;
    const CTextBookmark b = pDoc->Core().m_bookmarks[size_t(i)];
    SetTopLine(std::max(0, pDoc->Core().LineOfPos(b.nPos) - b.nRow));
    m_nAnchor = m_nCaret = b.nPos;
    m_nCaretX = PosToX(m_nCaret);
    update();
    UpdateCaret(true);
    UpdateScrollBars();
}

void CPlovView::GoToLine() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // The selection is dropped before the dialog opens, so it is gone even after a cancel.
    if (HasSelection()) {
        m_nAnchor = m_nCaret;
        update();
    }
    CGotoDlg dlg(CGotoDlg::LineMode, LastGotoText(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    LastGotoText() = dlg.Text();
    const int nLine = dlg.Value();
    // The dialog counts lines from 1 and LineStart from 0: 10 goes to LineStart(9), while 0 or
    // less goes to the start of the text.
    m_nAnchor = m_nCaret = nLine <= 0 ? 0 : pDoc->Core().LineStart(nLine - 1);
    m_nCaretX = PosToX(m_nCaret);
    UpdateCaret(true);
}
