// The Text Editor page of the Settings sheet: colours, font, tab size and virtual spaces.
#pragma once

#include "framework/PropertySheet.h"

#include <array>

class CColorButton;
class CIntField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "FontSize" is the text view's character height in pixels, negated; the page and the font
// dialog speak points at the screen's logical dots per inch.
int FontSizeToPoints(int nFontSize, double dDpi);
int PointsToFontSize(int nPoints, double dDpi);

class CPPEditor : public CPropertyPage {
    Q_OBJECT
public:
    explicit CPPEditor(QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    QComboBox* ColorList() const { return m_pColors; }
    CColorButton* ColorButton() const { return m_pColorButton; }
    QLabel* FontNameLabel() const { return m_pName; }
    QLabel* FontSizeLabel() const { return m_pSize; }
    QPushButton* ChangeFontButton() const { return m_pChange; }
    CIntField* TabSizeEdit() const { return m_pTabSize; }
    QCheckBox* VirtualSpaceBox() const { return m_pVirtual; }

    std::array<int, 6> m_colors{};
    QString m_strFontName;
    int m_nFontSize = -13; // as stored
    int m_nTabSize = 4;
    bool m_bVirtualSP = false;

private:
    void ShowColor();
    void OnColorButton();
    void OnChangeFont();
    QString Face() const;
    void ShowFont();
    double Dpi() const;

    QComboBox* m_pColors;
    CColorButton* m_pColorButton;
    QLabel* m_pName;
    QLabel* m_pSize;
    QPushButton* m_pChange;
    CIntField* m_pTabSize;
    QCheckBox* m_pVirtual;
};
