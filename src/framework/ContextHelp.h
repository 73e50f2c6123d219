// Pop-up help on a control: the text of the control or of the nearest window around it that
// has one, shown in a What's This bubble beside the control.
#pragma once

#include <QString>

class QWidget;

QString ContextHelpText(const QWidget* pWidget);
// False when no window around the control has a text.
bool ShowContextHelp(QWidget* pWidget);
