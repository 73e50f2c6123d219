// Complete Word (Ctrl+Space) of the text view.
#include "textview/PlovView.h"

#include "framework/DataFiles.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "regexp/RegExpBox.h"
#include "text/PlovDoc.h"
#include "textview/CompletePopup.h"
#include "textview/Completion.h"

#include <QFile>

// Completes the word at the caret: its prefix is selected, candidates are gathered from the
// document's store and, when the document has a syntax with a member file, from that file too, and
// the chosen text replaces the selection through InsertAtCaret. A single candidate goes in at
// once, while several open a popup whose callbacks finish the work later. If gathering fails, the
// fault is reported and the member file is shown at the faulty line through the s_fnOpenFileView
// hook; with no hook set, that last step does nothing.
std::function<CView*(const QString&)> CPlovView::s_fnOpenFileView;

namespace {

// The member file's text; false when there is none or it cannot be read.
bool ReadMemberText(const QString& path, std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    text.assign(bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

CCompletePopup* CPlovView::CompletePopup() const {
    return qobject_cast<CCompletePopup*>(m_pComplete.data());
}

void CPlovView::RegisterCompleteCommands() {
    OnCommand(ID_EDIT_COMPLETEWORD, [this] { OnCompleteWord(); });
}

void CPlovView::OnCompleteWord() {
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    if (CCompletePopup* pOld = CompletePopup())
        pOld->Close();
    if (HasSelection()) {
        m_nAnchor = m_nCaret;
        RepaintAll();
    }
    const CTextStore& store = pDoc->Core().m_store;
    // Syntax 0 has no member file. The empty name then keeps ReadMemberText from running, and a
    // null member text goes to GatherCompletion.
    const std::string name = store.m_nSyntax > 0 ? MemberFileName(store.Syntax()) : std::string();
    const QString qName = QString::fromStdString(name);
    std::string member;
    const bool bMember = !name.empty() && ReadMemberText(DataFilePath(qName), member);
    CCompletion c =
        GatherCompletion(store, m_nCaret, bMember ? &member : nullptr, RegExpMessageReporter());
    // The prefix is selected, so the chosen candidate replaces it.
    m_nAnchor = c.m_nPrefixStart;
    RepaintAll();
    UpdateCaret(false);
    if (c.m_error.Failed()) {
        if (!c.m_error.m_strMessage.empty())
            ZMessageBox(QString::fromStdString(c.m_error.m_strMessage),
                        QStringLiteral("Parse Error"), ZMB_OK | ZMB_ICONERROR);
        ShowMemberFileFault(qName, c.m_error.m_nLine);
        return;
    }
    if (c.m_list.Count() == 0)
        return;
    if (c.m_list.Count() == 1) {
        const std::string& text = c.m_list.At(0).m_strText;
        InsertAtCaret(text.data(), int(text.size()));
        return;
    }
    auto* pPopup = new CCompletePopup(this, std::move(c.m_list));
    m_pComplete = pPopup;
    // The callbacks run after this method has returned, when the view may be gone. The QPointer
    // turns null in that case, so they test it before touching the view.
    QPointer<CPlovView> self(this);
    pPopup->m_fnChoose = [self](const std::string& text) {
        if (!self)
            return;
        self->activateWindow();
        self->setFocus();
        self->InsertAtCaret(text.data(), int(text.size()));
    };
    pPopup->m_fnCancel = [self] {
        if (!self)
            return;
        self->activateWindow();
        self->setFocus();
        // The prefix was selected only so that a candidate could replace it; a cancel drops that
        // selection and leaves the caret in place.
        self->m_nAnchor = self->m_nCaret;
        self->RepaintAll();
        self->UpdateCaret(true);
    };
    const QPoint caret(PosToX(m_nCaret) - m_nScrollX, (CaretLine() - m_nTopLine) * LineHeight());
    pPopup->Open(mapToGlobal(caret), LineHeight());
}

// Opens the member file (the user's copy, made from the shipped one) with the faulty line at
// the top and the caret at its start.
void CPlovView::ShowMemberFileFault(const QString& name, int nLine) {
    if (!s_fnOpenFileView)
        return;
    QString path = EditableDataFile(name);
    if (path.isEmpty())
        path = DataFilePath(name);
    auto* pView = qobject_cast<CPlovView*>(s_fnOpenFileView(path));
    if (!pView || !pView->GetDocument())
        return;
    const CPlovDocCore& core = pView->GetDocument()->Core();
    // The fault's line may lie outside the file that was opened: in a file of 120 lines, 500
    // becomes 119 and -1 becomes 0. The inner max keeps the upper bound from falling below 0,
    // which std::clamp does not allow.
    const int line = std::clamp(nLine, 0, std::max(0, core.Lines() - 1));
    const int start = core.LineStart(line);
    pView->SetSelection(start, start);
    pView->SetTopLine(line);
    pView->UpdateCaret(false);
    pView->activateWindow();
    pView->setFocus();
}
