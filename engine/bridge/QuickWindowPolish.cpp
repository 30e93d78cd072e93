/*
 * Runs the polish pass synchronously through the window's private object.
 */
#include "QuickWindowPolish.h"

#include <QtQuick/private/qquickwindow_p.h>

namespace QuickWindowPolish {

void polishItems(QQuickWindow* window) {
    if (window)
        QQuickWindowPrivate::get(window)->polishItems();
}

} // namespace QuickWindowPolish
