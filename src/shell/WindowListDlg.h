// The Window-list dialog (template 192): the document windows of an MDI area with Activate,
// Save, Close Window(s) and the two tilings of the selected windows.
//
//   CWindowListDlg dlg(pMainFrame->MdiArea(), pMainFrame);
//   dlg.exec();
#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

#include <functional>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

class CWindowListDlg : public QDialog {
    Q_OBJECT
public:
    // Saves the document of a window; true when saved.
    using SaveHandler = std::function<bool(QMdiSubWindow* pWindow)>;

    explicit CWindowListDlg(QMdiArea* pArea, QWidget* pParent = nullptr);

    // Replaces the default save: the framework document's save, asking for a name when the
    // document has none or its file is read-only.
    void SetSaveHandler(SaveHandler fn) { m_fnSave = std::move(fn); }

    QListWidget* List() const { return m_pList; }
    QPushButton* Button(int nId) const; // 1096, 2, 3, 8, 5, 6

    void FillList();
    QList<QMdiSubWindow*> SelectedWindows() const;
    void OnActivate();
    void OnSave();
    void OnCloseWindows();
    void OnTile(bool bHorizontal);

    // The rectangles for n tiled windows in area: horizontally they stack as rows, vertically
    // they stand side by side; from four windows on they form a grid of isqrt(n) bands.
    static QList<QRect> TileRects(const QRect& area, int nCount, bool bHorizontal);
    static bool SaveDocumentOf(QMdiSubWindow* pWindow);

private:
    QMdiArea* m_pArea;
    QListWidget* m_pList;
    SaveHandler m_fnSave;

    QPushButton* AddButton(int nId, const QString& text);
    QMdiSubWindow* WindowOf(int nRow) const;
};
