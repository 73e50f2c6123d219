#include "tools/ToolOutput.h"

#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

CToolOutput::CToolOutput(QWidget* pParent) : QPlainTextEdit(pParent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString CToolOutput::TakeLines(QString text) {
    if (m_bPendingCR && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    m_bPendingCR = text.endsWith(QLatin1Char('\r'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void CToolOutput::SetOutputText(const QString& text) {
    m_bPendingCR = false;
    m_bDropped = false;
    m_decoder.resetState();
    setPlainText(TakeLines(text));
    moveCursor(QTextCursor::End);
}

void CToolOutput::AppendOutput(const QString& text) {
    const QString lines = TakeLines(text);
    if (lines.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    setTextCursor(cursor);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CToolOutput::AppendOutputBytes(const QByteArray& bytes) {
    AppendOutput(m_decoder.decode(bytes));
}

void CToolOutput::KeepNewest(qsizetype nChars, const QString& notice) {
    QTextDocument* pDoc = document();
    const qsizetype nNow = pDoc->characterCount();
    if (nNow <= nChars)
        return;
    // A quarter more goes at once, so that a steady stream trims seldom.
    const qsizetype nDrop = nNow - nChars * 3 / 4;
    QTextCursor cursor(pDoc);
    const int nNoticeEnd = m_bDropped ? int(notice.size()) + 1 : 0;
    cursor.setPosition(nNoticeEnd);
    cursor.setPosition(int(std::min<qsizetype>(nNoticeEnd + nDrop, nNow - 1)),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!m_bDropped) {
        cursor.setPosition(0);
        cursor.insertText(notice + QLatin1Char('\n'));
        m_bDropped = true;
    }
    moveCursor(QTextCursor::End);
}
