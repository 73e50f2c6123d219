#pragma once

#include "framework/AppSettings.h"
#include "framework/View.h"
#include "regexp/RegExp.h"
#include "textview/TextEditModel.h"
#include "textview/ViewFonts.h"
#include "textview/ViewMetrics.h"

#include <QBasicTimer>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <string>

class CCompletePopup;
class CHistoryList;
class CPlovDoc;
class QPrinter;
struct CScreenFont;
class QMenu;
class QMimeData;
class QPainter;
class QScrollBar;

// "Ln %-5d Col %-4d " (line and byte column from 0), followed by "Char %-4d " when the
// character column nChar is given (UTF-8 documents); "Len %-14d" while selLen > 0.
QString TextPositionText(int nLine, int nCol, int nSelLen, int nChar = -1);

// The window of a text document: paints its rows with the scanner's colours, scrolls, blinks
// the caret, and turns keys, mouse and drops into the editing model's moves and edits (the
// model holds caret, selection and the rules of the keys).
class CPlovView : public CView, public CTextEditModel {
    Q_OBJECT
public:
    // The plain screen face.
    const QFont& PlainFont() const { return m_fonts.Font(0); }
    explicit CPlovView(QWidget* pParent = nullptr);
    ~CPlovView() override;

    CPlovDoc* GetDocument() const;

    // ---- layout and painting
    void CreateFonts();
    void ResetView();
    void UpdateScrollBars();
    void SetTopLine(int nLine) override;
    void ScrollColumns(int n);
    // Window rows [first, last) are painted at the next paint; last -1: to the bottom.
    void PaintRows(int first, int last);
    // x in document pixels, y in client pixels.
    int PointToPos(int x, int y, int& snapX) const;
    int VisibleRows() const override;
    QRect ClientRect() const;
    const CViewMetrics& Metrics() const { return m_metrics; }
    int LineHeight() const { return m_metrics.m_nLineHeight; }

    // ---- caret
    void UpdateCaret(bool bEnsureVisible) override;
    // Caret rectangle in client pixels (empty while hidden).
    QRect CaretRect() const { return m_caretRect; }
    bool IsCaretGrey() const { return m_bGreyCaret; }
    // The caret is placed and in the lit phase of its blink (the grey caret never blinks).
    bool IsCaretShown() const { return m_caretRect.isValid() && (m_bBlinkOn || m_bGreyCaret); }
    bool IsCaretBlinking() const { return m_blinkTimer.isActive(); }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, qintptr lHint, void* pHint) override;
    bool GetPosition(int& nCaret, int& nTop) const override {
        return (nCaret = m_nCaret, nTop = m_nTopLine, true);
    }
    // The new row continues the first one, not the position remembered for the file.
    void ContinueFrom(const CView& first) override;

    const QString& StatusText() const { return m_strStatus; }
    QMenu* ContextMenu() const { return m_pMenu; }

    // Rows painted since the counter was last cleared (tests and benchmarks).
    int m_nPaintedRows = 0;

    int m_nScrollX = 0;
    // ---- search
    // Searches for the newest history string from nStart as m_nFindMode and m_nFindFlags say.
    void RunFind(int nStart);
    // The toolbar find box's Enter: a plain search downwards from the caret, ignoring case.
    void FindFromBox();
    void FindNext(bool bForward);
    void FindWordAtCaret(bool bForward);
    void StartIncSearch();
    void EndIncSearch();
    void ShowNextBookmark();
    void GoToLine();
    // Replaces [pos, pos + nOld) by text as one undo step, keeping the other views on
    // their text; the caret goes to nCaret of the new text.
    void ReplaceSpan(int pos, int nOld, const std::string& text,
                     const std::function<int(int)>& fnMapPos, int nCaret);

    int m_nFindMode = 0; // 0 find, 6 count all, 10 mark all
    int m_nFindFlags = 1;
    CRegExp m_regExp;
    bool m_bIncSearch = false;

    // The search history that every text window shares (set by the application).
    static CHistoryList* s_pSearchHistory;
    // Told when a command changed the history (the toolbar find box is filled again).
    static std::function<void()> s_fnHistoryChanged;
    // Shows a text in the status bar; an alert also beeps. Without it an alert only beeps.
    static std::function<void(const QString&, bool)> s_fnStatusMessage;

    // The overwrite flag of the main frame (shown as "OVR"); shared by all text views.
    static bool s_bOverwrite;
    // Escape first asks this (full screen, output pane); true when it used the key.
    static std::function<bool()> s_fnEscape;
    // Opens a file by name as a document (the shell's OpenDocumentFile).
    static std::function<void(const QString&)> s_fnOpenFile;
    // Told before a view with the keyboard focus reports its caret, so that the status bar
    // follows the view the keys go to even when it missed a focus change (as after a drag).
    static std::function<void(CPlovView*)> s_fnFocusedReport;
    // The X primary selection: read by a middle click, set by selecting (tests replace both).
    static std::function<QString()> s_fnGetPrimary;
    static std::function<void(const QString&)> s_fnSetPrimary;
    // Opens a file as a text document and returns its view (the shell's OpenFileView).
    static std::function<CView*(const QString&)> s_fnOpenFileView;
    // The Complete Word popup while it is open.
    CCompletePopup* CompletePopup() const;
    // Runs a drag with the data and allowed actions; the default is QDrag::exec.
    static std::function<Qt::DropAction(CPlovView*, QMimeData*, Qt::DropActions)> s_fnDragExec;
    // The open text documents, in the order of the document list (the application's).
    static std::function<QList<CPlovDoc*>()> s_fnTextDocuments;
    // Shows the context menu at a global point and returns the chosen action.
    static std::function<QAction*(QMenu*, const QPoint&)> s_fnTrackMenu;
    // Tests: stands for the print dialog (true prints, as OK does).
    static std::function<bool(QPrinter&)> s_fnPrintDialog;
    // Prints the document on printer with its range; false when it could not start.
    bool PrintTo(QPrinter& printer);

    // "Insert file as Text..." of a chosen file: its lines at the caret, or a message.
    bool InsertFile(const QString& path);
    // Compare: marks the lines of this document from nStart and of pOther from nOtherStart
    // that have no counterpart (bookmarks on row 2) and tiles the two windows.
    void CompareWith(CPlovDoc* pOther, int nStart, int nOtherStart);

signals:
    // nChar: the character column in a UTF-8 document, else -1.
    void textPosition(int nLine, int nCol, int nSelLen, int nChar);
    void statusTextChanged(const QString& text);
    void overwriteChanged(bool bOverwrite);
    void focusGained();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    // An input method's commit string is typed; its preedit is left to the method's window.
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool focusNextPrevChild(bool) override { return false; }
    // Clipboard keys that no accelerator took (a view outside the main window).
    bool event(QEvent* pEvent) override;

private:
    void OnSettingChanged(ESetting id);
    CPlovDocCore* DocCore() const override;
    bool VirtualSpace() const override;
    void RepaintLines(int first, int last) override;
    void RepaintAll() override;
    QList<CPlovView*> Siblings() const;
    void RegisterCommands();
    void OnVScrollAction(int nAction);
    void OnHScrollAction(int nAction);
    void PlaceCaret(int x, int y);
    void HideCaret();
    // Lights the caret and starts its blink again from the lit phase.
    void RestartBlink();
    void LayoutScrollBars() override;
    void ReportPosition();
    // Top line and caret from the window memory of the last run; false when not restoring.
    bool RestorePosition();

    // keys
    bool HandleMoveKey(QKeyEvent* pEvent);
    bool HandleCharacter(QKeyEvent* pEvent);
    // Types the characters one by one as the keys do; false when none could be typed.
    bool TypeText(const QString& text);
    void Escape();
    bool RunCommand(int nID);
    CCmdRoute Route() const;

    // edit commands
    void RegisterEditCommands();
    void OnSort();
    void OnInsertFile();
    void OnHelpWord();
    // The word at the caret (selected) as a help keyword of at most 31 bytes; empty if none.
    QString WordForHelp();
    void ShowManPage(const QString& keyword);
    void OnTextCompare();
    // search, bookmarks and go to
    void RegisterFindCommands();
    void ShowFindDialog();
    void ShowReplaceDialog();
    bool HandleIncSearchKey(QKeyEvent* pEvent);
    void ShowIncSearchStatus();
    void StatusMessage(const QString& text, bool bAlert);
    void HistoryChanged();

    // clipboard
    // Text from outside (keys, input method, clipboard, drops, the primary selection) as the
    // document's bytes, up to a first NUL; in the code page a character it lacks becomes one
    // '?'.
    std::string IncomingBytes(const QString& text) const;
    // The same for clipboard or drop data; in a UTF-8 document the bytes offered beside the
    // characters by TextMimeData are taken when they still match, so invalid bytes survive.
    std::string IncomingBytes(const QMimeData& data) const;
    // The bytes [lo, hi) as the characters the view shows for them.
    QString CharsOf(int lo, int hi) const;
    // Those characters for the clipboard or a drag (with the bytes in a UTF-8 document).
    QMimeData* TextMimeData(int lo, int hi) const;
    void RegisterClipboardCommands();
    void OnEditCopy();
    // Copies the selection as text; false when the clipboard did not take it.
    bool CopySelection();
    void OnEditCut();
    void OnEditPaste();
    void RegisterExportCommands();
    void RegisterPrintCommands();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePageSetup();
    CScreenFont ScreenFont() const;
    void OnCopyAsRtf();
    void OnCopyAsHtml();
    void OnFileExport();

    // Complete Word
    void RegisterCompleteCommands();
    void OnCompleteWord();
    void ShowMemberFileFault(const QString& name, int nLine);

    // mouse and drag
    int MouseCaretX(int pos, int x) const;
    void DragSelectTo(const QPoint& pt);
    void StartDrag();
    void ShowContextMenu(const QPoint& pt);
    QString OpenNameAt(int pos) const;
    int DropOffset(const QPoint& pt, int& snapX) const;

    void FollowCurrentLine(int line);
    void PastePrimaryAt(const QPoint& pt);
    void PublishPrimary();
    // The line-number margin left of the gutter (0 while it is off) and what it takes from
    // the client: document x = client x - TextOriginX().
    int TextOriginX() const { return m_nMarginWidth - m_nScrollX; }
    int DocX(int x) const { return x - TextOriginX(); }
    QRect TextRect() const;
    void FollowMarginWidth();
    void PaintMargin(QPainter& p, const QRect& clip);

    CViewFonts m_fonts;
    int m_nHighlightLine = -1; // the line painted as current, -1 for none
    int m_nMarginWidth = 0;
    bool m_bPrimaryPending = false;
    int m_nPrimaryLo = -1, m_nPrimaryHi = -1; // the range last made the primary selection
    QScrollBar* m_pVScroll;
    QScrollBar* m_pHScroll;
    QRect m_caretRect;
    bool m_bCaretOn = false;
    bool m_bBlinkOn = true;
    QBasicTimer m_blinkTimer;
    bool m_bGreyCaret = false;
    bool m_bFontsMade = false;
    bool m_bCaptured = false;
    bool m_bDragPending = false; // pressed inside the selection
    int m_nPressPos = 0;
    QPoint m_pressPoint;
    QString m_strStatus;
    QMenu* m_pMenu = nullptr; // owned by the view (child widget)
    int m_nWheelRest = 0;
    QPointer<QWidget> m_pComplete; // a CCompletePopup
};
