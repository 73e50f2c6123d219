/*
 * Turns a window placement into ten comma-separated decimal numbers and back. Both directions list
 * the fields in the same order, so a change to one must be made in the other.
 */
#include "framework/WindowPlacement.h"

#include <charconv>
#include <cstdint>

std::string FormatPlacement(const CWindowPlacement& wp) {
    std::string out = std::to_string(wp.m_nFlags) + "," + std::to_string(wp.m_nShowCmd);
    for (int n : {wp.m_nMinX, wp.m_nMinY, wp.m_nMaxX, wp.m_nMaxY, wp.m_nLeft, wp.m_nTop,
                  wp.m_nRight, wp.m_nBottom}) {
        out += ',';
        out += std::to_string(n);
    }
    return out;
}

std::optional<CWindowPlacement> ParsePlacement(std::string_view strText) {
    // 64 bits hold the unsigned and the signed 32-bit range alike, so an excessive value is caught
    // before the casts below.
    std::int64_t numbers[10];
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (p == pEnd || *p != ',')
                return std::nullopt;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, pEnd, numbers[i]);
        // from_chars takes no leading space or plus sign, so "1, 2" fails at its second number.
        if (ec != std::errc() || next == p)
            return std::nullopt;
        bool bUnsigned = i < 2;
        if (numbers[i] > (bUnsigned ? 0xFFFFFFFFLL : 0x7FFFFFFFLL) ||
            numbers[i] < (bUnsigned ? 0 : -0x80000000LL))
            return std::nullopt;
        p = next;
    }
    if (p != pEnd)
        return std::nullopt;
    CWindowPlacement wp;
    wp.m_nFlags = static_cast<unsigned>(numbers[0]);
    wp.m_nShowCmd = static_cast<unsigned>(numbers[1]);
    int* fields[] = {&wp.m_nMinX, &wp.m_nMinY, &wp.m_nMaxX,  &wp.m_nMaxY,
                     &wp.m_nLeft, &wp.m_nTop,  &wp.m_nRight, &wp.m_nBottom};
    for (int i = 0; i < 8; ++i)
        *fields[i] = static_cast<int>(numbers[i + 2]);
    return wp;
}
