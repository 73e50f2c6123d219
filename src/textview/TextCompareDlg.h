// The Compare dialog (template 194): the active text document against another open one, each
// from a start line. "Compare" accepts with the fields read; the view does the comparison.
#pragma once

#include <QDialog>
#include <QList>

class CPlovDoc;
class QComboBox;
class QLabel;
class QLineEdit;

class CTextCompareDlg : public QDialog {
    Q_OBJECT
public:
    // others: the open text documents in the order of the document list.
    CTextCompareDlg(CPlovDoc* pActive, const QList<CPlovDoc*>& others, QWidget* pParent = nullptr);

    CPlovDoc* Chosen() const { return m_pChosen; }
    int StartLine() const { return m_nStart; }
    int OtherStartLine() const { return m_nOtherStart; }
    QComboBox* List() const { return m_pList; }
    QLineEdit* StartEdit() const { return m_pStart; }
    QLineEdit* OtherStartEdit() const { return m_pOtherStart; }

    // The name a document is listed and shown by: its path, or its title without one.
    static QString NameOf(const CPlovDoc* pDoc);

    void OnCompare();

private:
    // The field's line, or -1 (focus on the field) when it is not a number from 0.
    int ReadLine(QLineEdit* pEdit);

    QLabel* m_pName;
    QComboBox* m_pList;
    QLineEdit* m_pStart;
    QLineEdit* m_pOtherStart;
    CPlovDoc* m_pChosen = nullptr;
    int m_nStart = 0;
    int m_nOtherStart = 0;
};
