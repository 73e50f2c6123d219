#pragma once

#include "common/ChangeStream.h"
#include "framework/SettingsValues.h"
#include "framework/View.h"
#include "hex/HexCellAtlas.h"
#include "hex/HexLayout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRawFont>
#include <QString>
#include <QVector>

#include <functional>

class CHexDoc;
class CHexDocCore;
class QComboBox;
class QMenu;
class QScrollBar;

// What the hex view takes from the settings; it reads them, never writes.
struct CHexViewOptions {
    explicit CHexViewOptions(const CSettings& s = CSettings());

    int m_nHexBytesPerCol;
    bool m_bHexShowPos;
    QColor m_clrBG;
    QColor m_clrFG;
    QColor m_clrSelBg;
    QColor m_clrSelFg;
    QColor m_clrGutter;
};

// "Pos: %Xh (%d)", or with a selection "Pos: %Xh (%d), Len= %Xh (%d)".
QString HexPositionText(int nOffset, int nSelLen);

// Rows of 16 bytes: offset column, hex digits in groups, characters. Owns the
// caret, the selection and the editing of both panes.
class CHexView : public CView {
    Q_OBJECT
public:
    explicit CHexView(QWidget* pParent = nullptr);
    ~CHexView() override;

    CHexDoc* GetDocument() const;
    void SetOptions(const CHexViewOptions& opts);
    const CHexViewOptions& Options() const { return m_opts; }

    // Positions in widget pixels of the text area (before the horizontal offset).
    QPoint PosToPoint(int nPos, int nPane) const;
    // x already includes the horizontal offset; sets m_nPane.
    int HitTest(int x, int y);

    void SetTopRow(int nRow);
    void UpdateCaret(bool bScroll);
    int VisibleRows() const;
    int HScrollLimit() const;
    void OnHScrollChanged();
    void RedrawRows(int first, int last);

    // Both return false when the document refused the edit.
    bool InsertAtSelection(const uint8_t* pBytes, int nLen);
    bool OverwriteAtSelection(uint8_t value);
    void DeleteSelection();
    // Extends the data when the range passes its end (for edits).
    void SelectRange(int a, int b);
    // Anchor a, caret b, both clamped to the data.
    void SelectWithinData(int a, int b);
    int SelStart() const { return std::min(m_nAnchor, m_nCaret); }
    int SelEnd() const { return std::max(m_nAnchor, m_nCaret); }
    bool HasSelection() const { return m_nAnchor != m_nCaret; }

    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnBookmarkToggle();
    void OnBookmarkNext();

    // Find and replace, go to, insert, compare, checksums and properties (HexViewTools.cpp).
    // Searches with the newest binary history entry from s in the view's mode and direction.
    void FindInView(int s);
    void OnFindNext(bool bDown);
    void OnEditFind();
    void OnEditReplace();
    void ReplaceAll(bool bInSelection);
    // Enter in the toolbar find box: its text becomes the newest entry and is searched for.
    void FindFromBox(QComboBox* pBox);
    void OnEditGoto();
    void OnEditInsert();
    void OnViewProperties();
    void OnEditCrc();
    void OnEditCompare();
    void CompareNext();
    // Both views point at each other; former partners of either are let go.
    void SetComparePartner(CHexView* pOther, int nMyPos, int nOtherPos);
    CHexView* ComparePartner() const { return m_pCmpView; }

    void OnInitialUpdate() override;
    bool GetPosition(int& nCaret, int& nTop) const override {
        return (nCaret = m_nCaret, nTop = m_nTopRow, true);
    }
    // The second row continues the first: top row, caret and selection.
    void ContinueFrom(const CView& first) override;
    void OnUpdate(CView* pSender, qintptr lHint, void* pHint) override;
    // Top row and caret from the window memory of the last run.
    void RestorePosition(int nTopRow, int nCaret);

    const QString& StatusText() const { return m_strStatus; }
    int LineHeight() const { return m_nLineHeight; }
    int CharWidth() const { return m_nCharWidth; }
    const CHexLayout& Layout() const { return m_layout; }
    // The right-button menu as last built (kept for its owner to inspect).
    QMenu* ContextMenu() const { return m_pMenu; }
    // Rows are drawn by copying pre-drawn character cells where the target
    // allows it; off, every glyph is drawn by the painter.
    void SetCellPainting(bool bOn);
    // Rows of the last paint that came from the cells.
    int CellRowsPainted() const { return m_nCellRows; }

    // Esc first asks this (full screen, output bar); when it returns false the
    // selection collapses.
    std::function<bool()> m_fnEscape;

    int m_nTopRow = 0;
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nPane = 1;
    int m_nLastPos = 0;
    int m_nFindMode = 0; // EHexFindMode
    bool m_bFindDown = true;
    QString m_strReplace;
    int m_nCmpPos = 0;

signals:
    void statusTextChanged(const QString& text);
    void binaryPosition(int nOffset, int nSelLen);
    void overwriteChanged(bool bOverwrite);
    void focusGained();
    // A message for the status bar; an alert is emphasised and beeps.
    void statusMessage(const QString& text, bool bAlert);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    int Size() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void RefreshLayout();
    void UpdateScrollBars();
    void LayoutScrollBars() override;
    void OnVScrollAction(int nAction);
    void OnHScrollAction(int nAction);
    void ScrollHorzTo(int nPixels);
    void UpdateStatus();
    void MoveCaret(int nPos, bool bShift);
    bool HandleNavigationKey(QKeyEvent* pEvent);
    bool HandleAccelerator(QKeyEvent* pEvent);
    void HandleChar(unsigned char ch);
    void TypeHexDigit(int v);
    void DragTo(const QPoint& pt);
    void ShowContextMenu(const QPoint& pt);
    void RunCommand(int nID);
    void PaintRow(class QPainter& p, int nWinRow, int nWidth);
    void PaintCaret(QPainter& p);
    void DrawRun(QPainter& p, const char* pText, int n, int x, int y);
    bool PaintCellRows(QPainter& p, int first, int last, int nHScroll);
    bool PrepareCells(QPainter& p);
    void ComposeRow(const std::string& text, const std::vector<char>& sel, int yBand, int nHScroll);
    void BlitBand(QPainter& p, int from, int to, int nHScroll);
    void PaintBookmarks(QPainter& p, int nWinRow);
    void RepaintWindowRows(int first, int last);
    // Repaints the rows, not the scroll bars.
    void UpdateClient();
    // Keeps caret, selection and top row on their bytes through a change of the document.
    void FollowChange(const CChange& change);
    // Edits of this view: reported as typing, caret placed by the view (see COwnEditScope).
    COwnEditScope<CHexDocCore> OwnEdit();
    void RegisterToolCommands();
    void StatusMessage(const QString& text, bool bAlert);
    QList<CHexDoc*> OtherHexDocuments() const;
    void TileWith(CHexView* pOther);

    CHexViewOptions m_opts;
    CHexLayout m_layout;
    QFont m_font;
    int m_nLineHeight = 12;
    int m_nCharWidth = 6;
    int m_nAscent = 9;
    QRawFont m_rawFont;
    QVector<quint32> m_glyphs; // glyph of each byte value, for drawing without shaping
    bool m_bCellPainting = true;
    CHexCellAtlas m_cells;    // FGColor on BGColor
    CHexCellAtlas m_selCells; // SelFgColor on SelBgColor
    QImage m_band;            // a few rows composed from cells
    int m_nCellRows = 0;
    QScrollBar* m_pVScroll;
    QScrollBar* m_pHScroll;
    bool m_bDragging = false;
    QString m_strStatus;
    QMenu* m_pMenu = nullptr;
    int m_nOwnEdits = 0;           // own edit scopes alive
    int m_nTopByte = 0;            // the byte the top row follows (when still in that row)
    QPointer<CHexView> m_pCmpView; // cleared when the partner goes
};
