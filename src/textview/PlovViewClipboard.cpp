// Plain-text Copy, Cut and Paste of the text view.
#include "textview/PlovView.h"

#include "common/Ansi.h"
#include "framework/AnsiText.h"
#include "framework/Ids.h"
#include "text/PlovDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include <climits>
#include <new>
#include <string>

namespace {

const QMimeData* ClipboardText() {
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    return pData && pData->hasText() ? pData : nullptr;
}

// The command of a clipboard key of the accelerator table, or 0.
int ClipboardCommand(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (e.key()) {
        case Qt::Key_C:
        case Qt::Key_Insert:
            return ID_EDIT_COPY;
        case Qt::Key_X:
            return ID_EDIT_CUT;
        case Qt::Key_V:
            return ID_EDIT_PASTE;
        default:
            return 0;
        }
    }
    if (mods == Qt::ShiftModifier) {
        if (e.key() == Qt::Key_Delete)
            return ID_EDIT_CUT;
        if (e.key() == Qt::Key_Insert)
            return ID_EDIT_PASTE;
    }
    return 0;
}

} // namespace

std::string CPlovView::IncomingBytes(const QString& text) const {
    const qsizetype nul = text.indexOf(QChar(0));
    const QString s = nul < 0 ? text : text.left(nul);
    if (Encoding() == ETextEncoding::Utf8)
        return DocTextFromQString(s, ETextEncoding::Utf8);
    std::string out;
    out.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        const int b = UnicodeToAnsi(c.unicode());
        out += b < 0 || c.isSurrogate() ? '?' : char(b);
    }
    return out;
}

QString CPlovView::CharsOf(int lo, int hi) const {
    return DocTextToQString(Text() + lo, hi - lo, Encoding());
}

namespace {
// The bytes of a UTF-8 document's text beside its characters: what an invalid byte was.
const QString kUtf8Bytes = QStringLiteral("application/x-zandrel-utf8-bytes");
} // namespace

QMimeData* CPlovView::TextMimeData(int lo, int hi) const {
    auto* pData = new QMimeData;
    pData->setText(CharsOf(lo, hi));
    if (Encoding() == ETextEncoding::Utf8)
        pData->setData(kUtf8Bytes, QByteArray(Text() + lo, hi - lo));
    return pData;
}

std::string CPlovView::IncomingBytes(const QMimeData& data) const {
    const QString text = data.text();
    if (Encoding() == ETextEncoding::Utf8 && data.hasFormat(kUtf8Bytes)) {
        // Only while they still stand for the text offered beside them.
        const QByteArray bytes = data.data(kUtf8Bytes);
        if (!bytes.contains('\0') &&
            DocTextToQString(bytes.constData(), bytes.size(), ETextEncoding::Utf8) == text)
            return bytes.toStdString();
    }
    return IncomingBytes(text);
}

void CPlovView::RegisterClipboardCommands() {
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    auto withSelection = [this](CCmdUI& ui) { ui.Enable(GetDocument() && HasSelection()); };
    CCmdTarget::OnUpdate(ID_EDIT_COPY, withSelection);
    CCmdTarget::OnUpdate(ID_EDIT_CUT, withSelection);
    CCmdTarget::OnUpdate(ID_EDIT_PASTE,
                         [this](CCmdUI& ui) { ui.Enable(GetDocument() && ClipboardText()); });
}

bool CPlovView::event(QEvent* pEvent) {
    // Tab is the view's own key: the shortcut map would give it to Ctrl+I (the same control
    // character).
    if (pEvent->type() == QEvent::ShortcutOverride) {
        const auto* e = static_cast<QKeyEvent*>(pEvent);
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            pEvent->accept();
            return true;
        }
    }
    if (pEvent->type() == QEvent::KeyPress && GetDocument()) {
        if (const int nID = ClipboardCommand(*static_cast<QKeyEvent*>(pEvent))) {
            OnCmdMsg(nID);
            pEvent->accept();
            return true;
        }
    }
    return CView::event(pEvent);
}

bool CPlovView::CopySelection() {
    if (!GetDocument() || !HasSelection())
        return false;
    const QString text = CharsOf(SelStart(), SelEnd());
    QClipboard* pClip = QApplication::clipboard();
    pClip->setMimeData(TextMimeData(SelStart(), SelEnd()));
    // The clipboard gives no status: read it back to know it took the text.
    return pClip->text() == text;
}

void CPlovView::OnEditCopy() {
    CopySelection();
}

void CPlovView::OnEditCut() {
    // Without a selection DeleteSelection would take the byte at the caret, which was never
    // copied.
    if (!GetDocument() || !HasSelection())
        return;
    if (CopySelection())
        DeleteSelection();
}

void CPlovView::OnEditPaste() {
    const QMimeData* pData = ClipboardText();
    if (!GetDocument() || !pData)
        return;
    std::string bytes;
    try {
        bytes = IncomingBytes(*pData);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (bytes.size() > size_t(INT_MAX - Length()))
        return;
    InsertAtCaret(bytes.data(), int(bytes.size()));
}
