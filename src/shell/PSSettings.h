// "Settings": the General, Text Editor and Help Files pages.
#pragma once

#include "framework/PropertySheet.h"

// The pages are used here by pointer alone, so a caller that reaches into one must include its
// header.
class CPPEditor;
class CPPGeneral;
class CPPHelps;

class CPSSettings : public CPropertySheet {
    Q_OBJECT
public:
    explicit CPSSettings(QWidget* pParent = nullptr);

    CPPGeneral* General() const { return m_pGeneral; }
    CPPEditor* Editor() const { return m_pEditor; }
    CPPHelps* Helps() const { return m_pHelps; }

private:
    // The same objects that the constructor passes to AddPage.
    CPPGeneral* m_pGeneral;
    CPPEditor* m_pEditor;
    CPPHelps* m_pHelps;
};
