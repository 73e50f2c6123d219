/*
 * Builds the Settings sheet by creating its three pages without a parent and adding them in the
 * order General, Text Editor, Help Files.
 */
#include "shell/PSSettings.h"

#include "shell/PPEditor.h"
#include "shell/PPGeneral.h"
#include "shell/PPHelps.h"

CPSSettings::CPSSettings(QWidget* pParent)
    : CPropertySheet(QStringLiteral("Settings"), pParent), m_pGeneral(new CPPGeneral),
      m_pEditor(new CPPEditor), m_pHelps(new CPPHelps) {
    setObjectName(QStringLiteral("Settings"));
    AddPage(m_pGeneral);
    AddPage(m_pEditor);
    AddPage(m_pHelps);
}
