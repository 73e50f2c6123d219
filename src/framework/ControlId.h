// Dialog controls carry their control number as their object name, so that tests and the
// context help find them by it.
#pragma once

#include <QString>

template <class T> T* WithControlId(T* pControl, int nId) {
    pControl->setObjectName(QString::number(nId));
    return pControl;
}
