// The General page of the Settings sheet: how the editor starts, the autosave copies and the
// shortcuts to the editor.
#pragma once

#include "framework/PropertySheet.h"

// Pointers to these types are enough here; a caller that uses a control must include its header.
class CIntField;
class QCheckBox;
class QPushButton;
class QRadioButton;

class CPPGeneral : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPPGeneral(QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The accessors hand out the live controls, so a change made through one shows on the page.
    QRadioButton* BlankRadio() const { return m_pBlank; }
    QRadioButton* LastRadio() const { return m_pLast; }
    QCheckBox* EnableBox() const { return m_pEnable; }
    CIntField* IntervalEdit() const { return m_pInterval; }
    QPushButton* StartMenuButton() const { return m_pStartMenu; }
    QPushButton* DesktopButton() const { return m_pDesktop; }

    bool m_bRestoreLast = true;
    bool m_bAutoSave = true;
    int m_nInterval = 1;

private:
    void OnEnable();
    void OnShortcut(bool bDesktop);

    // None of these has an initialiser here, so the constructor must set each before an accessor
    // is called.
    QRadioButton* m_pBlank;
    QRadioButton* m_pLast;
    QCheckBox* m_pEnable;
    CIntField* m_pInterval;
    QPushButton* m_pStartMenu;
    QPushButton* m_pDesktop;
};
