#pragma once

#include "Box2DWorld.h"

#include "GLDebugDraw.h"

#include <CCNode.h>
#include <QPointer>

// The cocos renderer's view of a DebugDraw item: a node, added as a child of the item's own node, that
// draws the world's debug data with GLES 1.1 in the item's space (kit points, y up; a Box2D point
// (x, y) lands at (x * 32, y * 32)). It first fills the item's rectangle with translucent black.
// Reference counted like every node; it only watches the world.
class Box2DDebugDrawNode : public cocos2d::CCNode {
public:
    Box2DDebugDrawNode();

    void setWorld(Box2DWorld* world) { m_world = world; }
    // Size of the item in points (the background covers (0, 0) to (width, -height)).
    void setItemSize(float width, float height);
    // Multiplies every colour's alpha (0 to 1).
    // The item sets it after every world step: only a new value is a change of the picture.
    void setOpacity(float opacity) {
        if (opacity != m_opacity) {
            m_opacity = opacity;
            cocos2d::ccMarkFrameDirty();
        }
    }
    float opacity() const { return m_opacity; }

    void draw() override;

    const GLDebugDraw& adapter() const { return m_adapter; }

private:
    QPointer<Box2DWorld> m_world;
    GLDebugDraw m_adapter;
    float m_width = 0;
    float m_height = 0;
    float m_opacity = 1;
};
