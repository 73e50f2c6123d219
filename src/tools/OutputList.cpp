/*
 * Shows tool messages and file hits as rows of a flat list. Lines go from COutputList into the
 * model's store as bytes, and become display text only when a row is painted, copied or asked for.
 * A negative line number marks a plain message, whose text sits in the file field; other rows are
 * hits, and double click or Enter emits hitActivated() for them. The delegate paints a shortened
 * text, while copying uses the full one.
 */
#include "tools/OutputList.h"

#include "common/Utf8.h"
#include "framework/AnsiText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Characters of text a 3000-pixel row can show, with room for tabs grown to four spaces.
constexpr qsizetype kPaintChars = 1500;

bool IsCopyKey(const QKeyEvent* pKey) {
    return pKey->matches(QKeySequence::Copy) ||
           (pKey->key() == Qt::Key_Insert && pKey->modifiers() == Qt::ControlModifier);
}

// Paints rows directly instead of through the style's item drawing, and gives every row the same
// size. The view can then lay out a long list without asking for any text.
class COutputDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool bSelected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        if (bSelected)
            p->fillRect(option.rect, pal.brush(QPalette::Highlight));
        p->setPen(pal.color(bSelected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(option.font);
        // The plain overload at a baseline skips the alignment layout of the boxed one.
        const QFontMetrics& fm = option.fontMetrics;
        // Centres the font's height in the row and goes down to the baseline: with row height 16,
        // font height 12 and ascent 9 it lies (16 - 12) / 2 + 9 = 11 pixels below the top.
        const int nBaseline =
            option.rect.top() + (option.rect.height() - fm.height()) / 2 + fm.ascent();
        p->drawText(QPoint(option.rect.left() + COutputList::kTextLeft, nBaseline),
                    index.data(COutputListModel::PaintTextRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the base part of the option, such as state and palette; the rectangle
            // and background colour are set below.
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect;
            focus.backgroundColor = pal.color(bSelected ? QPalette::Highlight : QPalette::Base);
            const QWidget* pWidget = option.widget;
            // An option without a widget falls back to the application's style.
            QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
            pStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, pWidget);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(COutputList::kRowWidth, COutputList::kRowHeight);
    }
};

} // namespace

QFont OutputPaneFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    // QFontInfo describes the font really found, which may be a substitute. If that one is not
    // fixed-pitch, the system's fixed font is taken, with its own size instead of 11 pixels.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

int COutputListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : int(m_store.Count());
}

QString COutputListModel::DisplayText(int nRow, qsizetype nMaxText) const {
    const std::string_view file = m_store.File(size_t(nRow));
    const int nLine = m_store.LineNumber(size_t(nRow));
    std::string_view text = m_store.Text(size_t(nRow));
    if (nMaxText >= 0 && qsizetype(text.size()) > nMaxText) {
        // Not inside a character: a cut sequence goes whole.
        const int n = Utf8::CharStart(text.data(), int(nMaxText), int(text.size()));
        text = text.substr(0, size_t(n));
    }
    // The bytes of a message are UTF-8, those of a file name are in the file system's encoding.
    // This has to mirror the choice made in COutputList::AddLine().
    QString shown = nLine < 0 ? QString::fromUtf8(file.data(), qsizetype(file.size()))
                              : QFile::decodeName(QByteArray(file.data(), qsizetype(file.size())));
    if (nLine >= 0)
        shown += QLatin1Char('(') + QString::number(nLine) + QLatin1String("):");
    // A hit line shows as UTF-8 when it is well-formed UTF-8 with a multi-byte character, as
    // a file of such lines opens.
    shown += DocTextToQString(text.data(), qsizetype(text.size()),
                              DetectTextEncoding(text.data(), text.size()));
    // Done last, so tabs in the name or message grow too, and copied rows contain spaces instead
    // of tabs.
    shown.replace(QLatin1Char('\t'), QLatin1String("    "));
    return shown;
}

QVariant COutputListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(index.row());
    // Limited twice: first the bytes, so that a huge line is not converted whole, then the
    // finished characters, since the name is added and tabs grow. 1500 tabs would otherwise give
    // 6000 characters.
    if (role == PaintTextRole)
        return DisplayText(index.row(), kPaintChars).left(kPaintChars);
    return {};
}

void COutputListModel::AddLine(std::string_view file, int nLine, std::string_view text) {
    const int nRow = rowCount();
    // The row range must be announced before the store changes, and the end reported after it, or
    // the view's row count would disagree with the model.
    beginInsertRows(QModelIndex(), nRow, nRow);
    m_store.Add(file, nLine, text);
    endInsertRows();
}

void COutputListModel::AddLines(const std::vector<COutputLine>& lines) {
    // An empty batch would announce a last row before the first one.
    if (lines.empty())
        return;
    const int nRow = rowCount();
    // One announcement serves the whole batch: with 10 rows present, 3 new lines are rows 10 to
    // 12.
    beginInsertRows(QModelIndex(), nRow, nRow + int(lines.size()) - 1);
    for (const COutputLine& line : lines)
        m_store.Add(line.strFile, line.nLine, line.strText);
    endInsertRows();
}

void COutputListModel::Clear() {
    beginResetModel();
    m_store.Clear();
    endResetModel();
}

COutputList::COutputList(QWidget* pParent)
    : QListView(pParent), m_pModel(new COutputListModel(this)) {
    setModel(m_pModel);
    setFont(OutputPaneFont());
    setItemDelegate(new COutputDelegate(this));
    // Holds because the delegate's sizeHint() is the same for each row; a row-dependent size would
    // need this turned off.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setLayoutMode(QListView::SinglePass);
    connect(this, &QListView::doubleClicked, this, &COutputList::OnDoubleClicked);
}

void COutputList::AddLine(const QString& file, int nLine, const QByteArray& text) {
    // The sign of nLine decides the encoding, and DisplayText() decodes by the same rule. The
    // local name also keeps the bytes alive while the model is handed a view of them.
    const QByteArray name = nLine < 0 ? file.toUtf8() : QFile::encodeName(file);
    m_pModel->AddLine(std::string_view(name.constData(), size_t(name.size())), nLine,
                      std::string_view(text.constData(), size_t(text.size())));
}

void COutputList::AddMessage(const QString& message) {
    // The message travels in the file field, with -1 as its mark and no text.
    AddLine(message, -1, QByteArray());
}

void COutputList::AddLines(const std::vector<COutputLine>& lines) {
    m_pModel->AddLines(lines);
}

void COutputList::Clear() {
    m_pModel->Clear();
}

int COutputList::Count() const {
    return m_pModel->rowCount();
}

COutputLine COutputList::Line(int nRow) const {
    return m_pModel->Store().Line(size_t(nRow));
}

QString COutputList::DisplayText(int nRow) const {
    return m_pModel->DisplayText(nRow);
}

void COutputList::CopySelection() {
    QModelIndexList rows = selectionModel()->selectedRows();
    // With nothing selected the clipboard keeps what it had.
    if (rows.isEmpty())
        return;
    // The selection does not promise its rows in list order, for example after Ctrl+clicks, so
    // they are sorted from top to bottom.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& index : rows)
        lines << m_pModel->DisplayText(index.row());
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void COutputList::OnDoubleClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const COutputLine line = Line(index.row());
    // Messages are passed over. Line number 0 still counts as a hit.
    if (line.nLine >= 0)
        emit hitActivated(QFile::decodeName(QByteArray::fromStdString(line.strFile)), line.nLine);
}

// The main window's Copy shortcut would take the key before the list sees it.
bool COutputList::event(QEvent* pEvent) {
    // Accepting the override makes Qt send the key as an ordinary key press, which then reaches
    // keyPressEvent() and copies the rows.
    if (pEvent->type() == QEvent::ShortcutOverride && IsCopyKey(static_cast<QKeyEvent*>(pEvent))) {
        pEvent->accept();
        return true;
    }
    return QListView::event(pEvent);
}

void COutputList::keyPressEvent(QKeyEvent* pEvent) {
    if (IsCopyKey(pEvent)) {
        CopySelection();
        return;
    }
    // Enter on the current row acts as a double click does; with no current row the key goes to
    // the base class.
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        OnDoubleClicked(currentIndex());
        return;
    }
    QListView::keyPressEvent(pEvent);
}

void COutputList::contextMenuEvent(QContextMenuEvent* pEvent) {
    QMenu menu(this);
    QAction* pCopy = menu.addAction(QStringLiteral("&Copy"));
    pCopy->setShortcut(QKeySequence::Copy);
    pCopy->setEnabled(selectionModel()->hasSelection());
    QAction* pAll = menu.addAction(QStringLiteral("Select &All"));
    // exec() returns null when the menu is dismissed, so neither branch below runs.
    QAction* pChoice = menu.exec(pEvent->globalPos());
    if (pChoice == pCopy)
        CopySelection();
    else if (pChoice == pAll)
        selectAll();
}
