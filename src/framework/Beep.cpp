/*
 * Sounds the beep, or calls the installed hook in its place. A counter restores the previous hook
 * when destroyed, so nested counters must end in reverse order.
 */
#include "framework/Beep.h"

#include <QApplication>

namespace {
ZBeepHook& BeepHook() {
    static ZBeepHook hook;
    return hook;
}
} // namespace

void ZBeep() {
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

ZBeepHook SetBeepHook(ZBeepHook fnHook) {
    return std::exchange(BeepHook(), std::move(fnHook));
}

CBeepCounter::CBeepCounter() : m_fnPrevious(SetBeepHook([this] { ++m_nCount; })) {}

CBeepCounter::~CBeepCounter() {
    SetBeepHook(std::move(m_fnPrevious));
}
