/*
 * Runs a tabbed dialog in which pages are initialized lazily and may veto being left. Tab changes
 * arrive through OnCurrentChanged, which asks the old page and either moves m_nActive on or
 * switches the tab back. m_bReverting marks the tab changes made by the sheet itself, so that they
 * are not put to a page. OK asks the shown pages first and applies them afterwards.
 */
#include "framework/PropertySheet.h"

#include "framework/ContextHelp.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertyPage::CPropertyPage(const QString& caption, int nTemplate, QWidget* pParent)
    : QWidget(pParent), m_strCaption(caption), m_nTemplate(nTemplate) {}

void CPropertyPage::EnsureShown() {
    if (m_bShown)
        return;
    // Set before the call, so that reaching EnsureShown again from OnInitDialog does not
    // initialize twice.
    m_bShown = true;
    OnInitDialog();
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    m_pTabs = new QTabWidget(this);
    auto* pButtons = new QDialogButtonBox(this);
    m_pOk = pButtons->addButton(QDialogButtonBox::Ok);
    m_pCancel = pButtons->addButton(QDialogButtonBox::Cancel);
    m_pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnCurrentChanged);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);
    setMinimumWidth(420);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    // Pages are appended in tab order, because a tab index is also used as an index into m_pages.
    m_pages.append(pPage);
    m_bReverting = true; // the first page added becomes current without being left
    m_pTabs->addTab(pPage, pPage->Caption());
    m_bReverting = false;
}

int CPropertySheet::GetActiveIndex() const {
    return m_pTabs->currentIndex();
}

bool CPropertySheet::SetActivePage(int nIndex) {
    m_pTabs->setCurrentIndex(nIndex);
    // currentChanged is handled inside setCurrentIndex, so a refusal has already moved the tab
    // back here.
    return m_pTabs->currentIndex() == nIndex;
}

void CPropertySheet::showEvent(QShowEvent* pEvent) {
    // AddPage suppresses the tab change for the first page, so that page is initialized here.
    if (CPropertyPage* pPage = GetPage(GetActiveIndex()))
        pPage->EnsureShown();
    m_nActive = GetActiveIndex();
    QDialog::showEvent(pEvent);
}

// The tab bar has already moved when it tells; a page that refuses to be left is made current
// again, with the typed values it keeps.
void CPropertySheet::OnCurrentChanged(int nIndex) {
    if (m_bReverting)
        return;
    CPropertyPage* pOld = GetPage(m_nActive);
    if (pOld && pOld != GetPage(nIndex) && pOld->WasShown() && !pOld->OnKillActive()) {
        m_bReverting = true;
        m_pTabs->setCurrentIndex(m_nActive);
        m_bReverting = false;
        return;
    }
    m_nActive = nIndex;
    if (CPropertyPage* pPage = GetPage(nIndex))
        pPage->EnsureShown();
}

void CPropertySheet::accept() {
    // Two passes: if page 2 refuses, page 0 has not been applied yet. The refusing page is brought
    // to the front.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = m_pages[i];
        if (pPage->WasShown() && !pPage->OnKillActive()) {
            m_bReverting = true;
            m_pTabs->setCurrentIndex(i);
            m_bReverting = false;
            m_nActive = i;
            return;
        }
    }
    for (CPropertyPage* pPage : m_pages)
        if (pPage->WasShown())
            pPage->OnOK();
    QDialog::accept();
}

void CPropertySheet::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        ShowContextHelp(focusWidget() ? focusWidget() : this);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
