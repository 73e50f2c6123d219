// The Caps Lock state of the keyboard: from XKB's indicators on X11; unknown elsewhere
// (Wayland gives a client no such state).
#pragma once

#include <functional>
#include <optional>

// nullopt when the system does not say.
std::optional<bool> CapsLockOn();

using ZCapsLockReader = std::function<std::optional<bool>()>;
ZCapsLockReader SetCapsLockReader(ZCapsLockReader fn); // tests; returns the previous
