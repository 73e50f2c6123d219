#include "shell/PSSettings.h"

#include "framework/IntField.h"
#include "shell/PPEditor.h"
#include "shell/PPGeneral.h"
#include "shell/PPHelps.h"

#include <QPushButton>

CPSSettings::CPSSettings(QWidget* pParent)
    : CPropertySheet(QStringLiteral("Settings"), pParent), m_pGeneral(new CPPGeneral),
      m_pEditor(new CPPEditor), m_pHelps(new CPPHelps) {
    setObjectName(QStringLiteral("Settings"));
    AddPage(m_pGeneral);
    AddPage(m_pEditor);
    AddPage(m_pHelps);
    m_pGeneral->SetCancelButton(CancelButton());
    m_pEditor->TabSizeEdit()->SetUncheckedTarget(CancelButton());
}
