// An input history: up to 10 strings, newest first, without duplicates, kept in a profile
// section as "<prefix>Count" and "<prefix>0"...
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

class CHistoryList {
public:
    void Load(const QString& section, const QString& prefix);
    bool Add(const QString& text);
    // Puts text in front as it is, without the rules of Add (incremental search starts so).
    void PushFront(const QString& text) { m_entries.prepend(text); }
    // Replaces the newest string (the text of an incremental search as it grows).
    void SetFront(const QString& text);
    void FillCombo(QComboBox* pCombo) const;
    // Writes the list back to its section; nothing without a prefix.
    bool Save() const;

    const QStringList& GetEntries() const { return m_entries; }
    const QString& GetSection() const { return m_strSection; }
    const QString& GetPrefix() const { return m_strPrefix; }

private:
    QString m_strSection;
    QString m_strPrefix;
    QStringList m_entries;
};
