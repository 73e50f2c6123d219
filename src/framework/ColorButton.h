// A push button that shows one colour: a raised double edge (sunken while pressed), inside it
// a frame filled with the colour, and a focus rectangle while it has the focus.
#pragma once

#include <QPushButton>

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* pParent = nullptr);

    // The colour as 0x00BBGGRR.
    void SetColor(int clr);
    int GetColor() const { return m_clr; }
    QSize sizeHint() const override { return QSize(48, 24); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_clr = 0;
};

QColor ColorFromRef(int clr);
int RefFromColor(const QColor& color);
