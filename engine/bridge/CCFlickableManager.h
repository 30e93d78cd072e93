#pragma once

#include "AbstractCCNodeManager.h"

// Takes QML Flickables and the views built on them (ListView, GridView). A clip node hangs below the
// parent node and the flickable's base node below the clip node. The items declared inside a
// flickable (and a view's delegates) are child items of its content item, whose node hangs under the
// base node and carries the content offset, since the content item sits at (-contentX, -contentY).
// With clip on, drawing is cut to the flickable's rectangle in its own scaled and rotated frame; a z
// change restacks the clip node (and so the flickable) among its siblings.
class CCFlickableManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCFlickableManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickFlickable"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    // The flickable's own moves, turns and size changes place the base node at once, with the clip.
    void itemFlickableGeometryChanged();
    // Scale at once, then the place and the clip.
    void itemSizeChanged() override;
    // Nothing: itemFlickableGeometryChanged places the node.
    void itemPositionChanged() override {}

private:
    void placeBaseNode(QQuickItem* item, cocos2d::CCNode* node);
};
