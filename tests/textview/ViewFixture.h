// A text document with one shown view over it, for the window tests of the text view.
#pragma once

#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include "DocFixtures.h"

#include <QApplication>
#include <QStyle>

#include <memory>

struct CViewFixture {
    std::unique_ptr<CPlovDoc> m_pDoc;
    std::unique_ptr<CPlovView> m_pView;

    // A new document holding text, shown in a view 480 pixels wide and rows lines high.
    CPlovView& Open(const QByteArray& text, int syntax = 0, int rows = 10) {
        m_pView.reset();
        m_pDoc = std::make_unique<CPlovDoc>();
        SetDocText(*m_pDoc, text, syntax);
        m_pView = std::make_unique<CPlovView>();
        m_pView->SetDocument(m_pDoc.get());
        CPlovView& v = *m_pView;
        const int sb = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        v.resize(480 + sb, rows * v.LineHeight() + sb);
        v.show();
        v.activateWindow();
        v.setFocus();
        v.OnInitialUpdate();
        QApplication::processEvents();
        return v;
    }
    void Close() {
        m_pView.reset();
        m_pDoc.reset();
    }
};
