// An output list of the output pane: hits and message lines in uniform 13-pixel rows, drawn
// as "file(line):text" with tabs as four spaces. A million lines scroll without delay.
#pragma once

#include "tools/OutputStore.h"

#include <QAbstractListModel>
#include <QFont>
#include <QListView>

#include <vector>

// "Courier" in the size of the 13-pixel rows; the system's fixed font when it is missing.
QFont OutputPaneFont();

class COutputListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The text painted in a row: no more than a row of 3000 pixels can show.
    static constexpr int PaintTextRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void AddLine(std::string_view file, int nLine, std::string_view text);
    void AddLines(const std::vector<COutputLine>& lines);
    void Clear();
    const COutputStore& Store() const { return m_store; }
    // The line as shown; the file name in the system's encoding, the text as UTF-8 when it is
    // well-formed UTF-8 with a multi-byte character, else as code-page bytes.
    QString DisplayText(int nRow, qsizetype nMaxText = -1) const;

private:
    COutputStore m_store;
};

class COutputList : public QListView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 13;
    static constexpr int kRowWidth = 3000;
    static constexpr int kTextLeft = 4;

    explicit COutputList(QWidget* pParent = nullptr);

    // A hit; a message line has the line number -1 and the message as its file.
    void AddLine(const QString& file, int nLine, const QByteArray& text);
    void AddMessage(const QString& message);
    void AddLines(const std::vector<COutputLine>& lines);
    void Clear();
    int Count() const;
    COutputLine Line(int nRow) const;
    QString DisplayText(int nRow) const;
    COutputListModel* Model() const { return m_pModel; }

    // The selected lines as shown, one per line, to the clipboard.
    void CopySelection();

signals:
    // Double-click on a hit (never for a message line).
    void hitActivated(const QString& path, int nLine);

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void OnDoubleClicked(const QModelIndex& index);

    COutputListModel* m_pModel;
};
