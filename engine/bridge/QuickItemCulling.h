#pragma once

class QQuickItem;

// Whether Qt Quick leaves an item out of the picture although it is visible: a list or grid view
// culls the delegates it keeps in its cache buffer, outside the area it shows. Qt's public API does
// not tell, so this one file of the bridge reads Qt Quick's private item data. GUI thread.
namespace QuickItemCulling {

bool isCulled(const QQuickItem* item);

} // namespace QuickItemCulling
