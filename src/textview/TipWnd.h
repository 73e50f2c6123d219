// A borderless window of one line of text beside a list, shown without taking the focus.
#pragma once

#include <QWidget>

class CTipWnd : public QWidget {
    Q_OBJECT
public:
    explicit CTipWnd(QWidget* pParent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return m_strText; }
    // The size the text needs: its width + 20 by its height + 4.
    QSize TextExtent() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strText;
};
