// The View As bar's dialog: the bytes at the reference position of the active hex view shown
// as the eleven basic types or as the members of one structure of the structs file, with the
// rows' bytes selected in the hex view and their values edited in place.
#pragma once

#include "hex/HexView.h"
#include "structview/FileStamp.h"
#include "structview/StructDefs.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CViewAsList;
class QComboBox;
class QLabel;
class QMenu;

class CViewAsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kStructsFile = "structs.cp";

    explicit CViewAsBar(QWidget* pParent = nullptr);
    ~CViewAsBar() override;

    // Before the bar is shown: loads the structs file when it changed since the last load
    // (always the first time). False after an error in the file, which has been shown and
    // opened at the offending token: the bar stays hidden.
    bool PrepareShow();
    // The hex view whose bytes are shown; it took the focus.
    void SetHexView(CHexView* pView);
    CHexView* HexView() const { return m_pView; }
    // Values at the reference position again (the rows are built when there are none).
    void Refresh();

    QComboBox* AlignList() const { return m_pAlign; }
    QComboBox* TypeList() const { return m_pType; }
    CViewAsList* List() const { return m_pList; }
    QLabel* DescriptionLabel() const { return m_pDesc; }
    const CStructDefs& Defs() const { return m_defs; }
    // The right-button menu as last built.
    QMenu* ContextMenu() const { return m_pMenu; }
    int Alignment() const;

    // Opens a file as a text document with the caret at an offset, in view and focused (the
    // main frame provides it).
    std::function<void(const QString& path, int nPos)> m_fnOpenAt;
    // Asked when a hex view the bar has followed goes away (the main frame hides the bar).
    std::function<void()> m_fnViewGone;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void CreateControls();
    void FillTypeList(bool bGeneralOnly = false);
    void RebuildRows();
    void UpdateValues();
    void SelectItem();
    void UpdateDescription();
    void OnValueEdited(int nRow, const QString& text);
    void OnViewDestroyed();
    bool ReplaceRange(int64_t nPos, const std::vector<uint8_t>& bytes);
    void EditDefinitions();
    int CurrentItem() const;
    int64_t ReferencePos() const;
    int64_t ItemOffset(int nRow) const;
    QString WhatsThisText(const QWidget* pControl) const;

    CStructDefs m_defs;
    QPointer<CHexView> m_pView;
    // The stamp of the file at the last load; none before the first and after an error.
    std::optional<CFileStamp> m_stamp;
    QString m_strLoadedPath;
    // Offset of each row's item from the reference position.
    std::vector<int64_t> m_rowOffsets;
    std::vector<int> m_rowItems;
    QLabel* m_pAlignLabel = nullptr;
    QLabel* m_pTypeLabel = nullptr;
    QComboBox* m_pAlign = nullptr;
    QComboBox* m_pType = nullptr;
    CViewAsList* m_pList = nullptr;
    QLabel* m_pDesc = nullptr;
    QMenu* m_pMenu = nullptr;
};
