#pragma once

#include "AbstractCCNodeManager.h"

class CCClipNode;

// Takes QML Flickables and the views built on them (ListView, GridView). A clip node hangs below the
// parent node and the flickable's base node below the clip node. The items declared inside a
// flickable (and a view's delegates) are child items of its content item, whose node hangs under the
// base node and carries the content offset, since the content item sits at (-contentX, -contentY).
// With clip on, drawing is cut to the flickable's rectangle.
class CCFlickableManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCFlickableManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickFlickable"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    void itemFlickableSizeChanged();
    // The flickable's own moves keep the content offset in the base node.
    void itemFlickablePositionChanged();
    void itemFlickableRotationChanged();
    void itemClipChanged(bool clipped);
    // Scale at once and the base node placed with its content offset.
    void itemSizeChanged() override;
    void itemDestroyed(QObject* object) override;

private:
    void placeBaseNode(QQuickItem* item, cocos2d::CCNode* node);
    void updateClipRegion(QQuickItem* item);
    QHash<QObject*, CCClipNode*> m_clipNodes; // not retained: the parent node holds them
};
