/*
 * Finds help text by walking from a control up through its parents and shows it just below the
 * control.
 */
#include "framework/ContextHelp.h"

#include <QWhatsThis>
#include <QWidget>

QString ContextHelpText(const QWidget* pWidget) {
    for (const QWidget* p = pWidget; p; p = p->parentWidget()) {
        if (!p->whatsThis().isEmpty())
            return p->whatsThis();
        // The window's own text still counts, but the walk does not go on to the window's parent.
        if (p->isWindow())
            break;
    }
    return QString();
}

bool ShowContextHelp(QWidget* pWidget) {
    const QString text = ContextHelpText(pWidget);
    if (text.isEmpty())
        return false;
    QWhatsThis::showText(pWidget->mapToGlobal(QPoint(0, pWidget->height())), text, pWidget);
    return true;
}
