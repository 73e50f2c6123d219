// The popup list of Complete Word: the sorted candidates with their pictures, and the tip of
// the selected member's description. Enter, Space or a double-click choose; Escape and the
// loss of the focus close it.
#pragma once

#include "textview/CompleteList.h"
#include "textview/CompletePlace.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class CTipWnd;
class QListWidget;

class CCompletePopup : public QWidget {
    Q_OBJECT
public:
    CCompletePopup(QWidget* pOwner, CCompleteList list);
    ~CCompletePopup() override;

    // Called with the chosen text (bytes) once, after the popup has closed.
    std::function<void(const std::string&)> m_fnChoose;
    // Called when Escape closed the popup.
    std::function<void()> m_fnCancel;

    // Places the popup below the caret's line (caretTop: the caret's top in global
    // coordinates), shows it, selects item 0 and gives the list the focus.
    void Open(const QPoint& caretTop, int nLineHeight);
    // Hides and deletes the popup later; nothing more is chosen.
    void Close();

    QListWidget* List() const { return m_pList; }
    CTipWnd* Tip() const { return m_pTip; }
    const CCompleteList& Candidates() const { return m_list; }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void Choose();
    void ShowTip();
    CPlaceRect ScreenRect() const;

    CCompleteList m_list;
    QListWidget* m_pList;
    CTipWnd* m_pTip;
    bool m_bClosing = false;
};
