#include "CCFlickableManager.h"

#include "CCClipNode.h"
#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "QuickItemCulling.h"

#include <QQuickItem>

#include <private/qquickitem_p.h>
#include <private/qquickitemchangelistener_p.h>

#include <cocos2d.h>

#include <algorithm>

using namespace cocos2d;

// Watches one view: moves and size changes of the view, of its content item and of every child of the
// content item (the delegates), children coming and going, and a delegate's visibility or opacity (its
// manager may show its node again) mark the view for culling.
class CCFlickableManager::ViewWatch : public QQuickItemChangeListener {
public:
    static constexpr QQuickItemPrivate::ChangeTypes kDelegateChanges =
        QQuickItemPrivate::Geometry | QQuickItemPrivate::Visibility | QQuickItemPrivate::Opacity;

    ViewWatch(QQuickItem* view, QQuickItem* content) : m_view(view), m_content(content) {
        QQuickItemPrivate::get(view)->addItemChangeListener(this, QQuickItemPrivate::Geometry);
        if (!content)
            return;
        QQuickItemPrivate::get(content)->addItemChangeListener(this, QQuickItemPrivate::Geometry |
                                                                         QQuickItemPrivate::Children);
        for (QQuickItem* child : content->childItems())
            QQuickItemPrivate::get(child)->addItemChangeListener(this, kDelegateChanges);
    }
    // The content item and the delegates outlive the view's destroyed() signal: they are children.
    ~ViewWatch() override {
        if (m_viewAlive)
            QQuickItemPrivate::get(m_view)->removeItemChangeListener(this, QQuickItemPrivate::Geometry);
        if (!m_content)
            return;
        QQuickItemPrivate::get(m_content)->removeItemChangeListener(this, QQuickItemPrivate::Geometry |
                                                                              QQuickItemPrivate::Children);
        for (QQuickItem* child : m_content->childItems())
            QQuickItemPrivate::get(child)->removeItemChangeListener(this, kDelegateChanges);
    }
    void viewDestroyed() { m_viewAlive = false; }

    void itemGeometryChanged(QQuickItem*, QQuickGeometryChange, const QRectF&) override { markDirty(); }
    void itemVisibilityChanged(QQuickItem*) override { markDirty(); }
    void itemOpacityChanged(QQuickItem*) override { markDirty(); }
    void itemChildAdded(QQuickItem*, QQuickItem* child) override {
        QQuickItemPrivate::get(child)->addItemChangeListener(this, kDelegateChanges);
        markDirty();
    }
    void itemChildRemoved(QQuickItem*, QQuickItem* child) override {
        QQuickItemPrivate::get(child)->removeItemChangeListener(this, kDelegateChanges);
        markDirty();
    }

    // True while the view is to be culled this frame; counts the frame.
    bool takeFrame() {
        if (m_dirtyFrames == 0)
            return false;
        --m_dirtyFrames;
        return true;
    }

    QQuickItem* view() const { return m_view; }
    QQuickItem* content() const { return m_content; }
    std::vector<QObject*> culled;       // delegates whose nodes the culling hid in its last pass
    std::vector<QObject*> culledBefore; // ... and in the pass before (both reused)

private:
    void markDirty() { m_dirtyFrames = 2; }

    QQuickItem* m_view;
    QQuickItem* m_content;
    bool m_viewAlive = true;
    int m_dirtyFrames = 2; // a new view is culled at once
};

CCFlickableManager::CCFlickableManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

CCFlickableManager::~CCFlickableManager() = default;

CCNode* CCFlickableManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    // The flickable's own moves place the base node at once, with the clip region (its
    // itemPositionChanged does nothing).
    ignoreRotation(item);
    record(item, node);
    // A flickable always has its clip node; it clips while clip is on.
    ensureClipNode(item, node);
    placeBaseNode(item, node);
    for (const char* signal : {SIGNAL(xChanged()), SIGNAL(yChanged()), SIGNAL(rotationChanged()),
                               SIGNAL(widthChanged()), SIGNAL(heightChanged())})
        connectItem(item, signal, SLOT(itemFlickableGeometryChanged()));
    if (item->inherits("QQuickItemView"))
        m_views.push_back(
            std::make_unique<ViewWatch>(item, item->property("contentItem").value<QQuickItem*>()));
    return node;
}

void CCFlickableManager::itemDestroyed(QObject* object) {
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        if ((*it)->view() == object) {
            (*it)->viewDestroyed();
            m_views.erase(it);
            break;
        }
    }
    AbstractCCNodeManager::itemDestroyed(object);
}

void CCFlickableManager::applyViewCulling() {
    for (const std::unique_ptr<ViewWatch>& watch : m_views) {
        if (watch->content() && watch->takeFrame())
            cullDelegates(*watch);
    }
}

void CCFlickableManager::cullDelegates(ViewWatch& watch) {
    ++m_cullingPasses;
    // Only this pass's culled delegates are kept: a destroyed one drops out by itself.
    std::swap(watch.culled, watch.culledBefore);
    watch.culled.clear();
    for (QQuickItem* delegate : watch.content()->childItems()) {
        CCNode* node = m_wrapper->getNodeFromObject(delegate);
        if (!node)
            continue;
        if (QuickItemCulling::isCulled(delegate)) {
            node->setIsVisible(false);
            watch.culled.push_back(delegate);
        } else if (std::find(watch.culledBefore.begin(), watch.culledBefore.end(), delegate) !=
                   watch.culledBefore.end()) {
            m_wrapper->refreshVisibility(delegate);
        }
    }
}

void CCFlickableManager::placeBaseNode(QQuickItem* item, CCNode* node) {
    // The content offset is the content item's own position: its node, below this one, carries it.
    node->setPosition(ItemGeometry::nodePosition(item));
    node->setRotation(float(ItemGeometry::rotation(item)));
}

void CCFlickableManager::itemFlickableGeometryChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        placeBaseNode(item, node);
    updateClipRegion(item);
}

void CCFlickableManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    const QPointF scale = ItemGeometry::scale(item);
    node->setScaleX(float(scale.x()));
    node->setScaleY(float(scale.y()));
    placeBaseNode(item, node);
    updateClipRegion(item);
}
