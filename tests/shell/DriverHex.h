// The driver's steps for dialogs and hex windows (see DriverHex.cpp); false for a step of
// another kind.
#pragma once

#include <QString>

bool RunHexStep(const QString& step);
