// The output pane: a strip of four icon buttons that switches between the directory list,
// the tool output and the two output lists. The buttons of the panes up to the selected one
// stand at the left edge, the others at the right; the selected pane fills the space between.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <array>

class CDirList;
class COutputList;
class CToolOutput;

class COutBarCtrl : public QWidget {
    Q_OBJECT
public:
    enum EPane { paneDirList = 0, paneToolOutput = 1, paneList1 = 2, paneList2 = 3 };
    static constexpr int kPanes = 4;
    static constexpr int kButtonWidth = 20;

    explicit COutBarCtrl(QWidget* pParent = nullptr);

    void SelectPane(int nIndex);
    int SelectedPane() const { return m_nSelected; }
    QWidget* Pane(int nIndex) const { return m_panes[size_t(nIndex)]; }
    CDirList* DirList() const;
    CToolOutput* ToolOutput() const;
    // n = 0 for the first output list (pane 2), 1 for the second (pane 3).
    COutputList* OutputList(int n) const;
    QRect ButtonRect(int nIndex) const;
    const QFont& PaneFont() const { return m_font; }
    // The button icons, a person tells them apart: folder, console, list 1, list 2.
    static QPixmap PaneIcon(int nIndex);

signals:
    void paneSelected(int nIndex);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    void PlacePanes();

    std::array<QWidget*, kPanes> m_panes{};
    std::array<QPixmap, kPanes> m_icons;
    int m_nSelected = 0;
    QFont m_font;
};
