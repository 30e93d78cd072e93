#pragma once

#include <QPointF>

class QQuickItem;
namespace cocos2d {
struct CCPoint;
}

// How an item's geometry maps onto its node. Shared by the bridge and every node manager.
namespace ItemGeometry {

// Degrees clockwise: the item's rotation plus the angles of its Rotation transforms about the z axis.
double rotation(QQuickItem* item);
// The item's scale times the x and y factors of its Scale transforms.
QPointF scale(QQuickItem* item);
// The item's top-left corner (after its own scale, rotation, origin and transforms) in its parent
// item's coordinates, with y negated: the node position in kit coordinates, in points.
cocos2d::CCPoint nodePosition(QQuickItem* item);

} // namespace ItemGeometry
