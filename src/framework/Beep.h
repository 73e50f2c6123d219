// The system beep, counted instead of sounded while a test hook is installed.
#pragma once

#include <functional>

void ZBeep();

using ZBeepHook = std::function<void()>;
ZBeepHook SetBeepHook(ZBeepHook fnHook); // returns the previous hook

// For tests: counts the beeps while alive.
class CBeepCounter {
public:
    CBeepCounter();
    ~CBeepCounter();
    CBeepCounter(const CBeepCounter&) = delete;
    CBeepCounter& operator=(const CBeepCounter&) = delete;
    int Count() const { return m_nCount; }

private:
    int m_nCount = 0;
    ZBeepHook m_fnPrevious;
};
