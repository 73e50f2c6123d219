// A document and a view with open command tables and counters, for the framework tests.
#pragma once

#include "framework/Document.h"
#include "framework/View.h"

class CTestDoc : public CDocument {
    Q_OBJECT
public:
    using CCmdTarget::OnCommand;
    int m_nSaves = 0;
    QString m_strSavedTo;
    bool OnSaveDocument(const QString& path) override {
        ++m_nSaves;
        m_strSavedTo = path;
        return true;
    }
};

class CTestView : public CView {
    Q_OBJECT
public:
    using CCmdTarget::OnCommand;
    using CView::CView;
    int m_nUpdates = 0;
    qintptr m_lLastHint = 0;
    CView* m_pLastSender = nullptr;
    void OnUpdate(CView* pSender, qintptr lHint, void*) override {
        ++m_nUpdates;
        m_lLastHint = lHint;
        m_pLastSender = pSender;
    }
};
