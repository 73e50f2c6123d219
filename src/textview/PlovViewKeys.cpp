/*
 * Turns key presses and input-method text into caret moves, commands and typed characters. A key
 * press is offered in turn to the incremental search, the movement keys, the character handler and
 * the base class, and the first of them to take it ends the chain. Committed input-method text is
 * wrapped in a made-up key press and enters the same chain. The overwrite flag that Insert flips
 * here is handed on with each typed character.
 */
#include "textview/PlovView.h"

#include "common/Ansi.h"
#include "framework/Beep.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "text/PlovDoc.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

// ---- keys

CCmdRoute CPlovView::Route() const {
    if (CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(const_cast<CPlovView*>(this)))
        if (CMdiMainFrame* pMain = pFrame->GetMainFrame())
            return pMain->CommandRoute();
    // With no frame to supply a route, the view stands first and its document, if there is one,
    // follows.
    CCmdRoute route{const_cast<CPlovView*>(this)};
    if (CView::GetDocument())
        route.append(CView::GetDocument());
    return route;
}

bool CPlovView::RunCommand(int nID) {
    return RouteCommand(Route(), nID);
}

// Returns true only when the key was used up; keyPressEvent then ends the incremental search and
// updates the caret.
bool CPlovView::HandleMoveKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    static const std::pair<int, ETextKey> kMoves[] = {
        {Qt::Key_Left, ETextKey::Left},     {Qt::Key_Right, ETextKey::Right},
        {Qt::Key_Up, ETextKey::Up},         {Qt::Key_Down, ETextKey::Down},
        {Qt::Key_Home, ETextKey::Home},     {Qt::Key_End, ETextKey::End},
        {Qt::Key_PageUp, ETextKey::PageUp}, {Qt::Key_PageDown, ETextKey::PageDown},
    };
    for (const auto& [key, move] : kMoves)
        if (e->key() == key) {
            MoveKey(move, shift, ctrl);
            return true;
        }
    switch (e->key()) {
    case Qt::Key_Insert:
        // With Shift or Ctrl held, Insert and Delete are not editing keys here; false passes them
        // on along the chain.
        if (shift || ctrl)
            return false;
        s_bOverwrite = !s_bOverwrite;
        emit overwriteChanged(s_bOverwrite);
        return true;
    case Qt::Key_Delete:
        if (shift || ctrl)
            return false;
        DeleteSelection();
        return true;
    default:
        return false;
    }
}

void CPlovView::keyPressEvent(QKeyEvent* e) {
    if (!GetDocument()) {
        e->ignore();
        return;
    }
    if (HandleIncSearchKey(e))
        return;
    // The keys the view moves with end an incremental search; so does Escape.
    if (HandleMoveKey(e)) {
        EndIncSearch();
        UpdateCaret(true);
        return;
    }
    // Escape is not used up here: it goes on to HandleCharacter, so one press can end the search
    // and also collapse the selection.
    if (e->key() == Qt::Key_Escape)
        EndIncSearch();
    if (HandleCharacter(e))
        return;
    CView::keyPressEvent(e);
}

// The hook, when set, goes first; the selection collapses only if it returns false.
void CPlovView::Escape() {
    if (s_fnEscape && s_fnEscape())
        return;
    CollapseSelection();
}

bool CPlovView::HandleCharacter(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = e->key();
    // Shift with the bracket key may be reported as a brace, so both key codes are accepted, and
    // Shift itself is passed on to MatchBrace.
    if (ctrl && (key == Qt::Key_BracketRight || key == Qt::Key_BraceRight)) {
        if (!MatchBrace(shift))
            ZBeep();
        return true;
    }
    if (ctrl && (key == Qt::Key_A || (key == Qt::Key_5 && (mods & Qt::KeypadModifier)))) {
        SelectAll();
        return true;
    }
    // Tested before the switch, so that Alt with Tab, Backspace or Enter edits nothing and is left
    // to the base class.
    if (mods & Qt::AltModifier)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        Escape();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool unindent = key == Qt::Key_Backtab || shift;
        // A literal tab goes in only when the indent command was not run. A refused unindent
        // inserts nothing, yet the key still counts as handled.
        if (!RunCommand(unindent ? ID_EDIT_UNINDENT : ID_EDIT_INDENT) && !unindent) {
            const char tab = '\t';
            InsertAtCaret(&tab, 1);
        }
        return true;
    }
    case Qt::Key_Backspace:
        Backspace();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return false;
        TypeChar('\n', s_bOverwrite);
        return true;
    default:
        break;
    }
    // Comes after the switch, so Ctrl+Backspace still acts as Backspace while other Ctrl
    // combinations type no text.
    if (ctrl)
        return false;
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    return TypeText(text);
}

bool CPlovView::TypeText(const QString& text) {
    bool typed = false;
    if (Encoding() == ETextEncoding::Utf8) {
        // Going by code points joins surrogate pairs: U+1F600 arrives as two QChars but is typed
        // once, as four bytes.
        for (char32_t cp : text.toUcs4()) {
            char bytes[4];
            const int n = Utf8::Encode(uint32_t(cp), bytes);
            if (n == 0 || (cp < 32 && cp != '\t'))
                continue;
            TypeChar(std::string_view(bytes, size_t(n)), s_bOverwrite);
            typed = true;
        }
        return typed;
    }
    for (QChar qc : text) {
        const int b = UnicodeToAnsi(qc.unicode());
        // Control characters other than tab are dropped. If nothing remains, the false result lets
        // the key reach the base class.
        if (b < 32 && b != '\t')
            continue;
        TypeChar(char(b), s_bOverwrite);
        typed = true;
    }
    return typed;
}

void CPlovView::inputMethodEvent(QInputMethodEvent* e) {
    // As a key with that text, so that an incremental search takes it as well.
    if (GetDocument() && !e->commitString().isEmpty()) {
        // Key code 0 matches no movement or editing key, so unless the search takes the event, its
        // text ends up in TypeText.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, e->commitString());
        keyPressEvent(&key);
    }
    e->accept();
}

QVariant CPlovView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return GetDocument() != nullptr;
    case Qt::ImCursorRectangle:
        return m_caretRect;
    case Qt::ImFont:
        return PlainFont();
    default:
        return CView::inputMethodQuery(query);
    }
}
