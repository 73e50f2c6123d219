// The main window's status bar: the message pane, the position pane (106), "CAP" and "OVR",
// each drawn from its pane record.
#pragma once

#include <QLabel>
#include <QStatusBar>

// How a pane is drawn: flags bit 0 text (else a bar filled m_nPercent percent), bit 1 or 3
// the record's text colour, bit 2 its background colour.
struct CPaneRecord {
    unsigned m_nFlags = 1;
    QColor m_clrBack;
    QColor m_clrText;
    int m_nPercent = 0;
};

class CStatusPane : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    CPaneRecord m_record;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

class CStatusBarEx : public QStatusBar {
    Q_OBJECT
public:
    enum EPane { paneMessage, panePosition, paneCaps, paneOvr, paneCount };

    explicit CStatusBarEx(QWidget* pParent = nullptr);

    CStatusPane* Pane(int nPane) const { return m_panes[nPane]; }
    void SetPaneText(int nPane, const QString& text);
    void EnablePane(int nPane, bool bEnable);
    const CPaneRecord& PaneRecord(int nPane) const { return m_panes[nPane]->m_record; }
    void SetPaneRecord(int nPane, const CPaneRecord& record);

    // The position pane is as wide as its text.
    void SetPositionText(const QString& text);
    // nChar: the character column of a UTF-8 document, shown after "Col"; -1 for none.
    void ShowTextPosition(int nLine, int nColumn, int nSelLength, int nChar = -1);
    void ShowBinaryPosition(qint64 nOffset, qint64 nSelLength);
    // An alert draws the pane white on dark blue until the next message, and beeps.
    void ShowStatusMessage(const QString& text, bool bAlert);

private:
    CStatusPane* m_panes[paneCount];
};
