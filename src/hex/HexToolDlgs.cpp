/*
 * Builds four small modal-style forms in code, without form files, and reads their fields back
 * when a button is pressed. Two of them override accept(), which checks the input first and closes
 * the dialog only when everything passes, so their getters are meant to be read after acceptance.
 * The checksum form stays open instead and refills its read-only fields on each press. Child
 * widgets get object names made from a prefix and a numeric ID, and the Qt parent given at
 * construction owns them.
 */
#include "hex/HexToolDlgs.h"

#include "framework/AnsiText.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/RangeCheck.h"
#include "hex/HexFill.h"
#include "hex/HexSums.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// pParent owns the button. The ID goes into the object name only, so Button(this, text, 1101) can
// be found as "Button1101"; the caller still has to connect the click.
QPushButton* Button(QWidget* pParent, const QString& text, int nID) {
    auto* p = new QPushButton(text, pParent);
    p->setObjectName(QStringLiteral("Button%1").arg(nID));
    return p;
}

// The name built here is what CHexCrcDlg::Shown searches for, so the "Edit" prefix must stay the
// same in both places.
QLineEdit* Edit(QWidget* pParent, const QString& text, int nID) {
    auto* p = new QLineEdit(text, pParent);
    p->setObjectName(QStringLiteral("Edit%1").arg(nID));
    return p;
}

// The default button first, then the others, in a row at the bottom.
QHBoxLayout* ButtonRow(QDialog* pDlg, QPushButton* pDefault, QPushButton* pCancel) {
    auto* pRow = new QHBoxLayout;
    pRow->addStretch();
    pRow->addWidget(pDefault);
    pRow->addWidget(pCancel);
    // Enter presses this button. Only Cancel is connected here; each constructor connects the
    // default button to its own slot.
    pDefault->setDefault(true);
    QObject::connect(pCancel, &QPushButton::clicked, pDlg, &QDialog::reject);
    return pRow;
}

} // namespace

CHexInsertDlg::CHexInsertDlg(QWidget* pParent)
    : QDialog(pParent), m_pCount(Edit(this, QStringLiteral("0"), 1060)),
      m_pType(new QComboBox(this)), m_pValue(Edit(this, QString(), 1062)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_INSERT));
    setWindowTitle(QStringLiteral("Insert at the current position"));
    m_pType->setObjectName(QStringLiteral("Type1061"));
    // The order is part of the contract with BuildInsertRun: accept() passes the index plus one,
    // so "char" is sent as 1 and "float8" as 11. Inserting or moving an entry changes the meaning
    // of those after it.
    m_pType->addItems({"char", "uint1", "uint2", "uint4", "uint8", "int1", "int2", "int4", "int8",
                       "float4", "float8"});
    auto* pLine = new QHBoxLayout;
    pLine->addWidget(new QLabel(QStringLiteral("Insert"), this));
    pLine->addWidget(m_pCount);
    pLine->addWidget(new QLabel(QStringLiteral("number of"), this));
    pLine->addWidget(m_pType);
    pLine->addWidget(new QLabel(QStringLiteral("('s)"), this));
    pLine->addWidget(new QLabel(QStringLiteral("filled with"), this));
    pLine->addWidget(m_pValue);
    pLine->addWidget(new QLabel(QStringLiteral("."), this));
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pLine);
    QPushButton* pInsert = Button(this, QStringLiteral("&Insert"), 1);
    pMain->addLayout(ButtonRow(this, pInsert, Button(this, QStringLiteral("Cancel"), 2)));
    connect(pInsert, &QPushButton::clicked, this, &CHexInsertDlg::accept);
    // The preset 0 is selected so that typing replaces it.
    m_pCount->selectAll();
}

void CHexInsertDlg::accept() {
    int nCount = 0;
    // The full int range is allowed here, so zero and negative counts get past this check and are
    // left to BuildInsertRun.
    if (!CheckIntField(m_pCount, INT_MIN, INT_MAX, nCount))
        return;
    const auto run =
        BuildInsertRun(m_pType->currentIndex() + 1, AnsiFromQString(m_pValue->text()), nCount);
    // An empty optional means that type, text and count together gave no run. The dialog stays
    // open with the user's input in place, and m_run is not touched.
    if (!run) {
        ZMessageBox(QStringLiteral("Please fill the form correctly!"), QStringLiteral("Warning:"),
                    ZMB_OK | ZMB_ICONERROR);
        return;
    }
    // Stored only on success, so Run() is still empty if the dialog is cancelled without an
    // accepted entry.
    m_run = *run;
    QDialog::accept();
}

CHexCompareDlg::CHexCompareDlg(const QString& thisName, const QStringList& others, QWidget* pParent)
    : QDialog(pParent), m_pOffset1(Edit(this, QStringLiteral("0"), 1060)),
      m_pOther(new QComboBox(this)), m_pOffset2(Edit(this, QStringLiteral("0"), 1062)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_COMPARE));
    setWindowTitle(QStringLiteral("Compare..."));
    m_pOther->setObjectName(QStringLiteral("Other1061"));
    m_pOther->addItems(others);
    // Without another document the index is -1, which Other() returns and accept() refuses.
    m_pOther->setCurrentIndex(others.isEmpty() ? -1 : 0);
    auto* pName = new QLabel(thisName, this);
    pName->setObjectName(QStringLiteral("Name1095"));
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("Compare"), this), 0, 0);
    pGrid->addWidget(pName, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("starting from"), this), 0, 2);
    pGrid->addWidget(m_pOffset1, 0, 3);
    pGrid->addWidget(new QLabel(QStringLiteral("with"), this), 1, 0);
    pGrid->addWidget(m_pOther, 1, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("starting from"), this), 1, 2);
    pGrid->addWidget(m_pOffset2, 1, 3);
    auto* pUsage = new QGroupBox(QStringLiteral("Usage"), this);
    auto* pUsageText =
        new QLabel(QStringLiteral("By pressing compare, Zandrel will select the first byte that "
                                  "differs. To select the next differing byte press F4"),
                   pUsage);
    pUsageText->setWordWrap(true);
    (new QVBoxLayout(pUsage))->addWidget(pUsageText);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pGrid);
    pMain->addWidget(pUsage);
    QPushButton* pCompare = Button(this, QStringLiteral("Compare"), 1);
    pMain->addLayout(ButtonRow(this, pCompare, Button(this, QStringLiteral("Cancel"), 2)));
    // The click goes through the override, so the checks run before the dialog can close.
    connect(pCompare, &QPushButton::clicked, this, &CHexCompareDlg::accept);
}

int CHexCompareDlg::Other() const {
    return m_pOther->currentIndex();
}

// Checks both numbers, then both signs, then the chosen document, stopping at the first failure.
// The offsets are written straight into the members along the way, so a later failure can leave
// new values in them; read Offset1() and Offset2() only after acceptance.
void CHexCompareDlg::accept() {
    if (!CheckIntField(m_pOffset1, INT_MIN, INT_MAX, m_nOffset1) ||
        !CheckIntField(m_pOffset2, INT_MIN, INT_MAX, m_nOffset2))
        return;
    // Negative numbers pass the integer check above and are stopped here. No message appears from
    // this step; the focus moves to the field that needs correcting.
    if (m_nOffset1 < 0) {
        m_pOffset1->setFocus();
        return;
    }
    if (m_nOffset2 < 0) {
        m_pOffset2->setFocus();
        return;
    }
    if (Other() < 0) {
        m_pOther->setFocus();
        return;
    }
    QDialog::accept();
}

// Keeps the pointer without copying the bytes, so the buffer must stay valid and unmoved for as
// long as Generate can be pressed. The selection is half-open: 16 to 20 covers four bytes.
CHexCrcDlg::CHexCrcDlg(const uint8_t* pData, int nSize, int nSelStart, int nSelEnd,
                       QWidget* pParent)
    : QDialog(pParent), m_pData(pData), m_nSize(nSize), m_nSelStart(nSelStart), m_nSelEnd(nSelEnd),
      m_pEntire(new QRadioButton(QStringLiteral("Entire file"), this)),
      m_pSelection(new QRadioButton(QStringLiteral("Selection"), this)) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_CRC));
    setWindowTitle(QStringLiteral("Generate Checksum & CRC"));
    m_pEntire->setObjectName(QStringLiteral("Radio1062"));
    m_pSelection->setObjectName(QStringLiteral("Radio1063"));
    // An empty selection cannot be chosen: its button is disabled and "Entire file" is preset.
    // Otherwise the selection is the preset.
    const bool bSel = nSelEnd > nSelStart;
    m_pSelection->setEnabled(bSel);
    (bSel ? m_pSelection : m_pEntire)->setChecked(true);
    auto* pOn = new QGroupBox(QStringLiteral("On"), this);
    auto* pOnLayout = new QVBoxLayout(pOn);
    // Adding both buttons to this layout makes the group box their parent, and sharing a parent is
    // what makes them exclude each other.
    pOnLayout->addWidget(m_pEntire);
    pOnLayout->addWidget(m_pSelection);
    auto* pGrid = new QGridLayout;
    // The row order must match the values array in Generate, which fills m_pFields by index. The
    // IDs are not consecutive, so an index cannot be derived from an ID.
    const struct {
        const char* pszLabel;
        int nID;
    } fields[] = {
        {"Checksum-8", 1060}, {"Checksum-16", 1061}, {"CRC-16/CCITT", 1064}, {"CRC 32", 1065}};
    for (int i = 0; i < 4; ++i) {
        m_pFields[i] = Edit(this, QString(), fields[i].nID);
        m_pFields[i]->setReadOnly(true);
        pGrid->addWidget(new QLabel(QString::fromLatin1(fields[i].pszLabel), this), i, 0);
        pGrid->addWidget(m_pFields[i], i, 1);
    }
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pOn);
    pTop->addLayout(pGrid);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    QPushButton* pGenerate = Button(this, QStringLiteral("Generate"), 1101);
    QHBoxLayout* pRow = ButtonRow(this, pGenerate, Button(this, QStringLiteral("Cancel"), 2));
    QPushButton* pHelp = Button(this, QStringLiteral("Help"), ID_HELP);
    pRow->addWidget(pHelp);
    pMain->addLayout(pRow);
    // Connected to Generate rather than accept, so the dialog stays open and the other range can
    // be tried next.
    connect(pGenerate, &QPushButton::clicked, this, &CHexCrcDlg::Generate);
    connect(pHelp, &QPushButton::clicked, this, [] { ShowHelpContext(0x20000u + IDD_HEX_CRC); });
}

// Reads the radio buttons at each press and overwrites the four fields. With no data it returns
// early and leaves the fields as they were.
void CHexCrcDlg::Generate() {
    if (m_nSize <= 0 || !m_pData)
        return;
    const bool bSel = m_pSelection->isChecked();
    const int nFrom = bSel ? m_nSelStart : 0;
    const int nTo = bSel ? m_nSelEnd : m_nSize;
    // The end is exclusive, so nTo - nFrom is the length; a selection from 16 to 20 passes four
    // bytes starting at offset 16.
    const CHexSums s = ComputeSums(m_pData + nFrom, size_t(nTo - nFrom));
    const uint32_t values[] = {s.nSum8, s.nSum16, s.nCrc16, s.nCrc32};
    // Upper-case hex without padding, so a sum of 10 is shown as "0xA" and not "0x0A".
    for (int i = 0; i < 4; ++i)
        m_pFields[i]->setText(QString::asprintf("0x%X", values[i]));
}

// Looks a field up by its ID and returns its current text. The result is empty for an unknown ID,
// and also for a known one before the first Generate.
QString CHexCrcDlg::Shown(int nID) const {
    for (QLineEdit* p : m_pFields)
        if (p->objectName() == QStringLiteral("Edit%1").arg(nID))
            return p->text();
    return QString();
}

CHexPropertiesDlg::CHexPropertiesDlg(const QString& path, int64_t nSize, QWidget* pParent)
    : QDialog(pParent) {
    setObjectName(QStringLiteral("Dialog%1").arg(IDD_HEX_PROPERTIES));
    setWindowTitle(QStringLiteral("Properties"));
    setMinimumWidth(320);
    auto* pGrid = new QGridLayout;
    // The size is the caller's number, not one read from disk, so it can differ from the saved
    // file; only the "Saved:" row looks at the file itself.
    const struct {
        const char* pszLabel;
        int nID;
        QString text;
    } rows[] = {{"Filename:", 1021, path},
                {"Saved:", 1022, SavedText(path)},
                {"Size:", 1023, QString::number(nSize)}};
    for (int i = 0; i < 3; ++i) {
        auto* pValue = new QLabel(rows[i].text, this);
        pValue->setObjectName(QStringLiteral("Label%1").arg(rows[i].nID));
        // Lets the user select and copy the path and the other values.
        pValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pGrid->addWidget(new QLabel(QString::fromLatin1(rows[i].pszLabel), this), i, 0);
        pGrid->addWidget(pValue, i, 1);
    }
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pGrid);
    QPushButton* pOk = Button(this, QStringLiteral("OK"), 1);
    pMain->addLayout(ButtonRow(this, pOk, Button(this, QStringLiteral("Cancel"), 2)));
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
}

QString CHexPropertiesDlg::SavedText(const QString& path) {
    QFile file(path);
    // Opening the file is the readability test: a missing or locked file gives "?", just like a
    // document without a path.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QDateTime t = QFileInfo(file).lastModified();
    // The C locale gives English day and month names whatever the user's language.
    return QLocale::c().toString(t, QStringLiteral("dddd, MMMM dd, yyyy"));
}
