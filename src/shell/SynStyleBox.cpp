/*
 * Edits a set of text styles through one shared colour button and three check boxes. Choosing a
 * radio button makes Select copy that choice's style into those controls, while OnColorButton and
 * OnFlags write the user's changes straight back into m_styles at m_nSelected. The vector is
 * therefore current after each change, and Styles() needs no closing step.
 */
#include "shell/SynStyleBox.h"

#include "framework/ChooseDialogs.h"
#include "framework/ColorButton.h"
#include "framework/ControlId.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

CSynStyleBox::CSynStyleBox(const CStyleBoxIds& ids, QWidget* pParent)
    : QWidget(pParent), m_pButton(WithControlId(new CColorButton, ids.nButton)),
      m_pBold(WithControlId(new QCheckBox(QStringLiteral("Bold")), ids.nBold)),
      m_pItalic(WithControlId(new QCheckBox(QStringLiteral("Italic")), ids.nItalic)),
      m_pUnderline(WithControlId(new QCheckBox(QStringLiteral("Underlined")), ids.nUnderline)) {
    auto* pLayout = new QGridLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    int nRow = 0;
    for (const auto& [pszText, nId] : ids.choices) {
        auto* pRadio = WithControlId(new QRadioButton(QString::fromLatin1(pszText)), nId);
        const int n = int(m_choices.size());
        // toggled also fires for the button that goes off, so only the one going on selects. n is
        // its index in both m_choices and m_styles.
        connect(pRadio, &QRadioButton::toggled, this, [this, n](bool bOn) {
            if (bOn)
                Select(n);
        });
        m_choices.push_back(pRadio);
        pLayout->addWidget(pRadio, nRow++, 0);
    }
    m_pButton->setText(QStringLiteral("..."));
    pLayout->addWidget(m_pButton, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    pLayout->addWidget(m_pBold, 0, 2);
    pLayout->addWidget(m_pItalic, 1, 2);
    pLayout->addWidget(m_pUnderline, 2, 2);
    // One style is kept even without choices, so index 0 is valid from the start.
    m_styles.resize(std::max<size_t>(1, m_choices.size()));
    connect(m_pButton, &QPushButton::clicked, this, &CSynStyleBox::OnColorButton);
    for (QCheckBox* pBox : {m_pBold, m_pItalic, m_pUnderline})
        connect(pBox, &QCheckBox::clicked, this, &CSynStyleBox::OnFlags);
}

void CSynStyleBox::SetStyles(const std::vector<CTextStyle>& styles) {
    m_styles = styles;
    // Three choices given two styles get a default third; surplus styles are dropped.
    m_styles.resize(std::max<size_t>(1, m_choices.size()));
    if (!m_choices.empty())
        m_choices[0]->setChecked(true);
    // Called directly because toggled stays silent when the first button was already on, and there
    // may be no buttons at all.
    Select(0);
}

void CSynStyleBox::Select(int n) {
    m_nSelected = n;
    const CTextStyle& style = m_styles[size_t(n)];
    m_pButton->SetColor(int(style.color));
    // setChecked does not emit clicked, so showing a style does not run OnFlags.
    m_pBold->setChecked(style.flags & CTextStyle::Bold);
    m_pItalic->setChecked(style.flags & CTextStyle::Italic);
    m_pUnderline->setChecked(style.flags & CTextStyle::Underline);
}

void CSynStyleBox::OnColorButton() {
    CTextStyle& style = m_styles[size_t(m_nSelected)];
    const auto color = ZChooseColor(this, ColorFromRef(int(style.color)));
    if (!color)
        return;
    style.color = uint32_t(RefFromColor(*color));
    m_pButton->SetColor(int(style.color));
}

void CSynStyleBox::OnFlags() {
    CTextStyle& style = m_styles[size_t(m_nSelected)];
    style.color = uint32_t(m_pButton->GetColor());
    style.flags = (m_pBold->isChecked() ? CTextStyle::Bold : 0u) |
                  (m_pItalic->isChecked() ? CTextStyle::Italic : 0u) |
                  (m_pUnderline->isChecked() ? CTextStyle::Underline : 0u);
}
