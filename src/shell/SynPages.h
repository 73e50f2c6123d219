// The pages of the syntax editor: General (131), the two information pages (152, 157), Block
// (136) and Keyword group (137). Each fills itself from a record and writes itself back.
#pragma once

#include "syntax/SyntaxEdit.h"

#include <QWidget>

class CSynStyleBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CSynGeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit CSynGeneralPage(QWidget* pParent = nullptr);
    void Load(const CSyntax& syntax);
    // Name, extensions, flags, operators and styles; the name and extensions as CheckSyntax
    // needs them are NameText() and ExtensionsText().
    void Store(CSyntax& syntax) const;
    std::string NameText() const;
    std::string ExtensionsText() const;
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* ExtensionsEdit() const { return m_pExtensions; }

private:
    QLineEdit* m_pName;
    QLineEdit* m_pExtensions;
    QCheckBox* m_pAutoIndent;
    QCheckBox* m_pCase;
    QCheckBox* m_pAutoCase;
    QLineEdit* m_pOperators;
    CSynStyleBox* m_pStyles;
};

// The "About" text of the Blocks or the Keywords item.
QWidget* NewSynInfoPage(int nDialog, QWidget* pParent = nullptr);

// A drop-down list of a page with the ">" button that edits it through "Add items...".
class CSynListField : public QWidget {
    Q_OBJECT
public:
    CSynListField(EAddKind kind, int nList, int nButton, QWidget* pParent = nullptr);
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    bool Edited() const { return m_bEdited; }

private:
    void OnButton();

    EAddKind m_kind;
    QComboBox* m_pList;
    bool m_bEdited = false;
};

class CSynBlockPage : public QWidget {
    Q_OBJECT
public:
    explicit CSynBlockPage(QWidget* pParent = nullptr);
    void Load(const CSynBlock& block);
    void Store(CSynBlock& block) const;
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* StartEdit() const { return m_pStart; }

private:
    QLineEdit* m_pName;
    QLineEdit* m_pStart;
    CSynListField* m_pEnd;
    CSynListField* m_pNotEnd;
    CSynListField* m_pKeywords;
    CSynStyleBox* m_pStyles;
};

class CSynGroupPage : public QWidget {
    Q_OBJECT
public:
    explicit CSynGroupPage(QWidget* pParent = nullptr);
    void Load(const CSynKeywordGroup& group);
    void Store(CSynKeywordGroup& group) const;
    QLineEdit* NameEdit() const { return m_pName; }

private:
    QLineEdit* m_pName;
    CSynListField* m_pKeywords;
    CSynStyleBox* m_pStyle;
};
