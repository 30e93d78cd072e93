#pragma once

#include "Box2DWorld.h"

#include <QPointer>
#include <QQuickPaintedItem>

class Box2DDebugDrawNode;
namespace cocos2d {
class CCNode;
}

// A view of a world's fixtures, joints, bounding boxes and centres of mass (QML "DebugDraw"), in the
// coordinate space of the items the bodies follow when placed at their origin.
//
// With the QML renderer it paints through QPainter after every step. With the cocos renderer (context
// property "cocosWrapper") it draws through a Box2DDebugDrawNode of its own, so the shapes show in the
// renderer the game really uses. The render bridge only mirrors items that draw something, which a
// debug view usually is not; it then hangs a plain base node of its own under the node of its nearest
// mirrored ancestor item and registers that node with the bridge (setNodeFromObject). When the bridge
// did mirror it, the drawing node goes under the bridge's node instead. The nodes are attached at the
// first step after the scene was mirrored; position, visibility (effective) and opacity (effective)
// follow the item at every step and on change.
//
// Ownership: holds one reference to each node it made and gives them up, and its registry entry, when
// destroyed.
class Box2DDebugDraw : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(Box2DWorld* world READ world WRITE setWorld NOTIFY worldChanged)
public:
    explicit Box2DDebugDraw(QQuickItem* parent = nullptr);
    ~Box2DDebugDraw() override;

    Box2DWorld* world() const { return m_world; }
    void setWorld(Box2DWorld* world);

    void paint(QPainter* painter) override;

    // The cocos renderer's drawing node, once attached (null with the QML renderer).
    Box2DDebugDrawNode* node() const { return m_node; }
    // The base node this item made for itself when the bridge had not mirrored it (else null).
    cocos2d::CCNode* baseNode() const { return m_baseNode; }

signals:
    void worldChanged();

private slots:
    void onWorldStepped();
    void updateNode();

private:
    // Finds the node to draw under through the render bridge and adds the drawing node there.
    void attachToCocosNode();
    cocos2d::CCNode* bridgeNodeOf(QQuickItem* item) const;
    // The bridge's root layer in the running scene, or null.
    static cocos2d::CCNode* rootLayer();

    QPointer<Box2DWorld> m_world;
    Box2DDebugDrawNode* m_node = nullptr;  // one reference held
    cocos2d::CCNode* m_baseNode = nullptr; // one reference held; registered with the bridge
    QPointer<QQuickItem> m_anchorItem;     // the mirrored ancestor m_baseNode hangs under
    bool m_anchored = false;               // m_baseNode placed (null anchor item: the root layer)
    bool m_cocosChecked = false;
    QPointer<QObject> m_cocosWrapper;
};
