#include "framework/SplitFrame.h"

#include "framework/Document.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/View.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QSplitter>
#include <QTimer>

CSplitFrame::CSplitFrame(QWidget* pParent)
    : CMdiChildFrame(pParent), m_pSplitter(new QSplitter(Qt::Vertical)),
      m_pSplitBox(new CSplitBox(this)) {
    m_pSplitBox->hide();
    m_pSplitter->setChildrenCollapsible(true);
    // Rows change size when the bar is released; until then a tracked bar shows where.
    m_pSplitter->setOpaqueResize(false);
    // Later: closing a row deletes the bar whose release is still being handled.
    connect(m_pSplitter, &QSplitter::splitterMoved, this,
            [this] { QTimer::singleShot(0, this, &CSplitFrame::CloseSmallRow); });
    connect(m_pSplitBox.data(), &CSplitBox::dropped, this, &CSplitFrame::OnSplitBoxDropped);
    connect(m_pSplitBox.data(), &CSplitBox::doubleClicked, this, &CSplitFrame::SplitView);
    OnCommand(ID_NEXT_PANE, [this] { FocusOtherRow(); });
    OnCommand(ID_PREV_PANE, [this] { FocusOtherRow(); });
    CCmdTarget::OnUpdate(ID_NEXT_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
    CCmdTarget::OnUpdate(ID_PREV_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
}

void CSplitFrame::SetView(CView* pView) {
    CMdiChildFrame::SetView(pView);
    // The base made the view the frame's widget; the splitter takes its place.
    m_pSplitter->insertWidget(0, pView);
    setWidget(m_pSplitter);
    AdoptRow(pView);
    if (Rows() == 1)
        pView->SetSplitBox(m_pSplitBox);
}

// The row that takes the focus becomes the frame's active view.
void CSplitFrame::AdoptRow(CView* pView) {
    pView->installEventFilter(this);
}

bool CSplitFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::FocusIn)
        for (int i = 0; i < Rows(); ++i)
            if (RowView(i) == pWatched)
                SetActiveView(RowView(i));
    return CMdiChildFrame::eventFilter(pWatched, pEvent);
}

int CSplitFrame::Rows() const {
    return m_pSplitter->count();
}

CView* CSplitFrame::RowView(int nRow) const {
    return nRow < m_pSplitter->count() ? qobject_cast<CView*>(m_pSplitter->widget(nRow)) : nullptr;
}

int CSplitFrame::Room() const {
    return m_pSplitter->height() - m_pSplitter->handleWidth();
}

CView* CSplitFrame::SplitView() {
    if (Rows() >= 2)
        return RowView(1);
    return SplitAt(Room() / 2);
}

CView* CSplitFrame::SplitAt(int y) {
    CView* pFirst = RowView(0);
    const int nRoom = Room();
    if (!pFirst || Rows() >= 2 || y < kMinRow || nRoom - y < kMinRow)
        return nullptr;
    CView* pRow = CreateRow(pFirst);
    if (!pRow)
        return nullptr;
    pFirst->SetSplitBox(nullptr);
    AdoptRow(pRow);
    m_pSplitter->addWidget(pRow);
    m_pSplitter->setSizes({y, nRoom - y});
    pRow->OnInitialUpdate();
    ContinueRow(pFirst, pRow);
    return pRow;
}

void CSplitFrame::OnSplitBoxDropped(int y) {
    if (CView* pFirst = RowView(0))
        SplitAt(pFirst->mapTo(m_pSplitter, QPoint(0, y)).y());
}

void CSplitFrame::CloseSmallRow() {
    if (Rows() < 2)
        return;
    const QList<int> sizes = m_pSplitter->sizes();
    for (int i = 0; i < 2; ++i)
        if (sizes.value(i) < kMinRow) {
            CloseRow(i);
            return;
        }
}

void CSplitFrame::CloseRow(int nRow) {
    CView* pGone = RowView(nRow);
    CView* pKept = RowView(1 - nRow);
    // The focus may have left with the row while its bar was dragged: then it goes to the
    // row that stays as well.
    QWidget* pFocus = QApplication::focusWidget();
    const bool bHadFocus = !pFocus || pFocus == pGone || pGone->isAncestorOf(pFocus);
    if (GetActiveView() == pGone)
        SetActiveView(pKept);
    // The box moves first: it is a child of the view that shows it.
    pKept->SetSplitBox(m_pSplitBox);
    pGone->SetDocument(nullptr);
    pGone->hide();
    pGone->setParent(nullptr);
    pGone->deleteLater();
    if (bHadFocus)
        pKept->setFocus();
}

void CSplitFrame::FocusOtherRow() {
    if (Rows() < 2)
        return;
    CView* pOther = RowView(RowView(0)->hasFocus() ? 1 : 0);
    pOther->setFocus();
    SetActiveView(pOther);
}

QString CSplitFrame::AutoSaveKeyOf(CDocument*) const {
    return QString();
}

// The main window's close writes the entries itself and closes the documents without
// this event.
void CSplitFrame::closeEvent(QCloseEvent* pEvent) {
    const bool bClosesDocument = HoldsAllViews();
    QPointer<CDocument> pDoc = GetDocument();
    const QString strKey = pDoc ? AutoSaveKeyOf(pDoc) : QString();
    CMdiChildFrame::closeEvent(pEvent);
    if (!bClosesDocument || !pDoc || !pEvent->isAccepted())
        return;
    // A Save As while closing names the document anew.
    for (const QString& key : {strKey, AutoSaveKeyOf(pDoc)})
        if (!key.isEmpty())
            DeleteProfileTree(QStringLiteral("AutoSave\\") + key);
}

void CSplitFrame::InitialUpdateViewWhenShown() {
    if (isVisible()) {
        // Lays the splitter and its view out now, so the view knows its size.
        if (layout())
            layout()->activate();
        InitialUpdateView();
    } else
        m_bViewPending = true;
}

void CSplitFrame::InitialUpdateView() {
    m_bViewReady = true;
    if (CView* pView = GetActiveView()) {
        pView->OnInitialUpdate();
        pView->setFocus();
    }
}

void CSplitFrame::showEvent(QShowEvent* pEvent) {
    CMdiChildFrame::showEvent(pEvent);
    if (!m_bViewPending)
        return;
    m_bViewPending = false;
    QTimer::singleShot(0, this, &CSplitFrame::InitialUpdateView);
}
