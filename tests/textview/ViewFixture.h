// A text document with one shown view over it, for the window tests of the text view.
#pragma once

#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include "DocFixtures.h"

#include <QApplication>
#include <QStyle>

#include <memory>

// Makes pDoc a new document holding text and pView a view over it, shown width pixels wide
// (scroll bar aside) and rows lines high, with the focus.
inline CPlovView& OpenDocView(std::unique_ptr<CPlovDoc>& pDoc, std::unique_ptr<CPlovView>& pView,
                              const QByteArray& text, int syntax = 0, int rows = 10,
                              int width = 480) {
    pView.reset();
    pDoc = std::make_unique<CPlovDoc>();
    SetDocText(*pDoc, text, syntax);
    pView = std::make_unique<CPlovView>();
    pView->SetDocument(pDoc.get());
    CPlovView& v = *pView;
    const int sb = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    v.resize(width + sb, rows * v.LineHeight() + sb);
    v.show();
    v.activateWindow();
    v.setFocus();
    v.OnInitialUpdate();
    QApplication::processEvents();
    return v;
}

struct CViewFixture {
    std::unique_ptr<CPlovDoc> m_pDoc;
    std::unique_ptr<CPlovView> m_pView;

    CPlovView& Open(const QByteArray& text, int syntax = 0, int rows = 10) {
        return OpenDocView(m_pDoc, m_pView, text, syntax, rows);
    }
    void Close() {
        m_pView.reset();
        m_pDoc.reset();
    }
};
