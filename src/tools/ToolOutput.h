// Pane 1 of the output pane: the text that a captured user tool writes. The runner sets the
// heading with SetOutputText and then appends what the tool prints; the end stays in view.
#pragma once

#include <QPlainTextEdit>
#include <QStringDecoder>

class CToolOutput : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CToolOutput(QWidget* pParent = nullptr);

    // Replaces the whole text (CR LF and lone CR become line ends).
    void SetOutputText(const QString& text);
    // Adds text at the end and scrolls so that the end is visible.
    void AppendOutput(const QString& text);
    // Adds a tool's output bytes (UTF-8); a character or a CR LF cut between two chunks is
    // put together again.
    void AppendOutputBytes(const QByteArray& bytes);
    QString OutputText() const { return toPlainText(); }
    void ClearOutput() { SetOutputText(QString()); }

private:
    QString TakeLines(QString text);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    bool m_bPendingCR = false; // the last chunk ended in CR: an LF next is part of its end
};
