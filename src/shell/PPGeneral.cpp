/*
 * Builds a settings page for the start-up choice and autosave, with two buttons that create
 * shortcuts. OnInitDialog loads the settings into members and controls. Clicks on the radio
 * buttons and the Enable box update the members directly, but the interval text is read in
 * OnKillActive, so that must run before OnOK stores the values. The shortcut buttons act at once
 * and do not wait for OnOK.
 */
#include "shell/PPGeneral.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/IntField.h"
#include "framework/MessageBox.h"
#include "shell/Shortcuts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The range starts at 1 because OnOK stores 0 minutes to mean that autosave is off. The help text
// in the constructor spells out both limits, so it has to change along with them.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 100;

// Putting both radio buttons into one group box gives them the same parent, and Qt then lets only
// one of them be checked at a time.
QGroupBox* StartupGroup(QRadioButton* pBlank, QRadioButton* pLast) {
    auto* pGroup = new QGroupBox(QStringLiteral("Startup"));
    auto* pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(pBlank);
    pLayout->addWidget(pLast);
    return pGroup;
}

QGroupBox* ShortcutGroup(QPushButton* pStartMenu, QPushButton* pDesktop) {
    auto* pGroup = new QGroupBox(QStringLiteral("Add Zandrel to the"));
    auto* pIcon = new QLabel;
    pIcon->setPixmap(QIcon(QStringLiteral(":/icons/zandrel-48.png")).pixmap(32, 32));
    auto* pLayout = new QHBoxLayout(pGroup);
    pLayout->addWidget(pIcon);
    pLayout->addWidget(pStartMenu);
    pLayout->addWidget(pDesktop);
    pLayout->addStretch();
    return pGroup;
}

} // namespace

CPPGeneral::CPPGeneral(QWidget* pParent)
    : CPropertyPage(QStringLiteral("General"), IDD_PP_GENERAL, pParent),
      m_pBlank(new QRadioButton(QStringLiteral("Start with a blank page"))),
      m_pLast(new QRadioButton(QStringLiteral("Start with the last edited document(s)"))),
      m_pEnable(new QCheckBox(QStringLiteral("Enable"))),
      m_pInterval(new CIntField(kMinInterval, kMaxInterval)),
      m_pStartMenu(new QPushButton(QStringLiteral("Start Menu"))),
      m_pDesktop(new QPushButton(QStringLiteral("Desktop"))) {
    setWhatsThis(QStringLiteral("How Zandrel starts, how often it keeps copies of unsaved work, "
                                "and where it puts shortcuts to itself."));
    m_pEnable->setWhatsThis(QStringLiteral(
        "Keeps a copy of every open document's unsaved changes in the temporary folder, "
        "rewritten at the interval below. After a crash the next start opens the copies.\n\n"
        "Switching this off deletes the copies of the open documents; their changes stay in "
        "their windows until they are saved."));
    const QString interval =
        QStringLiteral("The minutes between two autosave copies: a whole number from 1 to 100.");
    // The field and its label share one help text, so asking about either gives the same answer.
    m_pInterval->setWhatsThis(interval);
    auto* pIntervalLabel = new QLabel(QStringLiteral("Interval:"));
    pIntervalLabel->setWhatsThis(interval);
    pIntervalLabel->setBuddy(m_pInterval);
    m_pInterval->setMaximumWidth(60);
    m_pInterval->SetCheckScope(this);

    auto* pAutoSave = new QGroupBox(QStringLiteral("AutoSave"));
    auto* pGrid = new QGridLayout(pAutoSave);
    pGrid->addWidget(m_pEnable, 0, 0, 1, 3);
    pGrid->addWidget(pIntervalLabel, 1, 0);
    pGrid->addWidget(m_pInterval, 1, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("min.")), 1, 2);
    pGrid->setColumnStretch(3, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(StartupGroup(m_pBlank, m_pLast));
    pLayout->addWidget(ShortcutGroup(m_pStartMenu, m_pDesktop));
    pLayout->addWidget(pAutoSave);
    pLayout->addStretch();

    // Both buttons use the same handler. It reads the state of m_pLast instead of asking which
    // button was clicked, so the result is right for either one.
    for (QRadioButton* pRadio : {m_pBlank, m_pLast})
        connect(pRadio, &QRadioButton::clicked, this, [this] {
            m_bRestoreLast = m_pLast->isChecked();
            SetModified();
        });
    connect(m_pEnable, &QCheckBox::clicked, this, &CPPGeneral::OnEnable);
    connect(m_pInterval, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_pStartMenu, &QPushButton::clicked, this, [this] { OnShortcut(false); });
    connect(m_pDesktop, &QPushButton::clicked, this, [this] { OnShortcut(true); });
}

void CPPGeneral::OnInitDialog() {
    const CSettings& s = AppSettings().Get();
    m_bRestoreLast = s.RestoreLastWnds();
    m_bAutoSave = s.AutoSaveOn();
    // With autosave off the field starts at 1, the lowest valid interval, so ticking Enable leaves
    // a number that can be read straight away.
    m_nInterval = m_bAutoSave ? s.m_nAutoSaveMins : 1;
    (m_bRestoreLast ? m_pLast : m_pBlank)->setChecked(true);
    m_pEnable->setChecked(m_bAutoSave);
    m_pInterval->SetValue(m_nInterval);
    // setChecked does not emit clicked, so OnEnable does not run here and the field's enabled
    // state has to be set by hand.
    m_pInterval->setEnabled(m_bAutoSave);
}

// Reached by user clicks only. m_bAutoSave must follow the box at once, because OnKillActive uses
// it to decide whether the interval is read.
void CPPGeneral::OnEnable() {
    m_bAutoSave = m_pEnable->isChecked();
    m_pInterval->setEnabled(m_bAutoSave);
    SetModified();
}

// A switched-off interval is not read: whatever it holds, autosave is off.
bool CPPGeneral::OnKillActive() {
    if (!m_bAutoSave)
        return true;
    // If the field yields no value, the last good interval stays in m_nInterval and the result is
    // false.
    const std::optional<int> n = m_pInterval->ReadValue();
    if (n)
        m_nInterval = *n;
    return n.has_value();
}

// The documents and their frames follow "AutoSaveMins": they start or stop their copies and
// timers.
void CPPGeneral::OnOK() {
    AppSettings().ChangeGroup(ESettingsGroup::General, [this](CSettings& s) {
        // One number holds both the switch and the interval: enabled with 15 stores 15, and
        // disabled stores 0. An interval is therefore not remembered while autosave is off.
        s.m_nAutoSaveMins = m_bAutoSave ? m_nInterval : 0;
        s.m_nRestoreLastWnds = m_bRestoreLast ? 1 : 0;
    });
}

// No setting changes here, so the page is not marked as modified. An empty error text counts as
// success and shows no message.
void CPPGeneral::OnShortcut(bool bDesktop) {
    const CShortcutResult result =
        CreateShortcut(bDesktop ? EShortcut::Desktop : EShortcut::StartMenu);
    if (!result.m_strError.isEmpty())
        ZMessageBox(result.m_strError, QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
}
