// The colour and font choosers: the toolkit's own dialogs (never the desktop's), so that they
// look and behave the same everywhere and can be driven by keys in tests.
#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

// nullopt when cancelled.
std::optional<QColor> ZChooseColor(QWidget* pParent, const QColor& initial);
// Every screen font, the fixed-pitch ones first; no writing-system choice.
std::optional<QFont> ZChooseFont(QWidget* pParent, const QFont& initial);
