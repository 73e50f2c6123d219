// The hex view's find and replace, compare, checksums, insert, go to and properties.
#include "hex/HexView.h"

#include "framework/AnsiText.h"
#include "framework/GotoDlg.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "hex/HexDoc.h"
#include "hex/HexFindDlg.h"
#include "hex/HexPattern.h"
#include "hex/HexSearch.h"
#include "hex/HexToolDlgs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>

#include <algorithm>
#include <new>

namespace {

constexpr int kRow = CHexLayout::BytesPerRow;

// Search text and replacement text both pass through here, so they share one syntax.
std::vector<uint8_t> PatternOf(const QString& text) {
    return ParsePattern(AnsiFromQString(text));
}

// Compares rows, not offsets: 33 and 40 are both in row 2.
bool RowHasBookmark(const CHexDocCore& doc, int nPos) {
    return std::any_of(doc.Bookmarks().begin(), doc.Bookmarks().end(),
                       [&](const CHexBookmark& b) { return b.nOffset / kRow == nPos / kRow; });
}

// The text the binary windows' Go To showed last, for the program's run.
QString& GotoText() {
    static QString text;
    return text;
}

// A document without a path goes by its title. OtherHexDocuments also compares these names to tell
// documents apart.
QString DocName(CDocument* pDoc) {
    return pDoc->GetPathName().isEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
}

} // namespace

// Ties the command IDs to this view's methods, so that shortcuts, the context menu and the main
// window reach them by one route. The update handlers decide whether a command is enabled.
void CHexView::RegisterToolCommands() {
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
    OnCommand(ID_EDIT_REPLACE, [this] { OnEditReplace(); });
    OnCommand(ID_EDIT_FINDNEXT, [this] { OnFindNext(true); });
    OnCommand(ID_EDIT_FINDPREV, [this] { OnFindNext(false); });
    OnCommand(ID_EDIT_GOTO, [this] { OnEditGoto(); });
    OnCommand(ID_EDIT_INSERT, [this] { OnEditInsert(); });
    OnCommand(ID_EDIT_COMPARE, [this] { OnEditCompare(); });
    OnCommand(ID_EDIT_COMPARENEXT, [this] { CompareNext(); });
    OnCommand(ID_EDIT_CRC, [this] { OnEditCrc(); });
    OnCommand(ID_VIEW_PROPERTIES, [this] { OnViewProperties(); });
    // The qualification is needed because CHexView declares its own OnUpdate for view
    // notifications, which hides the base class's function of that name.
    CCmdTarget::OnUpdate(ID_EDIT_INSERT, [this](CCmdUI& ui) {
        ui.Enable(GetDocument() && GetDocument()->m_bCanResize);
    });
    // The pointer clears itself when the partner is destroyed, so the command is then disabled
    // without further work.
    CCmdTarget::OnUpdate(ID_EDIT_COMPARENEXT,
                         [this](CCmdUI& ui) { ui.Enable(!m_pCmpView.isNull()); });
    CCmdTarget::OnUpdate(ID_EDIT_COMPARE,
                         [this](CCmdUI& ui) { ui.Enable(!OtherHexDocuments().isEmpty()); });
}

void CHexView::StatusMessage(const QString& text, bool bAlert) {
    emit statusMessage(text, bAlert);
}

// ---- find and replace

void CHexView::FindInView(int s) {
    CHexDoc* pDoc = GetDocument();
    // The search text comes from the shared history, not from a parameter, so callers must have
    // put their text at its front.
    const QStringList& history = BinaryFindHistory().GetEntries();
    if (!pDoc || history.isEmpty())
        return;
    const std::vector<uint8_t> pat = PatternOf(history.front());
    const int d = int(pat.size());
    const uint8_t* pData = pDoc->Data();
    const int nSize = Size();
    // Counting and marking cover the whole data; the start position and the direction play no
    // part.
    if (m_nFindMode == HexCountAll || m_nFindMode == HexMarkAll) {
        int nLast = -1;
        const int64_t nCount = ForEachMatch(pData, nSize, pat, [&](int64_t f) {
            nLast = int(f);
            // Toggling would clear an existing mark, so rows that have one are skipped. Of matches
            // at 33 and 40, both in row 2, only the first toggles.
            if (m_nFindMode == HexMarkAll && !RowHasBookmark(*pDoc, nLast))
                pDoc->ToggleBookmark(nLast, m_nTopRow);
        });
        // The caret ends on the start of the last match, or stays where it was when there is none.
        if (nLast >= 0)
            m_nCaret = nLast;
        if (m_nFindMode == HexCountAll && d > 0)
            ZMessageBox(QString::asprintf("%lld occurance found.", static_cast<long long>(nCount)),
                        QStringLiteral("Find"));
        else
            StatusMessage(QStringLiteral("No more occurances found"), true);
        m_nAnchor = m_nCaret;
        UpdateClient();
        UpdateCaret(true);
        return;
    }
    // Replacing goes forward whatever direction was used last.
    const bool bDown = m_nFindMode == HexReplace || m_bFindDown;
    const int f = int(FindPattern(pData, nSize, pat, s, bDown));
    // On failure the caret stays and any selection collapses onto it.
    if (f < 0) {
        StatusMessage(QStringLiteral("No more occurances found"), true);
        m_nAnchor = m_nCaret;
        UpdateClient();
        UpdateCaret(true);
        return;
    }
    // The caret goes to the start of the match and the anchor to its end: 3 bytes found at 100
    // give caret 100 and anchor 103. The replacement below acts on this selection, so it must be
    // set first.
    m_nCaret = f;
    m_nAnchor = f + d;
    if (m_nFindMode == HexReplace) {
        const std::vector<uint8_t> rep = PatternOf(m_strReplace);
        // An empty replacement means that the match is removed.
        if (rep.empty())
            DeleteSelection();
        else
            InsertAtSelection(rep.data(), int(rep.size()));
    }
    UpdateClient();
    UpdateCaret(true);
}

void CHexView::OnFindNext(bool bDown) {
    m_nFindMode = HexFind;
    m_bFindDown = bDown;
    if (BinaryFindHistory().GetEntries().isEmpty())
        return;
    // Starts outside the current match so that it is not found again: with 100 to 103 selected,
    // down starts at 103 and up at 99. The lower bound keeps a match at 0 from giving -1.
    if (bDown)
        FindInView(std::max(m_nAnchor, m_nCaret));
    else
        FindInView(std::max(0, std::min(m_nAnchor, m_nCaret) - 1));
}

void CHexView::OnEditFind() {
    CHexFindDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted || dlg.Pattern().isEmpty())
        return;
    // Mode and direction come from the dialog, so this one call may find, count or mark.
    m_nFindMode = dlg.Mode();
    m_bFindDown = dlg.Down();
    FindInView(m_nCaret);
}

void CHexView::OnEditReplace() {
    CHexReplaceDlg dlg(HasSelection(), m_strReplace, this);
    // Both callbacks may hold the dialog by reference, since it outlives the exec call during
    // which they are used.
    dlg.m_fnReplace = [this, &dlg] {
        m_nFindMode = HexReplace;
        m_bFindDown = true;
        m_strReplace = dlg.Replacement();
        FindInView(m_nCaret);
    };
    dlg.m_fnReplaceAll = [this, &dlg] {
        m_strReplace = dlg.Replacement();
        ReplaceAll(dlg.InSelection());
    };
    const int nResult = dlg.exec();
    // Kept after a cancel too, so the next dialog starts with the same replacement.
    m_strReplace = dlg.Replacement();
    // Accepting this dialog searches forward without replacing; the replacing itself is done in
    // the callbacks.
    if (nResult == QDialog::Accepted) {
        m_nFindMode = HexFind;
        m_bFindDown = true;
        FindInView(m_nCaret);
    }
}

void CHexView::ReplaceAll(bool bInSelection) {
    CHexDoc* pDoc = GetDocument();
    const QStringList& history = BinaryFindHistory().GetEntries();
    if (!pDoc || history.isEmpty())
        return;
    // The bounds are fixed before the edit, as offsets into the data as it stands then.
    const int nFrom = bInSelection ? SelStart() : 0;
    const int nTo = bInSelection ? SelEnd() : Size();
    int64_t nCount = 0;
    {
        // The block ends the scope before the caret is placed below; until then the view's own
        // edits do not move it by themselves.
        const auto own = OwnEdit();
        nCount =
            ReplaceAllBytes(*pDoc, nFrom, nTo, PatternOf(history.front()), PatternOf(m_strReplace));
    }
    // Without a replacement the caret and selection stay as they were.
    if (nCount == 0) {
        StatusMessage(QStringLiteral("No more occurances found"), true);
        return;
    }
    // Replacements may change the length, so the old end of the range no longer means anything;
    // the selection collapses to the start of the range.
    m_nCaret = m_nAnchor = std::min(nFrom, Size());
    UpdateClient();
    UpdateCaret(true);
    StatusMessage(QString::asprintf("%lld occurances replaced.", static_cast<long long>(nCount)),
                  false);
}

void CHexView::FindFromBox(QComboBox* pBox) {
    const QString text = pBox->currentText();
    if (text.isEmpty()) {
        ZBeep();
        return;
    }
    // Must come before the search, since FindInView reads the newest history entry.
    BinaryFindHistory().Add(text);
    BinaryFindHistory().FillCombo(pBox);
    // Set again after the list has been refilled, so that the box shows the text being searched
    // for.
    pBox->setEditText(text);
    m_nFindMode = HexFind;
    m_bFindDown = true;
    setFocus();
    FindInView(m_nCaret);
}

// ---- go to, insert, properties

void CHexView::OnEditGoto() {
    // The selection collapses before the dialog opens and stays collapsed when the dialog is
    // cancelled.
    if (HasSelection()) {
        m_nAnchor = m_nCaret;
        UpdateClient();
    }
    CGotoDlg dlg(CGotoDlg::PositionMode, GotoText(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Remembers the text as entered, not the clamped position, for the next Go To in whichever
    // view opens it.
    GotoText() = dlg.Text();
    // A negative position would stand before the data.
    m_nCaret = m_nAnchor = std::clamp(dlg.Value(), 0, Size());
    UpdateClient();
    UpdateCaret(true);
}

void CHexView::OnEditInsert() {
    CHexDoc* pDoc = GetDocument();
    // The command is disabled in this case as well; the check here covers direct calls.
    if (!pDoc || !pDoc->m_bCanResize)
        return;
    CHexInsertDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted || dlg.Run().empty())
        return;
    // A very long run can exhaust memory. Catching that here gives the user a message instead of
    // letting the exception leave the command handler.
    try {
        // The whole run is one insertion: one undo record, one move of the tail.
        InsertAtSelection(dlg.Run().data(), int(dlg.Run().size()));
    } catch (const std::bad_alloc&) {
        ZMessageBox(QStringLiteral("Please fill the form correctly!"), QStringLiteral("Warning:"),
                    ZMB_OK | ZMB_ICONERROR);
    }
}

void CHexView::OnViewProperties() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // Accepting the dialog allows the size to change, which in turn enables Insert in the command
    // route and in the context menu. Nothing here switches it off again.
    CHexPropertiesDlg dlg(pDoc->GetPathName(), Size(), this);
    if (dlg.exec() == QDialog::Accepted)
        pDoc->m_bCanResize = true;
}

void CHexView::OnEditCrc() {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // Receives the whole data along with the selection bounds, which are equal when nothing is
    // selected.
    CHexCrcDlg dlg(pDoc->Data(), Size(), SelStart(), SelEnd(), this);
    dlg.exec();
}

// ---- compare

QList<CHexDoc*> CHexView::OtherHexDocuments() const {
    QList<CHexDoc*> docs;
    // FrameOf takes a non-const widget; the view is only looked up, not changed.
    CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(const_cast<CHexView*>(this));
    CMdiMainFrame* pMain = pFrame ? pFrame->GetMainFrame() : nullptr;
    CHexDoc* pThis = GetDocument();
    // Without a main window there are no other documents to offer, and the empty list disables the
    // compare command.
    if (!pMain || !pThis)
        return docs;
    for (CMdiChildFrame* pOther : pMain->ChildFrames()) {
        auto* pDoc = qobject_cast<CHexDoc*>(pOther->GetDocument());
        // A document shown in several windows is listed once, and one bearing this document's name
        // is left out.
        if (pDoc && pDoc != pThis && !docs.contains(pDoc) && DocName(pDoc) != DocName(pThis))
            docs.append(pDoc);
    }
    return docs;
}

// Links are kept in pairs, so former partners are released before the new link is made. If A is
// paired with B, and C with D, pairing A with C clears the links in B and D. A null partner just
// ends the present pairing, and pairing the same two again only resets their positions.
void CHexView::SetComparePartner(CHexView* pOther, int nMyPos, int nOtherPos) {
    if (m_pCmpView && m_pCmpView != pOther)
        m_pCmpView->m_pCmpView = nullptr;
    if (pOther && pOther->m_pCmpView && pOther->m_pCmpView != this)
        pOther->m_pCmpView->m_pCmpView = nullptr;
    m_pCmpView = pOther;
    m_nCmpPos = nMyPos;
    if (pOther) {
        pOther->m_pCmpView = this;
        pOther->m_nCmpPos = nOtherPos;
    }
}

void CHexView::OnEditCompare() {
    CHexDoc* pThis = GetDocument();
    const QList<CHexDoc*> docs = OtherHexDocuments();
    if (!pThis)
        return;
    QStringList names;
    for (CHexDoc* pDoc : docs)
        names << DocName(pDoc);
    CHexCompareDlg dlg(DocName(pThis), names, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The names were added in the order of the documents, so the dialog's index fits both lists.
    const QList<CHexView*> views = docs.at(dlg.Other())->HexViews();
    if (views.isEmpty())
        return;
    CHexView* pOther = views.front();
    // Must precede CompareNext, which takes the partner and both start positions from this link.
    SetComparePartner(pOther, dlg.Offset1(), dlg.Offset2());
    TileWith(pOther);
    CompareNext();
}

// The two document windows one above the other, each as wide as the main window's area.
void CHexView::TileWith(CHexView* pOther) {
    CMdiChildFrame* pMine = CMdiChildFrame::FrameOf(this);
    CMdiChildFrame* pTheirs = CMdiChildFrame::FrameOf(pOther);
    CMdiMainFrame* pMain = pMine ? pMine->GetMainFrame() : nullptr;
    // Two views inside one document window cannot be tiled against each other.
    if (!pMain || !pTheirs || pMine == pTheirs)
        return;
    const QSize area = pMain->MdiArea()->viewport()->size();
    const int h = area.height() / 2;
    // Maximized or minimized windows are restored first, so that the geometry set below takes
    // effect on normal windows.
    for (CMdiChildFrame* p : {pMine, pTheirs})
        if (p->isMaximized() || p->isMinimized())
            p->showNormal();
    pMine->setGeometry(0, 0, area.width(), h);
    // The lower window takes what the halving leaves: a height of 701 is split into 350 and 351.
    pTheirs->setGeometry(0, h, area.width(), area.height() - h);
}

// Each view stores the position where its next comparison starts, so repeated calls step through
// the differences. The positions may differ between the two, as the compare dialog takes an offset
// for each.
void CHexView::CompareNext() {
    CHexView* pOther = m_pCmpView;
    CHexDoc* pDoc = GetDocument();
    CHexDoc* pOtherDoc = pOther ? pOther->GetDocument() : nullptr;
    if (!pDoc || !pOtherDoc)
        return;
    const int L1 = pDoc->Size();
    const int L2 = pOtherDoc->Size();
    const CHexDiff d =
        NextDifference(pDoc->Data(), L1, m_nCmpPos, pOtherDoc->Data(), L2, pOther->m_nCmpPos);
    const int p = int(d.p), q = int(d.q);
    // This document has run out. With sizes 10 and 12 and q at 10, the partner's byte 10 is
    // selected and its next start becomes 11, while the caret here waits at the end, 10. The
    // message appears only when the partner is exhausted too.
    if (p >= L1) {
        m_nCmpPos = p;
        pOther->m_nCmpPos = q;
        // The partner's bytes past this document's end are differences too, one at a time.
        if (q < L2) {
            pOther->m_nCmpPos = q + 1;
            pOther->SelectWithinData(q, q + 1);
            m_nCaret = m_nAnchor = L1;
            UpdateClient();
            UpdateCaret(true);
            return;
        }
        ZMessageBox(QStringLiteral("No more differences found"),
                    QCoreApplication::applicationName());
        return;
    }
    // One past the difference, or the next call would stop at the same byte again.
    m_nCmpPos = p + 1;
    SelectWithinData(p, p + 1);
    if (q < L2) {
        pOther->m_nCmpPos = q + 1;
        pOther->SelectWithinData(q, q + 1);
    } else {
        // The partner is the shorter one: its position is not advanced, and it shows an empty
        // selection at its end while this view goes on.
        pOther->m_nCmpPos = q;
        pOther->SelectWithinData(L2, L2);
    }
    pOther->UpdateClient();
}
