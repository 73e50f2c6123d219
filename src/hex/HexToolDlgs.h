// The small dialogs of the hex window: Insert, Compare, the checksums and Properties.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

// "Insert at the current position": the run of values is built when Insert is pressed; a
// count that is no integer or a value the type cannot read keeps the dialog open.
class CHexInsertDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHexInsertDlg(QWidget* pParent = nullptr);
    const std::vector<uint8_t>& Run() const { return m_run; }
    void accept() override;

private:
    QLineEdit* m_pCount;
    QComboBox* m_pType;
    QLineEdit* m_pValue;
    std::vector<uint8_t> m_run;
};

// "Compare...": this document from one offset with another open one from another.
class CHexCompareDlg : public QDialog {
    Q_OBJECT
public:
    CHexCompareDlg(const QString& thisName, const QStringList& others, QWidget* pParent = nullptr);
    int Other() const; // index into others; -1 for none
    int Offset1() const { return m_nOffset1; }
    int Offset2() const { return m_nOffset2; }
    void accept() override;

private:
    QLineEdit* m_pOffset1;
    QComboBox* m_pOther;
    QLineEdit* m_pOffset2;
    int m_nOffset1 = 0;
    int m_nOffset2 = 0;
};

// "Generate Checksum & CRC" over the whole data or [nSelStart, nSelEnd).
class CHexCrcDlg : public QDialog {
    Q_OBJECT
public:
    CHexCrcDlg(const uint8_t* pData, int nSize, int nSelStart, int nSelEnd,
               QWidget* pParent = nullptr);
    void Generate();
    QString Shown(int nID) const;

private:
    const uint8_t* m_pData;
    int m_nSize, m_nSelStart, m_nSelEnd;
    QRadioButton* m_pEntire;
    QRadioButton* m_pSelection;
    QLineEdit* m_pFields[4];
};

// "Properties": path, the file's last change ("?" when it cannot be read) and the size held.
class CHexPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CHexPropertiesDlg(const QString& path, int64_t nSize, QWidget* pParent = nullptr);
    static QString SavedText(const QString& path);
};
