/*
 * Keeps a list of texts in step with one history of the profile and shows it in a combo box. Load
 * comes first, as it sets the section and prefix; without a prefix FillCombo and Save do nothing.
 */
#include "framework/HistoryList.h"

#include "framework/Profile.h"
#include "framework/ProfileSections.h"

#include <QComboBox>

namespace {
std::vector<std::string> ToVector(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(ToProfile(s));
    return out;
}
} // namespace

void CHistoryList::Load(const QString& section, const QString& prefix) {
    m_strSection = section;
    m_strPrefix = prefix;
    m_entries.clear();
    for (const std::string& entry :
         LoadHistory(AppProfile(), ToProfile(section), ToProfile(prefix)))
        m_entries.append(FromProfile(entry));
}

bool CHistoryList::Add(const QString& text) {
    // AddToHistory changes this copy, so m_entries is untouched when it returns false.
    std::vector<std::string> entries = ToVector(m_entries);
    if (!AddToHistory(entries, ToProfile(text)))
        return false;
    m_entries.clear();
    for (const std::string& entry : entries)
        m_entries.append(FromProfile(entry));
    return true;
}

void CHistoryList::SetFront(const QString& text) {
    // Replaces the first entry without going through AddToHistory, so the list grows only when it
    // was empty.
    if (m_entries.isEmpty())
        m_entries.append(text);
    else
        m_entries.front() = text;
}

void CHistoryList::FillCombo(QComboBox* pCombo) const {
    if (m_strPrefix.isEmpty() || !pCombo)
        return;
    pCombo->clear();
    pCombo->addItems(m_entries);
    // The front entry becomes the current one; an empty list leaves nothing selected.
    if (!m_entries.isEmpty())
        pCombo->setCurrentIndex(0);
}

bool CHistoryList::Save() const {
    if (m_strPrefix.isEmpty())
        return false;
    return SaveHistory(AppProfile(), ToProfile(m_strSection), ToProfile(m_strPrefix),
                       ToVector(m_entries));
}
