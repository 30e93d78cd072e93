#pragma once

#include <QQuickItem>

// Everything its children draw is clipped to the item's own rectangle (x, y, width, height), turned,
// scaled and transformed with the item (registered as Clipping). Both renderers clip it as any item with
// `clip` true: Qt Quick itself, the cocos renderer with a stencil clip node kept in step with the item
// and its ancestors.
class ClippingItem : public QQuickItem {
    Q_OBJECT
public:
    explicit ClippingItem(QQuickItem* parent = nullptr) : QQuickItem(parent) { setClip(true); }
};
