// The window-placement record and its ten-number text "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Show commands as stored in the placement text.
constexpr unsigned ZSW_HIDE = 0;
constexpr unsigned ZSW_SHOWNORMAL = 1;
constexpr unsigned ZSW_SHOWMINIMIZED = 2;
constexpr unsigned ZSW_SHOWMAXIMIZED = 3;
constexpr unsigned ZSW_MINIMIZE = 6;
constexpr unsigned ZSW_SHOWMINNOACTIVE = 7;
constexpr unsigned ZSW_RESTORE = 9;

constexpr unsigned ZWPF_RESTORETOMAXIMIZED = 2;

struct CWindowPlacement {
    unsigned m_nFlags = 0;
    unsigned m_nShowCmd = ZSW_SHOWNORMAL;
    int m_nMinX = -1, m_nMinY = -1;
    int m_nMaxX = -1, m_nMaxY = -1;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;

    bool operator==(const CWindowPlacement&) const = default;
};

std::string FormatPlacement(const CWindowPlacement& wp);
// Exactly ten decimal numbers separated by commas; anything else gives nullopt.
std::optional<CWindowPlacement> ParsePlacement(std::string_view strText);
