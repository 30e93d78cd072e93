#pragma once

#include <QQuickItem>

// Marker base of the QML Sprite: one animation of a sprite sequence. The animated-sprite node
// manager recognises sprites by this type and reads their properties by name.
class SpriteItem : public QQuickItem {
    Q_OBJECT
public:
    explicit SpriteItem(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
};
