/*
 * Lists the visible subwindows of an MDI area and applies activate, save, close and tile to the
 * selected ones. FillList makes one sorted line per window and stores the window's address in it.
 * The commands get their windows back through WindowOf, which looks the address up among the
 * area's present subwindows. Lines can therefore outlast their windows while the dialog is open,
 * and such lines are passed over or, on closing, removed.
 */
#include "shell/WindowListDlg.h"

#include "framework/Document.h"
#include "framework/MdiFrame.h"
#include "framework/MdiTile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int IDC_WINDOWLIST = 1070;
constexpr int IDC_ACTIVATE = 1096;
constexpr int IDC_OK = 2;
constexpr int IDC_SAVE = 3;
constexpr int IDC_CLOSEWINDOWS = 8;
constexpr int IDC_TILEHORZ = 5;
constexpr int IDC_TILEVERT = 6;
constexpr int WindowRole = Qt::UserRole;

// Sorted like the titles a person reads: case does not separate them.
class CTitleItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // Titles equal but for case are ordered by a case-sensitive comparison, so "README" comes
    // before "readme" and the order does not depend on insertion.
    bool operator<(const QListWidgetItem& other) const override {
        const int nOrder = text().compare(other.text(), Qt::CaseInsensitive);
        return nOrder != 0 ? nOrder < 0 : text() < other.text();
    }
};

} // namespace

CWindowListDlg::CWindowListDlg(QMdiArea* pArea, QWidget* pParent)
    : QDialog(pParent), m_pArea(pArea), m_pList(new QListWidget(this)) {
    setObjectName(QStringLiteral("192"));
    setWindowTitle(QStringLiteral("Window-list:"));
    m_pList->setObjectName(QString::number(IDC_WINDOWLIST));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, a row number says nothing about a window's place in the area, so each line
    // carries its window's address.
    m_pList->setSortingEnabled(true);

    auto* pButtons = new QVBoxLayout;
    auto add = [&](int nId, const QString& text, void (CWindowListDlg::*pfn)()) {
        QPushButton* pButton = AddButton(nId, text);
        pButtons->addWidget(pButton);
        connect(pButton, &QPushButton::clicked, this, pfn);
        return pButton;
    };
    add(IDC_ACTIVATE, QStringLiteral("&Activate"), &CWindowListDlg::OnActivate)->setDefault(true);
    add(IDC_OK, QStringLiteral("&OK"), &QDialog::accept);
    add(IDC_SAVE, QStringLiteral("Save"), &CWindowListDlg::OnSave);
    add(IDC_CLOSEWINDOWS, QStringLiteral("&Close Window(s)"), &CWindowListDlg::OnCloseWindows);
    // OnTile takes an argument and does not fit the pointer type of add, so these two buttons are
    // connected through lambdas and laid out separately.
    connect(AddButton(IDC_TILEHORZ, QStringLiteral("Tile &Horizontally")), &QPushButton::clicked,
            this, [this] { OnTile(true); });
    connect(AddButton(IDC_TILEVERT, QStringLiteral("Tile &Vertically")), &QPushButton::clicked,
            this, [this] { OnTile(false); });
    pButtons->addWidget(Button(IDC_TILEHORZ));
    pButtons->addWidget(Button(IDC_TILEVERT));
    pButtons->addStretch();

    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pButtons);
    FillList();
}

QPushButton* CWindowListDlg::AddButton(int nId, const QString& text) {
    auto* pButton = new QPushButton(text, this);
    pButton->setObjectName(QString::number(nId));
    // An auto-default button becomes the default when it gets the focus. Turning this off leaves
    // Enter to the button given setDefault, Activate.
    pButton->setAutoDefault(false);
    return pButton;
}

// Works because AddButton makes the number the object name and the dialog the parent. An unknown
// number gives null.
QPushButton* CWindowListDlg::Button(int nId) const {
    return findChild<QPushButton*>(QString::number(nId));
}

void CWindowListDlg::FillList() {
    m_pList->clear();
    for (QMdiSubWindow* pWindow : m_pArea->subWindowList()) {
        if (pWindow->isHidden()) // closing: hidden until it is deleted
            continue;
        auto* pItem = new CTitleItem(pWindow->windowTitle());
        pItem->setData(WindowRole, QVariant::fromValue(reinterpret_cast<quintptr>(pWindow)));
        m_pList->addItem(pItem);
    }
}

// The line keeps only the window's address; it is trusted only while the area still holds
// that window, so a window closed meanwhile is never touched.
QMdiSubWindow* CWindowListDlg::WindowOf(int nRow) const {
    const QListWidgetItem* pItem = m_pList->item(nRow);
    if (!pItem)
        return nullptr;
    const quintptr nAddress = pItem->data(WindowRole).value<quintptr>();
    for (QMdiSubWindow* pWindow : m_pArea->subWindowList())
        if (reinterpret_cast<quintptr>(pWindow) == nAddress)
            return pWindow;
    return nullptr;
}

// The windows come in the order of the lines, and a selected line whose window is gone adds
// nothing.
QList<QMdiSubWindow*> CWindowListDlg::SelectedWindows() const {
    QList<QMdiSubWindow*> windows;
    for (int nRow = 0; nRow < m_pList->count(); ++nRow)
        if (m_pList->item(nRow)->isSelected())
            if (QMdiSubWindow* pWindow = WindowOf(nRow))
                windows.append(pWindow);
    return windows;
}

void CWindowListDlg::OnActivate() {
    const QList<QMdiSubWindow*> windows = SelectedWindows();
    // Only one window can be made active, so an empty or multiple selection does nothing.
    if (windows.size() != 1)
        return;
    windows.first()->raise();
    m_pArea->setActiveSubWindow(windows.first());
}

void CWindowListDlg::OnSave() {
    for (QMdiSubWindow* pWindow : SelectedWindows())
        m_fnSave ? m_fnSave(pWindow) : SaveDocumentOf(pWindow);
    // Saving under another name can change a title, so the lines are built anew. This also clears
    // the selection.
    FillList();
}

bool CWindowListDlg::SaveDocumentOf(QMdiSubWindow* pWindow) {
    // A subwindow of another class gives null here, and the result is then false.
    auto* pFrame = qobject_cast<CMdiChildFrame*>(pWindow);
    CDocument* pDoc = pFrame ? pFrame->GetDocument() : nullptr;
    if (!pDoc)
        return false;
    // Read-only by its permission bits, as the file's attribute says, also for root.
    const QFileInfo info(pDoc->GetPathName());
    constexpr QFile::Permissions Writes = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Mode 0444 has none of the three write bits and counts as read-only even for root, for whom
    // isWritable() can be true. With 0644 the owner's bit is set and isWritable() decides. A path
    // without a file is not read-only.
    const bool bReadOnly =
        info.exists() && (!info.isWritable() || (info.permissions() & Writes) == 0);
    // An empty path makes DoSave ask for a name, which keeps a read-only file from being the
    // target.
    return pDoc->DoSave(bReadOnly ? QString() : pDoc->GetPathName());
}

// A window that refuses to close (its document's save question was cancelled) keeps its line.
void CWindowListDlg::OnCloseWindows() {
    // Going from the last row up keeps the remaining row numbers valid: with rows 1 and 2
    // selected, taking out 2 first leaves 1 where it was.
    for (int nRow = m_pList->count() - 1; nRow >= 0; --nRow) {
        if (!m_pList->item(nRow)->isSelected())
            continue;
        QMdiSubWindow* pWindow = WindowOf(nRow);
        // A line whose window has already gone is removed as well. takeItem hands the item over to
        // the caller, hence the delete.
        if (!pWindow || pWindow->close())
            delete m_pList->takeItem(nRow);
    }
}

void CWindowListDlg::OnTile(bool bHorizontal) {
    TileMdiWindows(m_pArea, SelectedWindows(), bHorizontal);
}

// Only computes rectangles and moves no window, so it can be called without a dialog.
QList<QRect> CWindowListDlg::TileRects(const QRect& area, int nCount, bool bHorizontal) {
    return MdiTileRects(area, nCount, bHorizontal);
}
