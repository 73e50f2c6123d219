/*
 * Moves the values of CSettings between memory and the profile store by way of one table, which
 * ties each ESetting to its stored name and a member pointer. Reading, comparing and writing visit
 * that pointer, so the member's type picks the stored form: margins travel as text, a bool as 0 or
 * 1. CSettingsOwner runs an edit on a copy, finds the differences through the table, takes the
 * copy over, writes, and tells its listeners last. Bind must come first if changes are to reach
 * the store.
 */
#include "framework/Settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <type_traits>
#include <variant>

namespace {

using CMargins = std::array<double, 4>;
using CMember = std::variant<int CSettings::*, bool CSettings::*, std::string CSettings::*,
                             CMargins CSettings::*>;

struct CField {
    ESetting id;
    const char* pszName;
    CMember member;
    bool bBitZero = false;   // read and written as bit 0 only
    bool bAtExit = false;    // kept in memory until exit writes it
    int nMin = 0, nMax = -1; // a stored integer outside nMin..nMax reads as the default
};

constexpr CField kFields[] = {
    {ESetting::LastType, "LastType", &CSettings::m_nLastType, false, true},
    {ESetting::AppDir, "AppDir", &CSettings::m_strAppDir},
    {ESetting::FontName, "FontName", &CSettings::m_strFontName},
    {ESetting::FontSize, "FontSize", &CSettings::m_nFontSize},
    // The documents keep the tab size in a byte.
    {ESetting::TabSize, "TabSize", &CSettings::m_nTabSize, false, false, 1, 255},
    {ESetting::VirtualSP, "VirtualSP", &CSettings::m_bVirtualSP},
    {ESetting::ViewWhite, "ViewWhite", &CSettings::m_bViewWhite},
    {ESetting::FrameShowCmd, "FrameShowCmd", &CSettings::m_nFrameShowCmd, false, true},
    {ESetting::RestoreLastWnds, "RestoreLastWnds", &CSettings::m_nRestoreLastWnds, true},
    {ESetting::AutoSaveMins, "AutoSaveMins", &CSettings::m_nAutoSaveMins},
    {ESetting::BGColor, "BGColor", &CSettings::m_clrBG},
    {ESetting::FGColor, "FGColor", &CSettings::m_clrFG},
    {ESetting::SelBgColor, "SelBgColor", &CSettings::m_clrSelBg},
    {ESetting::SelFgColor, "SelFgColor", &CSettings::m_clrSelFg},
    {ESetting::GutterColor, "GutterColor", &CSettings::m_clrGutter},
    {ESetting::WSColor, "WSColor", &CSettings::m_clrWS},
    {ESetting::PrintMargins, "PrintMargins", &CSettings::m_dMargins},
    {ESetting::PrintHeader, "PrintHeader", &CSettings::m_strPrintHeader},
    {ESetting::PrintFooter, "PrintFooter", &CSettings::m_strPrintFooter},
    {ESetting::HexBytesPerCol, "nHexBytesPerCol", &CSettings::m_nHexBytesPerCol},
    {ESetting::HexShowPos, "bHexShowPos", &CSettings::m_bHexShowPos},
    {ESetting::PreviewPages, "PreviewPages", &CSettings::m_nPreviewPages},
    {ESetting::CurrentLine, "CurrentLine", &CSettings::m_bCurrentLine},
    {ESetting::LineNumbers, "LineNumbers", &CSettings::m_bLineNumbers},
};

// Runs at compile time, because FieldOf indexes the table by the enum value. The loop alone would
// accept a table that stops early, so the size is checked too, against LineNumbers: a value
// appended to ESetting must take its place here.
constexpr bool FieldsInOrder() {
    for (size_t i = 0; i < std::size(kFields); ++i)
        if (static_cast<size_t>(kFields[i].id) != i)
            return false;
    return std::size(kFields) == static_cast<size_t>(ESetting::LineNumbers) + 1;
}
static_assert(FieldsInOrder(), "one field per setting, in the order of ESetting");

const CField& FieldOf(ESetting id) {
    return kFields[static_cast<int>(id)];
}

std::vector<ESetting> GroupOf(ESettingsGroup group) {
    using E = ESetting;
    switch (group) {
    case ESettingsGroup::TextEditor:
        return {E::FontName, E::FontSize,   E::TabSize,    E::VirtualSP,   E::BGColor,
                E::FGColor,  E::SelBgColor, E::SelFgColor, E::GutterColor, E::WSColor};
    case ESettingsGroup::General:
        return {E::AutoSaveMins, E::RestoreLastWnds};
    case ESettingsGroup::Print:
        return {E::PrintMargins, E::PrintHeader, E::PrintFooter};
    case ESettingsGroup::Exit:
        break;
    }
    // ViewWhite is in this list although its field isn't marked bAtExit, so Change stores it at
    // once as well.
    return {E::LastType, E::FrameShowCmd, E::ViewWhite};
}

// With the defaults 0 and -1, nMax lies below nMin and each integer passes. TabSize has 1..255, so
// 255 passes while 0 and 256 don't.
bool InRange(const CField& f, int n) {
    return f.nMax < f.nMin || (n >= f.nMin && n <= f.nMax);
}

void ReadField(CProfileStore& store, const CField& f, CSettings& s) {
    // One default-built object supplies the fallback for each field; margins that fail to parse
    // get it as a whole.
    static const CSettings d;
    std::visit(
        [&](auto pMember) {
            using T = std::remove_cvref_t<decltype(s.*pMember)>;
            if constexpr (std::is_same_v<T, std::string>)
                s.*pMember = store.GetString(kSettingsSection, f.pszName, d.*pMember);
            else if constexpr (std::is_same_v<T, CMargins>)
                s.*pMember = ParseMargins(store.GetString(kSettingsSection, f.pszName, ""))
                                 .value_or(d.*pMember);
            else if constexpr (std::is_same_v<T, bool>)
                s.*pMember = store.GetInt(kSettingsSection, f.pszName, d.*pMember) != 0;
            else {
                const int n = store.GetInt(kSettingsSection, f.pszName, d.*pMember);
                // Out of range means the default, not the nearest limit: a stored tab size of 300
                // becomes 4, not 255.
                s.*pMember = InRange(f, n) ? n : d.*pMember;
            }
        },
        f.member);
    // A tab takes at least one column: a stored 0 (or less) is read as the default.
    if (f.id == ESetting::TabSize && s.m_nTabSize < 1)
        s.m_nTabSize = d.m_nTabSize;
}

// Bit 0 alone is stored for a bBitZero field: 3 goes out as 1, and 2 as 0.
CProfileValue StoredValue(const CField& f, const CSettings& s) {
    return std::visit(
        [&](auto pMember) -> CProfileValue {
            using T = std::remove_cvref_t<decltype(s.*pMember)>;
            if constexpr (std::is_same_v<T, std::string>)
                return s.*pMember;
            else if constexpr (std::is_same_v<T, CMargins>)
                return FormatMargins(s.*pMember);
            else if constexpr (std::is_same_v<T, bool>)
                return s.*pMember ? 1 : 0;
            else
                return f.bBitZero ? (s.*pMember & 1) : s.*pMember;
        },
        f.member);
}

// Compares the values in memory, not their stored forms: RestoreLastWnds going from 1 to 3 counts
// as a change though both are stored as 1.
bool SameValue(const CField& f, const CSettings& a, const CSettings& b) {
    return std::visit([&](auto pMember) { return a.*pMember == b.*pMember; }, f.member);
}

bool WriteFields(CProfileStore& store, const CSettings& s, const std::vector<ESetting>& ids) {
    // Nothing to write is a success and leaves the store alone, for instance when Change altered
    // only settings kept for exit.
    if (ids.empty())
        return true;
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(kSettingsSection);
        for (ESetting id : ids)
            key.m_values[FieldOf(id).pszName] = StoredValue(FieldOf(id), s);
        return true;
    });
}

} // namespace

const char* SettingName(ESetting id) {
    return FieldOf(id).pszName;
}

// Wants a comma before each number but the first and accepts no rest: "1,2,3" fails at the missing
// third comma, "1,2,3,4,5" at the final check.
std::optional<std::array<double, 4>> ParseMargins(std::string_view strText) {
    std::array<double, 4> margins{};
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    for (size_t i = 0; i < margins.size(); ++i) {
        if (i > 0) {
            if (p == pEnd || *p != ',')
                return std::nullopt;
            ++p;
        }
        // from_chars doesn't skip blanks, so those before a number are skipped here. A blank
        // before a comma or after the last number still fails.
        while (p != pEnd && *p == ' ')
            ++p;
        auto [next, ec] = std::from_chars(p, pEnd, margins[i]);
        if (ec != std::errc() || next == p)
            return std::nullopt;
        p = next;
    }
    if (p != pEnd)
        return std::nullopt;
    return margins;
}

// Six fixed decimals turn 0.5 into "0.500000"; finer digits are rounded away and don't come back
// on the next load.
std::string FormatMargins(const std::array<double, 4>& margins) {
    std::string out;
    for (double d : margins) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
        if (!out.empty())
            out += ',';
        // A number too long for buf adds no digits, and ParseMargins then rejects the whole text.
        out.append(buf, ec == std::errc() ? end : buf);
    }
    return out;
}

void LoadSettings(CProfileStore& store, CSettings& s) {
    for (const CField& f : kFields)
        ReadField(store, f, s);
}

bool WriteSettingsGroup(CProfileStore& store, const CSettings& s, ESettingsGroup group) {
    return WriteFields(store, s, GroupOf(group));
}

bool WriteAppDirIfEmpty(CProfileStore& store, const CSettings& s) {
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(kSettingsSection);
        auto it = key.m_values.find("AppDir");
        if (it != key.m_values.end()) {
            // An entry that holds something other than a string counts as empty and is replaced.
            const std::string* pStr = std::get_if<std::string>(&it->second);
            if (pStr && !pStr->empty())
                return false;
        }
        key.m_values["AppDir"] = s.m_strAppDir;
        return true;
    });
}

// ---- the owner

void CSettingsOwner::Bind(CProfileStore* pStore) {
    m_pStore = pStore;
    Load();
}

void CSettingsOwner::Load() {
    // Starts from the defaults, so an owner without a store still has a full set of values.
    m_values = CSettings();
    if (m_pStore)
        LoadSettings(*m_pStore, m_values);
}

std::vector<ESetting> CSettingsOwner::Apply(const std::function<void(CSettings&)>& fn) {
    CSettings next = m_values;
    fn(next);
    std::vector<ESetting> changed;
    for (const CField& f : kFields)
        if (!SameValue(f, m_values, next))
            changed.push_back(f.id);
    // Both callers write and notify after this step, so a listener that calls Get sees the new
    // values.
    m_values = std::move(next);
    return changed;
}

bool CSettingsOwner::Change(const std::function<void(CSettings&)>& fn) {
    const std::vector<ESetting> changed = Apply(fn);
    std::vector<ESetting> now;
    for (ESetting id : changed)
        if (!FieldOf(id).bAtExit)
            now.push_back(id);
    const bool bWritten = !m_pStore || WriteFields(*m_pStore, m_values, now);
    Notify(changed);
    return bWritten;
}

// fn should keep to the group's members: another member it changes is set and told to the
// listeners, but not written here.
bool CSettingsOwner::ChangeGroup(ESettingsGroup group, const std::function<void(CSettings&)>& fn) {
    const std::vector<ESetting> changed = Apply(fn);
    const bool bWritten = !m_pStore || WriteSettingsGroup(*m_pStore, m_values, group);
    Notify(changed);
    return bWritten;
}

// Unlike a change, this gives false when no store is bound.
bool CSettingsOwner::SaveOnExit() {
    return m_pStore && WriteSettingsGroup(*m_pStore, m_values, ESettingsGroup::Exit);
}

int CSettingsOwner::AddListener(CListener fn) {
    // Numbers aren't reused, so removing an id twice can't hit a later listener.
    const int nId = m_nNextListener++;
    m_listeners.emplace(nId, std::move(fn));
    return nId;
}

void CSettingsOwner::RemoveListener(int nId) {
    m_listeners.erase(nId);
}

// A listener may add or remove listeners while it is told.
void CSettingsOwner::Notify(const std::vector<ESetting>& changed) {
    for (ESetting id : changed) {
        // The ids are copied afresh for each setting and looked up again before the call: a
        // listener removed meanwhile is skipped, and one added is told from the next setting on.
        std::vector<int> ids;
        for (const auto& [nId, fn] : m_listeners)
            ids.push_back(nId);
        for (int nId : ids) {
            auto it = m_listeners.find(nId);
            if (it != m_listeners.end())
                it->second(id);
        }
    }
}
