/*
 * Shows one directory in two views over a single CDirListModel and carries out the user's open,
 * delete, rename and sort actions. Fill reads and sorts the entries and resets the model; the list
 * is empty until it is first called. Menu choices that change the sort or the view go through Fill
 * again, while delete and rename touch the disk first and then adjust single lines. Settings are
 * loaded in the constructor and saved in the destructor.
 */
#include "tools/DirList.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeView>

#include <cstdio>

namespace {

// Paths are QString towards Qt and bytes towards the system calls; this pair converts with Qt's
// file name encoding.
QString Decode(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

std::string Encode(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

} // namespace

// ---- model

CDirListModel::CDirListModel(CDirList* pList)
    : QAbstractTableModel(pList), m_pList(pList),
      m_icon(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16)) {}

int CDirListModel::rowCount(const QModelIndex& parent) const {
    // Lines have no children: without this check the tree view would find the whole list again
    // below each line.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CDirListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant CDirListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CDirEntry& e = m_entries[size_t(index.row())];
    // The edit role gives the same text as the display, so the editor opens with the full name,
    // extension included.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case 0:
            return Decode(e.Name());
        case 1:
            return QString::fromStdString(DirSizeText(e.nSize));
        default:
            return QString::fromStdString(DirTimeText(e.tModified));
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return m_icon;
    return {};
}

// The edited text is never kept as such: the line shows what the list holds afterwards. The
// rename waits until the editor has closed, since it moves the line.
bool CDirListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return false;
    // A persistent index follows its line when others are inserted or removed and turns invalid on
    // a reset, so the queued call renames the right line or none. With m_pList as context, the
    // call is dropped if the list is destroyed first.
    const QPersistentModelIndex line(index);
    const QString name = value.toString();
    QMetaObject::invokeMethod(
        m_pList,
        [this, line, name] {
            if (line.isValid())
                m_pList->Rename(line.row(), name);
        },
        Qt::QueuedConnection);
    return false;
}

Qt::ItemFlags CDirListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// The reset drops the selection and the persistent indexes of both views, including one held by a
// waiting rename.
void CDirListModel::Reset(std::vector<CDirEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// nRow must be a valid line; the callers check it. The begin call has to come before the erase,
// and the end call after it, so that the views keep their indexes in step.
void CDirListModel::RemoveRow(int nRow) {
    beginRemoveRows(QModelIndex(), nRow, nRow);
    m_entries.erase(m_entries.begin() + nRow);
    endRemoveRows();
}

void CDirListModel::InsertEntry(int nRow, CDirEntry entry) {
    beginInsertRows(QModelIndex(), nRow, nRow);
    m_entries.insert(m_entries.begin() + nRow, std::move(entry));
    endInsertRows();
}

// ---- the list

CDirList::CDirList(QWidget* pParent)
    : QWidget(pParent), m_pModel(new CDirListModel(this)), m_pStack(new QStackedLayout(this)),
      m_pListView(new QListView(this)), m_pDetailView(new QTreeView(this)) {
    setObjectName(QStringLiteral("DirList%1").arg(IDC_DIRLIST));
    const CDirListSettings settings = LoadDirListSettings(AppProfile());
    m_bDetails = settings.m_bDetails;
    m_strFilter = FromProfile(settings.m_strFilter);
    m_bAsc = settings.m_bAsc;
    m_nSort = settings.m_nSort;
    // A stored sort outside 0 to 3 falls back to the name, so the menu has one sort order checked.
    if (m_nSort < DIRSORT_NAME || m_nSort > DIRSORT_SIZE)
        m_nSort = DIRSORT_NAME;

    m_pListView->setObjectName(QStringLiteral("DirListList"));
    m_pListView->setViewMode(QListView::ListMode);
    m_pListView->setFlow(QListView::TopToBottom);
    m_pListView->setWrapping(true);
    m_pListView->setResizeMode(QListView::Adjust);
    // Names differ in width: each column of the list is as wide as its longest name.
    m_pListView->setUniformItemSizes(false);
    m_pListView->setIconSize(QSize(16, 16));
    m_pDetailView->setObjectName(QStringLiteral("DirListDetails"));
    m_pDetailView->setRootIsDecorated(false);
    m_pDetailView->setItemsExpandable(false);
    m_pDetailView->setUniformRowHeights(true);
    m_pDetailView->setHeaderHidden(true);
    m_pDetailView->header()->setStretchLastSection(false);
    m_pDetailView->setIconSize(QSize(16, 16));
    m_pDetailView->setAllColumnsShowFocus(true);
    for (QAbstractItemView* pView : {static_cast<QAbstractItemView*>(m_pListView),
                                     static_cast<QAbstractItemView*>(m_pDetailView)}) {
        pView->setModel(m_pModel);
        pView->setSelectionMode(QAbstractItemView::SingleSelection);
        pView->setSelectionBehavior(QAbstractItemView::SelectRows);
        // A double click is left out of the edit triggers because it opens the file.
        pView->setEditTriggers(QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed);
        pView->setContextMenuPolicy(Qt::CustomContextMenu);
        // The views get the key presses, not this widget, so the Delete key is caught through a
        // filter on each.
        pView->installEventFilter(this);
        connect(pView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                OpenRow(FirstSelectedRow() >= 0 ? FirstSelectedRow() : index.row());
        });
        connect(pView, &QWidget::customContextMenuRequested, this,
                [this, pView](const QPoint& pos) { ShowContextMenu(pView, pos); });
        m_pStack->addWidget(pView);
    }
    // Widths can only be set once the model has given the header its columns, so this follows
    // setModel.
    m_pDetailView->setColumnWidth(0, 200);
    m_pDetailView->setColumnWidth(1, 200);
    m_pDetailView->setColumnWidth(2, 250);
    m_pListView->setModelColumn(0);
    ShowView();
}

CDirList::~CDirList() {
    // The values go by position and must follow the order of the fields in CDirListSettings. The
    // directory is not among them.
    SaveDirListSettings(AppProfile(), {m_bDetails, ToProfile(m_strFilter), m_bAsc, m_nSort});
}

void CDirList::ShowView() {
    m_pStack->setCurrentWidget(m_bDetails ? static_cast<QWidget*>(m_pDetailView)
                                          : static_cast<QWidget*>(m_pListView));
}

QAbstractItemView* CDirList::CurrentView() const {
    return m_bDetails ? static_cast<QAbstractItemView*>(m_pDetailView)
                      : static_cast<QAbstractItemView*>(m_pListView);
}

// An unreadable directory leaves the list empty without a message. dir may be m_strDir itself, as
// in RunMenuChoice, and is therefore copied before the member is assigned.
void CDirList::Fill(const QString& dir) {
    QString strDir = dir;
    // "/home/" becomes "/home", while the size check keeps the root "/" from becoming empty.
    while (strDir.size() > 1 && strDir.endsWith(QLatin1Char('/')))
        strDir.chop(1);
    m_strDir = strDir;
    std::vector<CDirEntry> entries = ReadDirEntries(Encode(m_strDir), Encode(m_strFilter));
    SortDirEntries(entries, m_nSort, m_bAsc);
    m_pModel->Reset(std::move(entries));
    ShowView();
}

int CDirList::Count() const {
    return m_pModel->rowCount();
}

// nRow is not checked here or in PathOf; callers compare it with Count() first.
QString CDirList::Name(int nRow) const {
    return Decode(m_pModel->Entries()[size_t(nRow)].Name());
}

QString CDirList::PathOf(int nRow) const {
    return Decode(DirEntryPath(Encode(m_strDir), m_pModel->Entries()[size_t(nRow)].Name()));
}

// Each view has its own selection, so only the visible one is asked. selectedRows() returns rows
// selected in all columns, which relies on SelectRows being set in the constructor.
int CDirList::FirstSelectedRow() const {
    const QModelIndexList rows = CurrentView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Takes -1, the value for no line, and does nothing. The file is only announced by the signal;
// opening it is up to the receiver.
void CDirList::OpenRow(int nRow) {
    if (nRow >= 0 && nRow < Count() && !Name(nRow).isEmpty())
        emit openFile(PathOf(nRow));
}

void CDirList::DeleteRow(int nRow) {
    if (nRow < 0 || nRow >= Count() || Name(nRow).isEmpty())
        return;
    if (ZMessageBox(QStringLiteral("Do you really want to delete %1").arg(Name(nRow)),
                    QStringLiteral("Zandrel"), ZMB_OKCANCEL | ZMB_ICONQUESTION) != ZID_OK)
        return;
    const QString path = PathOf(nRow);
    // The file goes before its line, so a failed delete leaves the list as it was. For a link, the
    // link itself is removed, not the file it leads to.
    if (std::remove(QFile::encodeName(path).constData()) != 0) {
        ZMessageBox(QStringLiteral("Cannot delete %1").arg(path), QStringLiteral("Error"),
                    ZMB_OK | ZMB_ICONERROR);
        return;
    }
    m_pModel->RemoveRow(nRow);
}

// Runs from the queued call in setData, after the editor has closed. Size and time are carried
// over from the old entry, since a rename changes neither.
void CDirList::Rename(int nRow, const QString& newName) {
    if (nRow < 0 || nRow >= Count())
        return;
    // A copy, not a reference: RemoveRow below erases the element.
    const CDirEntry old = m_pModel->Entries()[size_t(nRow)];
    CDirEntry entry = MakeDirEntry(Encode(newName), old.nSize, old.tModified);
    const std::string name = entry.Name();
    if (name == old.Name())
        return;
    const QString oldPath = PathOf(nRow);
    const QString newPath = Decode(DirEntryPath(Encode(m_strDir), name));
    // The name is tested first because one with a "/" would move the file to another directory. An
    // empty name also ends in the message.
    if (!IsPlainFileName(name) || !RenameNoReplace(Encode(oldPath), Encode(newPath))) {
        ZMessageBox(QStringLiteral("Cannot rename %1 to %2").arg(oldPath, newPath),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        return;
    }
    // The old line must go before the position is computed. Renaming "a" to "d" in a, b, c by name
    // leaves b, c and gives position 2; counted with "a" still there it would be 3, past the end
    // after the removal.
    m_pModel->RemoveRow(nRow);
    const size_t nAt = InsertPosition(m_pModel->Entries(), entry, m_nSort, m_bAsc);
    m_pModel->InsertEntry(int(nAt), std::move(entry));
}

// The menu belongs to pParent until the caller deletes it. Its actions are connected to nothing:
// each carries its command ID as data, which ShowContextMenu hands to RunMenuChoice.
QMenu* CDirList::BuildContextMenu(QWidget* pParent) const {
    auto* pMenu = new QMenu(pParent);
    pMenu->setObjectName(QStringLiteral("Menu%1").arg(IDM_DIRLIST));
    auto add = [](QMenu* pTo, int nID, const char* pszText, bool bCheckable, bool bChecked) {
        QAction* pAction = pTo->addAction(QString::fromLatin1(pszText));
        pAction->setData(nID);
        pAction->setCheckable(bCheckable);
        pAction->setChecked(bChecked);
    };
    add(pMenu, ID_DIRLIST_REFRESH, "Refresh", false, false);
    add(pMenu, ID_DIRLIST_OPEN, "Open", false, false);
    QMenu* pSort = pMenu->addMenu(QStringLiteral("Sort"));
    add(pSort, ID_DIRLIST_DESCENDING, "Descending", true, !m_bAsc);
    add(pSort, ID_DIRLIST_BYNAME, "By Name", true, m_nSort == DIRSORT_NAME);
    add(pSort, ID_DIRLIST_BYSIZE, "By Size", true, m_nSort == DIRSORT_SIZE);
    add(pSort, ID_DIRLIST_BYEXT, "By Extension", true, m_nSort == DIRSORT_EXT);
    add(pSort, ID_DIRLIST_BYTIME, "By Time", true, m_nSort == DIRSORT_TIME);
    add(pMenu, ID_DIRLIST_DETAILS, "Detail View", true, m_bDetails);
    return pMenu;
}

// Choices that break out of the switch end in Fill, which rereads the directory and clears the
// selection; this is also how a changed view is shown. Open and unknown IDs return without a
// refill.
void CDirList::RunMenuChoice(int nID, int nRowUnderClick) {
    switch (nID) {
    case ID_DIRLIST_REFRESH:
        break;
    case ID_DIRLIST_OPEN:
        OpenRow(nRowUnderClick);
        return;
    case ID_DIRLIST_DESCENDING:
        m_bAsc = !m_bAsc;
        break;
    case ID_DIRLIST_BYNAME:
        m_nSort = DIRSORT_NAME;
        break;
    case ID_DIRLIST_BYEXT:
        m_nSort = DIRSORT_EXT;
        break;
    case ID_DIRLIST_BYTIME:
        m_nSort = DIRSORT_TIME;
        break;
    case ID_DIRLIST_BYSIZE:
        m_nSort = DIRSORT_SIZE;
        break;
    case ID_DIRLIST_DETAILS:
        m_bDetails = !m_bDetails;
        break;
    default:
        return;
    }
    Fill(m_strDir);
}

void CDirList::ShowContextMenu(QAbstractItemView* pView, const QPoint& pos) {
    const QModelIndex index = pView->indexAt(pos);
    QMenu* pMenu = BuildContextMenu(this);
    // The position is in viewport coordinates, so the viewport maps it to the screen, not the
    // view.
    QAction* pChoice = pMenu->exec(pView->viewport()->mapToGlobal(pos));
    // The ID is read before the menu is deleted, as the actions go with it; a dismissed menu gives
    // 0.
    const int nID = pChoice ? pChoice->data().toInt() : 0;
    delete pMenu;
    RunMenuChoice(nID, index.isValid() ? index.row() : -1);
}

bool CDirList::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Delete && pObject == CurrentView()) {
        // Without a selection this passes -1, which DeleteRow ignores. The key is consumed either
        // way.
        DeleteRow(FirstSelectedRow());
        return true;
    }
    return QWidget::eventFilter(pObject, pEvent);
}
