// Pane 1 of the output pane: the text that a captured user tool writes. The runner sets the
// heading with SetOutputText and then appends what the tool prints; the end stays in view.
// The text is held as one string with a table of line starts and only the rows in view are
// drawn, so hundreds of megabytes of output cost what the newest part kept costs.
#pragma once

#include <QAbstractScrollArea>
#include <QStringDecoder>

#include <vector>

class CToolOutput : public QAbstractScrollArea {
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
    const QString& OutputText() const { return m_text; }
    void ClearOutput() { SetOutputText(QString()); }
    // Drops the oldest lines so that about nChars remain, with notice as the first line from
    // the first time it drops anything.
    void KeepNewest(qsizetype nChars, const QString& notice);

    int LineCount() const { return int(m_lineStarts.size()); }
    QString Line(int n) const;
    // The selected text, lines joined by LF; empty without a selection.
    QString SelectedText() const;
    void SelectAll();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    QString TakeLines(QString text);
    void AddLineStarts(qsizetype from);
    void UpdateScrollBars();
    void ScrollToEnd();
    qsizetype PosAt(const QPoint& pt) const;
    qsizetype LineEnd(int n) const;
    int LineOf(qsizetype pos) const;
    void Copy() const;

    QString m_text;
    std::vector<qsizetype> m_lineStarts{0};
    qsizetype m_nLongest = 0; // characters in the longest line seen
    qsizetype m_nAnchor = 0, m_nCaret = 0;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    bool m_bDropped = false;
    bool m_bPendingCR = false; // the last chunk ended in CR: an LF next is part of its end
};
