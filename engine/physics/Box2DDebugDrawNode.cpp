#include "Box2DDebugDrawNode.h"

#include "Box2DWorld.h"

#include <box2d/b2_world.h>

Box2DDebugDrawNode::Box2DDebugDrawNode() = default;

void Box2DDebugDrawNode::setItemSize(float width, float height) {
    m_width = width;
    m_height = height;
}

void Box2DDebugDrawNode::draw() {
    b2World* world = m_world ? m_world->box2DWorld() : nullptr;
    if (!world || m_opacity <= 0)
        return;
    // The bodies may move in any frame: drawing again every frame while debug drawing is shown.
    cocos2d::ccMarkFrameDirty();
    beginCustomDraw();
    m_adapter.begin(m_opacity);
    m_adapter.fillRect(0, -m_height, m_width, m_height, b2Color(0, 0, 0), m_opacity * 16.0f / 255.0f);
    world->SetDebugDraw(&m_adapter);
    world->DebugDraw();
    world->SetDebugDraw(nullptr);
    m_adapter.flush();
    endCustomDraw();
}
