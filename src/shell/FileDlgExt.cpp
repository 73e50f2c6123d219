/*
 * Runs the Open dialog and keeps its result for the caller to read after DoModal. The constructor
 * converts the filter text, adds the two extra lists and starts in the newest recent directory;
 * SetFilterIndex and SetInitialDir adjust that before the dialog runs. DoModal gets an answer from
 * the installed answerer or from the real dialog, and either way passes it through TakeAnswer,
 * which stores it and records the chosen folder in the history. The history belongs to the caller
 * and is both read and extended here.
 */
#include "shell/FileDlgExt.h"

#include "framework/Beep.h"
#include "framework/HistoryList.h"
#include "framework/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {
// An empty function means that no answerer is installed; DoModal tests for that.
ZFileDlgExtAnswerer& Answerer() {
    static ZFileDlgExtAnswerer s_answerer;
    return s_answerer;
}

// "*.*" means every file on Windows; the dialog's wildcard would want a dot in the name.
QString PatternsOf(const QString& strList) {
    // For example " *.c;*.h" becomes "*.c *.h". An empty list falls back to "*", so a filter never
    // ends up without a pattern.
    QStringList patterns;
    for (const QString& piece : strList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty())
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' '));
}

// The shown name without its own "(...)" part, which the dialog would read as patterns.
QString BaseName(const QString& name) {
    const QString trimmed = name.trimmed();
    const qsizetype nOpen = trimmed.lastIndexOf(QLatin1Char('('));
    // With nOpen at 0 the whole name is in parentheses; it is kept, since cutting there would
    // leave nothing.
    if (trimmed.endsWith(QLatin1Char(')')) && nOpen > 0)
        return trimmed.left(nOpen).trimmed();
    return trimmed;
}

QComboBox* AddRow(QGridLayout* pGrid, int nLabelId, const QString& label, int nComboId,
                  QWidget* pParent) {
    auto* pLabel = new QLabel(label, pParent);
    if (nLabelId > 0)
        pLabel->setObjectName(QString::number(nLabelId));
    auto* pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QString::number(nComboId));
    pLabel->setBuddy(pCombo);
    // Read once before adding: the first addWidget raises rowCount, and the combo box would land
    // one row below its label.
    const int nRow = pGrid->rowCount();
    pGrid->addWidget(pLabel, nRow, 0);
    pGrid->addWidget(pCombo, nRow, 1);
    return pCombo;
}
} // namespace

// Handing back the previous answerer lets a caller restore it afterwards.
ZFileDlgExtAnswerer SetFileDlgExtAnswerer(ZFileDlgExtAnswerer fn) {
    return std::exchange(Answerer(), std::move(fn));
}

CFileDlgExt::CFileDlgExt(QWidget* pParent, const QString& strFilter, CHistoryList* pRecentDirs)
    : QFileDialog(pParent, QStringLiteral("Open")), m_pHistory(pRecentDirs),
      m_nameFilters(NameFiltersOf(strFilter)) {
    setObjectName(QStringLiteral("162"));
    // Needed before AddExtraControls: only Qt's own widget dialog has a layout to extend and the
    // named children "fileNameEdit" and "fileTypeCombo" that are looked up later.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    if (!m_nameFilters.isEmpty())
        setNameFilters(m_nameFilters);
    AddExtraControls();
    if (m_pHistory && !m_pHistory->GetEntries().isEmpty())
        setDirectory(m_pHistory->GetEntries().first());
}

void CFileDlgExt::AddExtraControls() {
    auto* pGrid = qobject_cast<QGridLayout*>(layout());
    if (!pGrid) {
        pGrid = new QGridLayout;
        static_cast<QBoxLayout*>(layout())->addLayout(pGrid);
    }
    m_pOpenAs = AddRow(pGrid, 1045, QStringLiteral("Open As:"), 1018, this);
    // The order must match EOpenAs, because DoModal returns the list's index as the open mode.
    m_pOpenAs->addItems({QStringLiteral("Auto"), QStringLiteral("Text"), QStringLiteral("Binary")});
    m_pOpenAs->setCurrentIndex(OPENAS_AUTO);
    m_pRecentDirs = AddRow(pGrid, 0, QStringLiteral("Recent Dirs:"), 1019, this);
    if (m_pHistory) {
        m_pRecentDirs->addItems(m_pHistory->GetEntries());
        if (m_pRecentDirs->count() > 0)
            m_pRecentDirs->setCurrentIndex(0);
    }
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the list does not change the folder.
    connect(m_pRecentDirs, &QComboBox::activated, this, &CFileDlgExt::OnRecentDir);
}

void CFileDlgExt::SetFilterIndex(int nIndex) {
    // Kept even when out of range, since Request reports the index as given; the dialog's own
    // selection then stays as it was.
    m_nInitialFilter = nIndex;
    if (nIndex >= 1 && nIndex <= m_nameFilters.size())
        selectNameFilter(m_nameFilters.at(nIndex - 1));
}

void CFileDlgExt::SetInitialDir(const QString& dir) {
    m_strInitialDir = dir;
    setDirectory(dir);
}

// Like typing the folder into the name box and pressing OK: the dialog changes to it and
// the name box is empty again.
void CFileDlgExt::OnRecentDir(int nIndex) {
    const QString dir = m_pRecentDirs->itemText(nIndex);
    auto* pNameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (pNameEdit)
        pNameEdit->setText(dir);
    if (QFileInfo(dir).isDir())
        setDirectory(dir);
    else
        ZBeep();
    if (pNameEdit)
        pNameEdit->clear();
}

CFileDlgExtRequest CFileDlgExt::Request() const {
    CFileDlgExtRequest request;
    request.m_nameFilters = m_nameFilters;
    request.m_nFilterIndex = m_nInitialFilter;
    if (m_pHistory) {
        request.m_recentDirs = m_pHistory->GetEntries();
        // On an empty list value(0) gives an empty string, where first() would not be allowed. A
        // folder set by SetInitialDir then takes precedence.
        request.m_strInitialDir = request.m_recentDirs.value(0);
    }
    if (!m_strInitialDir.isEmpty())
        request.m_strInitialDir = m_strInitialDir;
    return request;
}

int CFileDlgExt::DoModal() {
    if (Answerer()) {
        // An answerer that returns nothing falls through to exec() below, even on the offscreen
        // platform, because the headless cancel applies only when no answerer is installed.
        if (std::optional<CFileDlgExtAnswer> answer = Answerer()(Request(), this)) {
            TakeAnswer(*answer);
            return answer->m_bOk ? ZID_OK : ZID_CANCEL;
        }
    } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Headless, nobody can answer: behave as cancelled.
        TakeAnswer(CFileDlgExtAnswer{});
        return ZID_CANCEL;
    }
    CFileDlgExtAnswer answer;
    answer.m_bOk = exec() == QDialog::Accepted;
    answer.m_paths = answer.m_bOk ? selectedFiles() : QStringList();
    auto* pTypeCombo = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // Both ways turn a position from 0 into an index from 1; a position of -1, nothing found,
    // becomes 0.
    answer.m_nFilterIndex = pTypeCombo ? pTypeCombo->currentIndex() + 1
                                       : int(m_nameFilters.indexOf(selectedNameFilter())) + 1;
    answer.m_nOpenAs = m_pOpenAs->currentIndex();
    TakeAnswer(answer);
    return answer.m_bOk ? ZID_OK : ZID_CANCEL;
}

void CFileDlgExt::TakeAnswer(const CFileDlgExtAnswer& answer) {
    m_paths = answer.m_paths;
    m_nFilterIndex = answer.m_nFilterIndex;
    m_nOpenAs = answer.m_nOpenAs;
    // The result is stored for a cancelled dialog too, but only an accepted one with a path
    // touches the history. All selected files come from one folder, so the first path is enough.
    if (!answer.m_bOk || !m_pHistory || m_paths.isEmpty())
        return;
    const QString dir = RecentDirOf(m_paths.first());
    if (!dir.isEmpty())
        m_pHistory->Add(dir);
}

QStringList CFileDlgExt::NameFiltersOf(const QString& strFilter) {
    const QStringList pieces = strFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Pieces come in pairs of name and patterns. "A|*.c||" splits into "A", "*.c", "" and "", so
    // the empty name at index 2 ends the list.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces.at(i).trimmed().isEmpty())
            break;
        filters << BaseName(pieces.at(i)) + QStringLiteral(" (") + PatternsOf(pieces.at(i + 1)) +
                       QLatin1Char(')');
    }
    return filters;
}

QString CFileDlgExt::RecentDirOf(const QString& path) {
    const qsizetype nSep =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (nSep < 0)
        return QString();
    // A root ("/", "C:\") keeps its separator; any other folder drops it.
    const QString head = path.left(nSep);
    // "/a.txt" gives "/" and "C:\a.txt" gives "C:\", while "/usr/a.txt" gives "/usr". Without the
    // separator "C:" would no longer name the root.
    if (nSep < 3 && (head.isEmpty() || (head.size() == 2 && head.at(1) == QLatin1Char(':'))))
        return path.left(nSep + 1);
    return head;
}
