#include "framework/EditCombo.h"

#include "framework/MenuPieces.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

CEditCombo::CEditCombo(QWidget* pParent) : QComboBox(pParent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A history entry must not complete what the user types into a search text.
    setCompleter(nullptr);
    QLineEdit* pEdit = lineEdit();
    // A line edit drops its selection when it loses the focus; only what happens while it has
    // the focus is remembered, and a text set from outside leaves the caret at its end.
    connect(pEdit, &QLineEdit::selectionChanged, this, [this] { Remember(); });
    connect(pEdit, &QLineEdit::cursorPositionChanged, this, [this] { Remember(); });
    connect(pEdit, &QLineEdit::textChanged, this, [this, pEdit] {
        if (HasFocusInWindow())
            Remember();
        else
            m_nSelStart = m_nSelEnd = int(pEdit->text().size());
    });
}

// The window's focus widget, whether or not the window is active just now.
bool CEditCombo::HasFocusInWindow() const {
    return window()->focusWidget() == lineEdit() || window()->focusWidget() == this;
}

void CEditCombo::Remember() {
    QLineEdit* pEdit = lineEdit();
    if (!HasFocusInWindow())
        return;
    if (pEdit->hasSelectedText()) {
        m_nSelStart = pEdit->selectionStart();
        m_nSelEnd = pEdit->selectionEnd();
    } else {
        m_nSelStart = m_nSelEnd = pEdit->cursorPosition();
    }
}

void CEditCombo::InsertAtSelection(const QString& text, int nCaret) {
    QLineEdit* pEdit = lineEdit();
    const QString old = pEdit->text();
    const int lo = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, int(old.size()));
    const int hi = std::clamp(std::max(m_nSelStart, m_nSelEnd), lo, int(old.size()));
    setFocus(Qt::OtherFocusReason);
    pEdit->setText(old.left(lo) + text + old.mid(hi));
    const int caret = lo + (nCaret < 0 ? int(text.size()) : nCaret);
    pEdit->deselect();
    pEdit->setCursorPosition(caret);
    m_nSelStart = m_nSelEnd = caret;
}

void CEditCombo::InsertPiece(const CMenuPiece& piece) {
    InsertAtSelection(QString::fromLatin1(piece.m_text.data(), qsizetype(piece.m_text.size())),
                      piece.m_nCaret);
}

void CEditCombo::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Down && pEvent->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(pEvent);
}
