// The colour part of the syntax editor's pages: a choice of which style is shown, the colour
// button and the Bold, Italic and Underlined boxes of that style.
#pragma once

#include "syntax/TextStyle.h"

#include <QWidget>

#include <array>
#include <vector>

class CColorButton;
class QCheckBox;
class QRadioButton;

struct CStyleBoxIds {
    std::vector<std::pair<const char*, int>> choices; // none: a single style
    int nButton = 0;
    int nBold = 0, nItalic = 0, nUnderline = 0;
};

class CSynStyleBox : public QWidget {
    Q_OBJECT
public:
    CSynStyleBox(const CStyleBoxIds& ids, QWidget* pParent = nullptr);

    void SetStyles(const std::vector<CTextStyle>& styles);
    const std::vector<CTextStyle>& Styles() const { return m_styles; }

private:
    void Select(int n);
    void OnColorButton();
    void OnFlags();

    std::vector<CTextStyle> m_styles;
    std::vector<QRadioButton*> m_choices;
    int m_nSelected = 0;
    CColorButton* m_pButton;
    QCheckBox* m_pBold;
    QCheckBox* m_pItalic;
    QCheckBox* m_pUnderline;
};
