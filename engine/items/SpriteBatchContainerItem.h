#pragma once

#include <QQuickItem>

// Marker base of the QML SpriteBatchContainer: the sheets' batch nodes are attached below this item's
// node, which decides where in the drawing order the batched sprites appear.
class SpriteBatchContainerItem : public QQuickItem {
    Q_OBJECT
public:
    explicit SpriteBatchContainerItem(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
};
