#pragma once

#include "Box2DWorld.h"

#include <QPointer>
#include <QQuickPaintedItem>

class Box2DDebugDrawNode;

// A view of a world's fixtures, joints, bounding boxes and centres of mass (QML "DebugDraw"), in the
// coordinate space of the items the bodies follow when placed at their origin. With the QML renderer
// it paints through QPainter after every step; with the cocos renderer (context property
// "cocosWrapper") it adds a Box2DDebugDrawNode of its own under the node the render bridge made for
// this item, so the shapes show in the renderer the game really uses. Holds one reference to that node.
class Box2DDebugDraw : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(Box2DWorld* world READ world WRITE setWorld NOTIFY worldChanged)
public:
    explicit Box2DDebugDraw(QQuickItem* parent = nullptr);
    ~Box2DDebugDraw() override;

    Box2DWorld* world() const { return m_world; }
    void setWorld(Box2DWorld* world);

    void paint(QPainter* painter) override;

    // The cocos renderer's node, once attached (null with the QML renderer).
    Box2DDebugDrawNode* node() const { return m_node; }

signals:
    void worldChanged();

private slots:
    void onWorldStepped();
    void updateNode();

private:
    // Finds this item's node through the render bridge and adds the drawing node under it.
    void attachToCocosNode();

    QPointer<Box2DWorld> m_world;
    Box2DDebugDrawNode* m_node = nullptr; // one reference held
    bool m_cocosChecked = false;
    QPointer<QObject> m_cocosWrapper;
};
