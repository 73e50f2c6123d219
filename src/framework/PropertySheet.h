// A dialog of tabbed pages. A page is set up the first time it is shown; OK applies only the
// pages that were shown, after each of them agreed to be left.
#pragma once

#include <QDialog>
#include <QList>
#include <QWidget>

class QPushButton;
class QTabWidget;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    CPropertyPage(const QString& caption, int nTemplate, QWidget* pParent = nullptr);

    QString Caption() const { return m_strCaption; }
    int TemplateId() const { return m_nTemplate; }
    bool WasShown() const { return m_bShown; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified = true) { m_bModified = bModified; }

    // Fills the controls; called once, before the page is first shown.
    virtual void OnInitDialog() {}
    // Leaving the page, or OK: false keeps the sheet on this page (the page said why).
    virtual bool OnKillActive() { return true; }
    // OK, for a page that was shown.
    virtual void OnOK() {}

private:
    friend class CPropertySheet;
    void EnsureShown();

    QString m_strCaption;
    int m_nTemplate;
    bool m_bShown = false;
    bool m_bModified = false;
};

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* pParent = nullptr);

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nIndex) const { return m_pages.value(nIndex); }
    int GetActiveIndex() const;
    // False when the page being left refused.
    bool SetActivePage(int nIndex);

    QTabWidget* TabWidget() const { return m_pTabs; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnCurrentChanged(int nIndex);

    QTabWidget* m_pTabs;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QList<CPropertyPage*> m_pages;
    int m_nActive = 0;
    bool m_bReverting = false;
};
