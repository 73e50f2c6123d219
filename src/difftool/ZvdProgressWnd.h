#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The process-wide cancel flag: set by the progress window's Cancel, read by the work loops.
bool& ZvdCancelFlag();

// Modeless progress window of the long steps. Its timer cycles the dots of "Processing..."
// and shows the percentage the worker last published.
class CZvdProgressWnd : public QDialog {
    Q_OBJECT
public:
    CZvdProgressWnd(QWidget* pParent, int nTimerMs);

    void Publish(int nPercent) { m_nPercent = nPercent; }
    QLabel* Label() const { return m_pLabel; }
    QProgressBar* Bar() const { return m_pBar; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // One timer tick; the timer calls it.
    void OnTimer();

private:
    void OnCancel();

    QLabel* m_pLabel;
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
    QTimer m_timer;
    int m_nDots = 0;
    int m_nPercent = 0;
};
