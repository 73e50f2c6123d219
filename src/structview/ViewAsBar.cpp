/*
 * Shows the bytes at the hex view's reference position as typed values, one row for each basic
 * type or structure member, and writes edited values back. PrepareShow loads the definitions into
 * m_defs and fills the type list; RebuildRows turns the chosen type and alignment into rows, with
 * m_rowItems and m_rowOffsets running parallel to them; UpdateValues fills in the text. A chosen
 * row selects its bytes through SelectItem. An edit goes through OnValueEdited and ReplaceRange
 * into the document, after which the rows are built again.
 */
#include "structview/ViewAsBar.h"

#include "common/Ansi.h"
#include "framework/AnsiText.h"
#include "framework/App.h"
#include "framework/DataFiles.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "structview/StructValue.h"
#include "structview/ViewAsList.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QWhatsThis>

#include <limits>

namespace {

// Indexed by the row of the Align list, so the order must match the entries added in
// CreateControls.
constexpr int kAlignments[] = {1, 2, 4, 8};
constexpr int kMargin = 5;
constexpr int kListTop = 58;

QString FromBytes(const std::string& s) {
    return AnsiToQString(s.data(), qsizetype(s.size()));
}

std::string ToBytes(const QString& s) {
    std::string bytes;
    bytes.reserve(size_t(s.size()));
    for (QChar c : s) {
        // A negative result means the character has no byte in the code page; it becomes '?' so
        // that each UTF-16 unit still gives one byte.
        const int b = UnicodeToAnsi(c.unicode());
        bytes.push_back(char(b < 0 ? '?' : b));
    }
    return bytes;
}

// The Type list tells the bar when it drops down: that selects the chosen structure.
class CDropList : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> m_fnDropped;
    void showPopup() override {
        if (m_fnDropped)
            m_fnDropped();
        QComboBox::showPopup();
    }
};

} // namespace

// No rows are built here: PrepareShow does that, or the first Refresh of a visible bar that finds
// the list empty.
CViewAsBar::CViewAsBar(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("ViewAsDlg103"));
    CreateControls();
    FillTypeList();
}

CViewAsBar::~CViewAsBar() = default;

void CViewAsBar::CreateControls() {
    auto label = [this](const char* pszText, const char* pszName) {
        auto* p = new QLabel(QString::fromLatin1(pszText), this);
        p->setObjectName(QString::fromLatin1(pszName));
        return p;
    };
    m_pAlignLabel = label("Align:", "AlignLabel1037");
    m_pTypeLabel = label("Type:", "TypeLabel1038");
    m_pDesc = label("Description:", "Description1055");
    m_pDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDesc->setWordWrap(true);
    m_pAlign = new QComboBox(this);
    m_pAlign->setObjectName(QStringLiteral("Align1052"));
    for (const char* psz : {"Packed", "2-byte", "4-byte", "8-byte"})
        m_pAlign->addItem(QString::fromLatin1(psz));
    auto* pType = new CDropList(this);
    pType->m_fnDropped = [this] { SelectItem(); };
    m_pType = pType;
    m_pType->setObjectName(QStringLiteral("Type1053"));
    m_pList = new CViewAsList(this);
    m_pList->setObjectName(QStringLiteral("List1057"));
    m_pAlignLabel->setGeometry(kMargin, 8, 36, 16);
    m_pTypeLabel->setGeometry(kMargin, 34, 36, 16);
    m_pAlign->move(42, 5);
    m_pType->move(42, 31);
    m_pList->move(kMargin, kListTop);
    resize(160, 250);

    // activated comes from the user's choice only, not from setCurrentIndex, so code that refills
    // the type list has to call RebuildRows itself. The rows come first because SelectItem reads
    // their offsets.
    connect(m_pAlign, &QComboBox::activated, this, [this] {
        RebuildRows();
        SelectItem();
    });
    connect(m_pType, &QComboBox::activated, this, [this] {
        RebuildRows();
        SelectItem();
    });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { SelectItem(); });
    // After the editor has closed: the rows are rebuilt under it otherwise.
    connect(m_pList, &CViewAsList::valueEdited, this, &CViewAsBar::OnValueEdited,
            Qt::QueuedConnection);
}

// At a height of 250 the list runs from 58 to 210 and the description from 215 to 245. The lower
// limit of 20 keeps sizes positive when the bar is very small.
void CViewAsBar::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    for (QComboBox* p : {m_pAlign, m_pType})
        p->resize(std::max(20, w - kMargin - p->x()), p->sizeHint().height());
    const int nListW = std::max(20, w - kMargin - kMargin);
    m_pList->resize(nListW, std::max(20, h - 40 - kListTop));
    m_pDesc->setGeometry(kMargin, h - 35, nListW, 30);
}

void CViewAsBar::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    Refresh();
}

int CViewAsBar::Alignment() const {
    // An empty combo box reports -1, which the clamp turns into Packed.
    return kAlignments[std::clamp(m_pAlign->currentIndex(), 0, 3)];
}

// ---- loading

bool CViewAsBar::PrepareShow() {
    const QString path = DataFilePath(QString::fromLatin1(kStructsFile));
    const std::string native = QFile::encodeName(path).toStdString();
    // Taken before loading, so a file that changes during the load no longer matches the stamp and
    // is read again next time.
    const CFileStamp stamp = FileStampOf(native);
    if (m_stamp && *m_stamp == stamp && path == m_strLoadedPath)
        return true;
    int nErrorPos = 0;
    const CStructDefs::ELoad result = m_defs.Load(native, nErrorPos);
    // Only loadError stops here. loadNoFile goes on like a success: the stamp is kept and the type
    // list shows whatever structures m_defs holds.
    if (result == CStructDefs::loadError) {
        // The rows must not point at items of a table that is now half built.
        m_stamp.reset();
        FillTypeList(true);
        RebuildRows();
        const CApplication* pApp = CApplication::Instance();
        if (pApp && pApp->GetMainWnd())
            ZMessageBox(FromBytes(m_defs.m_strError), QStringLiteral("Error"), ZMB_ICONERROR);
        // Opens the editable file if there is one, else the file just loaded, at the token that
        // stopped the parser.
        if (m_fnOpenAt) {
            const QString own = EditableDataFile(QString::fromLatin1(kStructsFile));
            m_fnOpenAt(own.isEmpty() ? path : own, nErrorPos);
        }
        return false;
    }
    m_stamp = stamp;
    m_strLoadedPath = path;
    FillTypeList();
    RebuildRows();
    return true;
}

// Each entry carries its item index as data, with 0 for General, which RebuildRows and CurrentItem
// read back. The choice returns to General, and the rows still show the old type until the caller
// runs RebuildRows.
void CViewAsBar::FillTypeList(bool bGeneralOnly) {
    m_pType->clear();
    m_pType->addItem(QStringLiteral("General"), 0);
    if (!bGeneralOnly)
        for (int nItem : m_defs.Structures())
            m_pType->addItem(FromBytes(m_defs.NameOf(nItem)), nItem);
    m_pType->setCurrentIndex(0);
}

// ---- rows

int CViewAsBar::CurrentItem() const {
    // A current row decides first. Without one the chosen structure itself is the item, and
    // General gives 0.
    const int nRow = m_pList->CurrentRow();
    if (nRow >= 0 && nRow < int(m_rowItems.size()))
        return m_rowItems[size_t(nRow)];
    const int nItem = m_pType->currentData().toInt();
    return m_defs.IsItem(nItem) ? nItem : 0;
}

// The row offsets count from here; without a view they count from 0.
int64_t CViewAsBar::ReferencePos() const {
    return m_pView ? m_pView->m_nLastPos : 0;
}

void CViewAsBar::RebuildRows() {
    // Clearing the list can change its selection; unblocked, that would run SelectItem in the
    // middle of the rebuild and move the selection in the hex view.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    m_rowItems.clear();
    m_rowOffsets.clear();
    const int nStruct = m_pType->currentData().toInt();
    if (nStruct <= 0) {
        // General lists items 1 to 11 all at offset 0, so the same bytes are read as each type in
        // turn.
        for (int i = 1; i < kStructTypes; ++i) {
            m_rowItems.push_back(i);
            m_rowOffsets.push_back(0);
        }
    } else {
        // The offsets hold for the current alignment only, which is why a change of alignment
        // needs a rebuild and not just UpdateValues.
        for (const CStructSlot& slot : m_defs.Layout(nStruct, Alignment())) {
            m_rowItems.push_back(slot.m_nItem);
            m_rowOffsets.push_back(slot.m_nOffset);
        }
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(m_rowItems.size()));
    for (int nItem : m_rowItems) {
        auto* pRow = new QTreeWidgetItem({FromBytes(m_defs.NameOf(nItem)), QString()});
        // Tree items are not editable by default.
        pRow->setFlags(pRow->flags() | Qt::ItemIsEditable);
        rows.append(pRow);
    }
    m_pList->addTopLevelItems(rows);
    // Names as wide as they are, but the values keep room of their own.
    m_pList->resizeColumnToContents(0);
    // A viewport 150 wide leaves the names at most 90.
    const int nMaxName = m_pList->viewport()->width() * 3 / 5;
    if (m_pList->columnWidth(0) > nMaxName)
        m_pList->setColumnWidth(0, std::max(30, nMaxName));
    UpdateValues();
    UpdateDescription();
}

void CViewAsBar::UpdateValues() {
    // Without a document the value texts are emptied, while the rows and their names stay.
    CHexDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    const int nAlign = Alignment();
    const int64_t nRef = ReferencePos();
    // Both limits are tested because the list and m_rowItems are separate containers that only
    // RebuildRows brings into step.
    for (int i = 0; i < m_pList->topLevelItemCount() && i < int(m_rowItems.size()); ++i) {
        QString text;
        if (pDoc) {
            const STRUCTITEM& item = m_defs.m_items[size_t(m_rowItems[size_t(i)])];
            text = FromBytes(FormatValue(item.nType, pDoc->Data(), pDoc->Size(),
                                         nRef + m_rowOffsets[size_t(i)],
                                         StructTypeSlot(item.nType, nAlign)));
        }
        QTreeWidgetItem* pRow = m_pList->topLevelItem(i);
        // Writing only changed texts spares the list needless updates, as this runs on every
        // refresh.
        if (pRow->text(1) != text)
            pRow->setText(1, text);
    }
}

void CViewAsBar::Refresh() {
    if (!isVisible())
        return; // shown again, it refreshes
    if (m_pList->topLevelItemCount() == 0)
        RebuildRows();
    else
        UpdateValues();
}

void CViewAsBar::SetHexView(CHexView* pView) {
    if (m_pView == pView)
        return;
    // The connection to the former view is kept on purpose. Coming back to a view followed before
    // does not connect twice, thanks to Qt::UniqueConnection, which needs a member function here
    // and would not work with a lambda.
    m_pView = pView;
    // Every hex view the bar has followed hides it when it goes, not only the current one.
    if (pView)
        connect(pView, &QObject::destroyed, this, &CViewAsBar::OnViewDestroyed,
                Qt::UniqueConnection);
    Refresh();
}

// Runs for any view followed so far. The owner hears of it first, then the values are read again.
void CViewAsBar::OnViewDestroyed() {
    if (m_fnViewGone)
        m_fnViewGone();
    UpdateValues();
}

// No row counts as offset 0, so a structure chosen without a row is selected from its start.
int64_t CViewAsBar::ItemOffset(int nRow) const {
    return nRow >= 0 && nRow < int(m_rowOffsets.size()) ? m_rowOffsets[size_t(nRow)] : 0;
}

// A look, not an edit: the selection stays within the data.
void CViewAsBar::SelectItem() {
    if (m_pView) {
        // With the reference at 100, a row at offset 4 with a slot of 4 passes 108 and 104, the
        // end before the start. The sums are made in 64 bits and then limited, since the view is
        // given ints.
        const int64_t nPos = ReferencePos() + ItemOffset(m_pList->CurrentRow());
        const int64_t nEnd = nPos + m_defs.SlotSize(CurrentItem(), Alignment());
        constexpr int64_t kMax = std::numeric_limits<int>::max();
        m_pView->SelectWithinData(int(std::min(nEnd, kMax)), int(std::min(nPos, kMax)));
    }
    UpdateDescription();
}

void CViewAsBar::UpdateDescription() {
    QString text = QStringLiteral("Type: ");
    const int nRow = m_pList->CurrentRow();
    const int nItem = CurrentItem();
    const std::string desc = m_defs.DescriptionOf(nItem);
    // Item 0 without a row is General, which has no description to add. A structure chosen without
    // a row shows "struct", and a row shows the name of its own type.
    if (nRow < 0 && nItem == 0)
        text += QStringLiteral(" basic");
    else if (nRow < 0)
        text += QStringLiteral("struct\n") + FromBytes(desc);
    else
        text += QString::fromLatin1(StructTypeName(m_defs.m_items[size_t(nItem)].nType)) +
                QLatin1Char('\n') + FromBytes(desc);
    m_pDesc->setText(text);
    m_pDesc->setToolTip(text); // a long description does not fit its two lines
}

// ---- editing

void CViewAsBar::OnValueEdited(int nRow, const QString& text) {
    // The signal arrives queued, so the view or the rows may have changed since the edit; the row
    // is checked again before it is used as an index.
    if (!m_pView || nRow < 0 || nRow >= int(m_rowItems.size()))
        return;
    const int nType = m_defs.m_items[size_t(m_rowItems[size_t(nRow)])].nType;
    // The result fills the whole slot: with a slot of 4, a "7" typed for a one-byte type writes 07
    // 00 00 00 and so clears the padding as well.
    const std::optional<std::vector<uint8_t>> bytes =
        ParseValue(nType, ToBytes(text), StructTypeSlot(nType, Alignment()));
    if (!bytes)
        return;
    const int64_t nPos = ReferencePos() + ItemOffset(nRow);
    // Both ends are the same offset, just past the written bytes, so no range stays selected.
    if (ReplaceRange(nPos, *bytes))
        m_pView->SelectWithinData(int(nPos) + int(bytes->size()), int(nPos) + int(bytes->size()));
    // Done after a refused edit too, so that the row shows the document's value again and not the
    // typed text.
    RebuildRows();
}

// The row's own bytes [pos, pos + n) as one undo step; a range past the end extends the data
// first, as the selecting of such a row did.
bool CViewAsBar::ReplaceRange(int64_t nPos, const std::vector<uint8_t>& bytes) {
    CHexDoc* pDoc = m_pView->GetDocument();
    const int64_t n = int64_t(bytes.size());
    // The document is addressed with int32_t, so a range ending beyond that is refused before any
    // offset is narrowed.
    if (!pDoc || nPos < 0 || nPos + n > std::numeric_limits<int32_t>::max())
        return false;
    const int64_t nSize = pDoc->Size();
    if (nPos + n > nSize && !pDoc->m_bCanResize) {
        pDoc->InsertBytes(int32_t(nSize), bytes.data(), 1); // tells the user it is refused
        return false;
    }
    // Filling the gap and overwriting the bytes are separate document changes; the group makes a
    // single undo take back both. Each path from here must reach EndUndoGroup.
    pDoc->BeginUndoGroup();
    // A start beyond the data leaves a gap, filled first so that the data ends exactly at nPos.
    // With a size of 16 and nPos 20, four bytes of value 20 (0x14) are inserted.
    if (nPos > nSize) {
        const std::vector<uint8_t> fill(size_t(nPos - nSize), uint8_t(nPos & 0xFF));
        pDoc->InsertBytes(int32_t(nSize), fill.data(), int32_t(fill.size()));
    }
    // Overwriting keeps the size, so a document whose size is fixed takes the edit too.
    for (int64_t i = 0; i < n; ++i)
        pDoc->OverwriteByte(int32_t(nPos + i), bytes[size_t(i)]);
    pDoc->EndUndoGroup();
    return true;
}

// Does nothing when no editable file is to be had or no opener is set. Saved changes reach the bar
// at the next PrepareShow, which sees the new stamp.
void CViewAsBar::EditDefinitions() {
    const QString path = EditableDataFile(QString::fromLatin1(kStructsFile));
    if (!path.isEmpty() && m_fnOpenAt)
        m_fnOpenAt(path, 0);
}

// ---- context menu and help

QString CViewAsBar::WhatsThisText(const QWidget* pControl) const {
    // Compares with direct children of the bar, so the caller has to climb to that level first.
    // Other controls give an empty text, which disables the menu entry.
    if (pControl == m_pAlignLabel)
        return QStringLiteral(
            "Align sets how the members of a structure are laid out. Packed puts each member "
            "right after the one before it; 2-byte, 4-byte and 8-byte give every member a slot "
            "of at least that many bytes, and an 8-byte number always takes 8.");
    if (pControl == m_pTypeLabel)
        return QStringLiteral(
            "Type chooses how the bytes at the hex caret are read: General shows them as each "
            "basic type, a structure of the structure definitions as its members. Pick a row to "
            "select its bytes in the hex window; double-click its value to change them.");
    if (pControl == m_pDesc)
        return QStringLiteral(
            "The type of the chosen row or structure, and the description the structure "
            "definitions give for it.");
    return QString();
}

void CViewAsBar::contextMenuEvent(QContextMenuEvent* pEvent) {
    // childAt gives the innermost widget, for instance the list's viewport, so the loop climbs to
    // the bar's own child. On the bare background it gives null and the loop is skipped.
    QWidget* pControl = childAt(pEvent->pos());
    while (pControl && pControl->parentWidget() != this)
        pControl = pControl->parentWidget();
    const QString help = WhatsThisText(pControl);
    // popup returns at once, so the menu has to outlive this call; it is kept in the member and
    // freed when the next one is made.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    QAction* pHelp = m_pMenu->addAction(QStringLiteral("What's This?"));
    pHelp->setData(ID_WHATS_THIS);
    pHelp->setEnabled(!help.isEmpty());
    const QPoint global = pEvent->globalPos();
    // Text and position are captured by value because the action fires after this function has
    // returned.
    connect(pHelp, &QAction::triggered, this,
            [help, global, pControl] { QWhatsThis::showText(global, help, pControl); });
    m_pMenu->addSeparator();
    QAction* pEdit = m_pMenu->addAction(QStringLiteral("&Edit Structure Definitions"));
    pEdit->setData(ID_VIEWAS_EDITDEFS);
    connect(pEdit, &QAction::triggered, this, &CViewAsBar::EditDefinitions);
    m_pMenu->popup(global);
    pEvent->accept();
}
