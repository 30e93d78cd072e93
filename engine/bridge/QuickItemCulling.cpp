/*
 * Reads Qt Quick's own culled flag; a null item counts as not culled.
 */
#include "QuickItemCulling.h"

#include <QtQuick/private/qquickitem_p.h>

namespace QuickItemCulling {

bool isCulled(const QQuickItem* item) {
    return item && QQuickItemPrivate::get(item)->culled;
}

} // namespace QuickItemCulling
