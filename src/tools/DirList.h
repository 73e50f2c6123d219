// Page 0 of the output pane: the plain files of one directory, in a list view (names) or a
// detail view (name, size, time). Files are opened, deleted and renamed from here; the sort,
// filter and view persist in section "DirList".
#pragma once

#include "tools/DirEntries.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QWidget>

class QAbstractItemView;
class QListView;
class QMenu;
class QStackedLayout;
class QTreeView;
class CDirList;

class CDirListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CDirListModel(CDirList* pList);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Reset(std::vector<CDirEntry> entries);
    void RemoveRow(int nRow);
    void InsertEntry(int nRow, CDirEntry entry);
    const std::vector<CDirEntry>& Entries() const { return m_entries; }

private:
    CDirList* m_pList;
    std::vector<CDirEntry> m_entries;
    QIcon m_icon;
};

class CDirList : public QWidget {
    Q_OBJECT
public:
    explicit CDirList(QWidget* pParent = nullptr);
    ~CDirList() override;

    void Fill(const QString& dir);
    const QString& GetDir() const { return m_strDir; }
    int Count() const;
    // The line's text as shown in the Name column.
    QString Name(int nRow) const;
    QString PathOf(int nRow) const;
    QAbstractItemView* CurrentView() const;
    QListView* ListView() const { return m_pListView; }
    QTreeView* DetailView() const { return m_pDetailView; }
    CDirListModel* Model() const { return m_pModel; }

    // Menu 206 with its check marks for the current settings.
    QMenu* BuildContextMenu(QWidget* pParent) const;
    void RunMenuChoice(int nID, int nRowUnderClick);
    void Rename(int nRow, const QString& newName);
    void DeleteRow(int nRow);
    void OpenRow(int nRow);

    QString m_strFilter = QStringLiteral("*.*");
    int m_nSort = DIRSORT_NAME;
    bool m_bAsc = true;
    bool m_bDetails = false;

signals:
    void openFile(const QString& path);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void ShowView();
    int FirstSelectedRow() const;
    void ShowContextMenu(QAbstractItemView* pView, const QPoint& pos);

    QString m_strDir;
    CDirListModel* m_pModel;
    QStackedLayout* m_pStack;
    QListView* m_pListView;
    QTreeView* m_pDetailView;
};
