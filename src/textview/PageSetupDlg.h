// Page Setup (175): the header and footer with their field-code menus, and the margins.
#pragma once

#include "framework/SettingsValues.h"

#include <QDialog>

#include <array>

class CMenuButton;
class QLineEdit;

class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    // pageInches is the printable height of the page; lineInches one printed line's height.
    CPageSetupDlg(const CSettings& settings, double pageInches, double lineInches,
                  QWidget* pParent = nullptr);

    QLineEdit* HeaderEdit() const { return m_pHeader; }
    QLineEdit* FooterEdit() const { return m_pFooter; }
    QLineEdit* MarginEdit(int i) const { return m_margins[size_t(i)]; }
    CMenuButton* HeaderButton() const { return m_pHeaderButton; }
    CMenuButton* FooterButton() const { return m_pFooterButton; }

    void accept() override;

private:
    QLineEdit* m_pHeader;
    QLineEdit* m_pFooter;
    CMenuButton* m_pHeaderButton;
    CMenuButton* m_pFooterButton;
    std::array<QLineEdit*, 4> m_margins{};
    double m_dPageInches, m_dLineInches;
};
