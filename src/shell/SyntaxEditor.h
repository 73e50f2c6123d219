// The syntax editor (dialog 135): a tree of General, Blocks and Keywords beside the page of the
// selected item. It edits a copy; only OK saves the definition and puts it into the list.
#pragma once

#include "syntax/SyntaxList.h"

#include <QDialog>

class CSynBlockPage;
class CSynGeneralPage;
class CSynGroupPage;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CSyntaxEditor : public QDialog {
    Q_OBJECT
public:
    // index == list.Count(): a new definition, added to the list by OK.
    CSyntaxEditor(CSyntaxList& list, int index, QWidget* pParent = nullptr);

    const CSyntax& Edited() const { return m_syntax; }
    QTreeWidget* Tree() const { return m_pTree; }
    // Where OK writes the file; the user data folder unless a test says otherwise.
    void SetSaveDir(const QString& dir) { m_strSaveDir = dir; }

    void accept() override;

private:
    void FillTree();
    QTreeWidgetItem* NewItem(QTreeWidgetItem* pParent, const QString& text, int nItem);
    void OnSelectionChanged();
    void WriteBack();
    void ShowItem(int nItem);
    void OnContextMenu(const QPoint& pos);
    void OnCommand(int nId);
    void Renumber();
    bool Check();
    bool SaveDefinition();

    CSyntaxList& m_list;
    int m_nIndex;
    CSyntax m_syntax;
    QString m_strSaveDir;
    int m_nShown = 0; // the item number of the page shown
    QTreeWidget* m_pTree;
    QTreeWidgetItem* m_pBlocks = nullptr;
    QTreeWidgetItem* m_pKeywords = nullptr;
    QStackedWidget* m_pPages;
    CSynGeneralPage* m_pGeneral;
    QWidget* m_pBlocksInfo;
    QWidget* m_pKeywordsInfo;
    CSynBlockPage* m_pBlock;
    CSynGroupPage* m_pGroup;
};

// Runs the editor on entry index of the application's list (Count() for a new one); true on
// OK, when the definition has been saved and put into the list.
bool EditSyntax(int index, QWidget* pParent);
