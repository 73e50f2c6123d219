// The driver's steps of the tools (see DriverTools.cpp); false for a step of another kind.
#pragma once

#include <QString>

bool RunToolStep(const QString& step);
