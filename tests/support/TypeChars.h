// Typing characters that QTest::keyClicks cannot (it sends Latin-1 only).
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// Real key events carrying each character (a pair of surrogates as one), as a keyboard with
// those characters sends them; ASCII goes as QTest::keyClicks sends it.
inline void TypeChars(QWidget* p, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {
            QTest::keyClick(p, char(text[i].unicode()));
            continue;
        }
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, p, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// The field's whole text replaced by keys: Ctrl+A, Delete, then the text typed.
inline void RetypeField(QLineEdit* p, const QString& text) {
    p->setFocus();
    QTest::keyClick(p, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p, Qt::Key_Delete);
    TypeChars(p, text);
}
