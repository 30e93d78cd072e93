#pragma once

#include "AbstractCCNodeManager.h"

#include <memory>
#include <vector>

// Takes QML Flickables and the views built on them (ListView, GridView). A clip node hangs below the
// parent node and the flickable's base node below the clip node. The items declared inside a
// flickable (and a view's delegates) are child items of its content item, whose node hangs under the
// base node and carries the content offset, since the content item sits at (-contentX, -contentY).
// With clip on, drawing is cut to the flickable's rectangle in its own scaled and rotated frame; a z
// change restacks the clip node (and so the flickable) among its siblings.
class CCFlickableManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCFlickableManager(Cocos2DWrapper* wrapper);
    ~CCFlickableManager() override;

    bool handles(QObject* item) const override { return item->inherits("QQuickFlickable"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;
    void itemDestroyed(QObject* object) override;

    // Once per frame, before drawing: the delegates a list or grid view keeps in its cache buffer,
    // outside the area it shows, are culled by Qt Quick and not drawn; their nodes are hidden likewise,
    // and shown again (as their managers decide) when the view brings them into sight. A view culls
    // anew only when it lays its delegates out, after its content moved, it was resized, or a delegate
    // came, went, moved or was resized: only such a view's delegates are looked at, in that frame and
    // the next (a layout may come later in the frame than the change that asks for it).
    void applyViewCulling();
    // Views whose delegates were looked at by applyViewCulling so far, one per view and frame (for
    // tests and benchmarks).
    quint64 cullingPasses() const { return m_cullingPasses; }

public slots:
    // The flickable's own moves, turns and size changes place the base node at once, with the clip.
    void itemFlickableGeometryChanged();
    // Scale at once, then the place and the clip.
    void itemSizeChanged() override;
    // Nothing: itemFlickableGeometryChanged places the node.
    void itemPositionChanged() override {}

private:
    class ViewWatch;
    void placeBaseNode(QQuickItem* item, cocos2d::CCNode* node);
    void cullDelegates(ViewWatch& watch);

    // The list and grid views among this manager's items, each with what tells it to cull anew.
    std::vector<std::unique_ptr<ViewWatch>> m_views;
    quint64 m_cullingPasses = 0;
};
