#include "tools/ToolOutput.h"

#include <QScrollBar>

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
