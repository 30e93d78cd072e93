#pragma once

#include <QPointF>

class QObject;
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
// item's coordinates, in points (y down).
QPointF cornerInParent(QQuickItem* item);
// The item's top-left corner (after its own scale, rotation, origin and transforms) in its parent
// item's coordinates, with y negated: the node position in kit coordinates, in points.
cocos2d::CCPoint nodePosition(QQuickItem* item);
// True for items that report their own geometry changes to the bridge (VisualItemPropertyObserver).
bool reportsOwnGeometry(const QObject* item);
// Absolute scale of the item's scene transform along its own x axis (1 when it cannot be computed).
double sceneScale(QQuickItem* item);

} // namespace ItemGeometry
