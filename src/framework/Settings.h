// The owner of section "Settings": it reads every value once with its default, writes a change
// through the profile store and tells its listeners which values changed.
#pragma once

#include "framework/ProfileSections.h"
#include "framework/ProfileStore.h"
#include "framework/SettingsValues.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kSettingsSection = "Settings";

// The values the dialogs and the exit write together.
enum class ESettingsGroup {
    TextEditor, // font, size, tab size, virtual spaces and the six colours
    General,    // "AutoSaveMins" and "RestoreLastWnds" (as 0 or 1)
    Print,      // "PrintMargins", "PrintHeader", "PrintFooter"
    Exit,       // "LastType", "FrameShowCmd", "ViewWhite"
};

void LoadSettings(CProfileStore& store, CSettings& s);
// Writes every value of the group in one durable write.
bool WriteSettingsGroup(CProfileStore& store, const CSettings& s, ESettingsGroup group);
// Writes m_strAppDir to "AppDir" when the stored value is empty; true when it wrote.
bool WriteAppDirIfEmpty(CProfileStore& store, const CSettings& s);
// The value's name in the store.
const char* SettingName(ESetting id);

class CSettingsOwner {
public:
    using CListener = std::function<void(ESetting)>;

    // Binds the owner to a store and reads every value from it (no notices).
    void Bind(CProfileStore* pStore);
    void Load();
    const CSettings& Get() const { return m_values; }

    // Applies fn to a copy of the values; each value it changed is written at once (those that
    // exit writes are kept until then) and then told to the listeners, in declaration order.
    // False when the write failed; the values change all the same.
    bool Change(const std::function<void(CSettings&)>& fn);
    // The same, writing the whole group together, as the dialog that owns it does.
    bool ChangeGroup(ESettingsGroup group, const std::function<void(CSettings&)>& fn);
    // Writes the exit group.
    bool SaveOnExit();

    int AddListener(CListener fn);
    void RemoveListener(int nId);

private:
    std::vector<ESetting> Apply(const std::function<void(CSettings&)>& fn);
    void Notify(const std::vector<ESetting>& changed);

    CProfileStore* m_pStore = nullptr;
    CSettings m_values;
    std::map<int, CListener> m_listeners;
    int m_nNextListener = 1;
};

// "%lf,%lf,%lf,%lf": exactly four numbers, else nullopt.
std::optional<std::array<double, 4>> ParseMargins(std::string_view strText);
std::string FormatMargins(const std::array<double, 4>& margins);
