#pragma once

#include <QHash>
#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <initializer_list>
#include <memory>
#include <vector>

class QQuickItem;
class Cocos2DWrapper;
class CCClipNode;
class ItemSignalRelay;
namespace cocos2d {
class CCNode;
class CCSprite;
} // namespace cocos2d

// Mirrors one family of QML items into kit nodes and keeps those nodes up to date. Owned by the
// Cocos2DWrapper (QObject parent), which asks its managers in a fixed order which one takes an item.
//
// Every manager builds a plain base node per item (the item's transform: position in points with y
// up, rotation in degrees clockwise, scale factors) and hangs what it draws below it. It holds one
// reference on every base node it made (its node map) and drops it when the item is destroyed, after
// taking the node out of the tree. Slots find the node of the sending item in that map.
//
// Every item the manager takes has one record: a Qt Quick item change listener that the item calls
// directly, which holds the item's base node and clip node. Moves and size changes (by far the most
// frequent changes: every animated item has one per frame), rotation, visibility, the item's own
// opacity and its destruction arrive through it, so that they need no signal connection and no map
// lookup; changes Qt Quick has no listener for (scale, z, clip, colour ...) come as signals through the
// item's relay.
class AbstractCCNodeManager : public QObject {
    Q_OBJECT
public:
    explicit AbstractCCNodeManager(Cocos2DWrapper* wrapper);
    ~AbstractCCNodeManager() override;

    // Whether this manager takes item.
    virtual bool handles(QObject* item) const = 0;
    // Builds the node(s) for item under parentNode (or under the scene root when parentNode is null),
    // connects the item's signals and records the node. Returns the base node, or null on failure.
    virtual cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) = 0;
    // False stops the tree walk at items of this manager (they draw their own children).
    virtual bool mirrorsChildren() const { return true; }

    // The layer every top-level node hangs under; set when the wrapper adopts its root layer.
    void setSceneRoot(cocos2d::CCNode* sceneRoot) { m_sceneRoot = sceneRoot; }
    cocos2d::CCNode* sceneRoot() const { return m_sceneRoot; }
    Cocos2DWrapper* wrapper() const { return m_wrapper; }

    cocos2d::CCNode* nodeForItem(QObject* item) const { return m_nodes.value(item, nullptr); }
    int nodeCount() const { return int(m_nodes.size()); }

    // The item's opacity times the opacities of all its ancestor items (0..1).
    static double effectiveOpacity(const QQuickItem* item);

    // The node that hangs in the parent node: the clip node when there is one, else the base node.
    cocos2d::CCNode* outerNodeOf(QObject* item) const;
    // The item of one of this manager's nodes has other ancestors now (it, or an ancestor of it, was
    // given another parent item): the connections to its ancestors follow the new ones, and what they
    // decide (its opacity, the scale its content is painted at) is brought up to date.
    virtual void itemReparented(QQuickItem* item);
    // Shows or hides the item's node again as its visibility and opacity decide (after the bridge hid
    // it for a while).
    void refreshVisibility(QQuickItem* item);
    // Once per frame, at the end of the bridge's tick (after the tree changes and geometry are applied,
    // before the frame is drawn): work a manager spreads over frames. Default: nothing.
    virtual void frameTicked() {}

public slots:
    // The item moved (x or y).
    virtual void itemPositionChanged();
    virtual void itemRotationChanged();
    void itemScaleChanged();
    // Default: scale of the base node at once (item scale times Scale transforms), then the position
    // is collected for the next tick (a new size moves the mapped origin).
    virtual void itemSizeChanged();
    virtual void itemVisibleChanged();
    virtual void itemZChanged();
    // Takes the item's node out of the tree, drops the manager's reference and the map entry, and
    // tells the wrapper. object is already partly destroyed: only its address is used.
    virtual void itemDestroyed(QObject* object);
    // clip: true cuts the item's drawing and its children's to the item's rectangle.
    void itemClipChanged(bool clipped);
    // An ancestor's scale, rotation or Scale or Rotation transform changed: content painted at the
    // item's on-screen scale (texts, painted rectangles and images) is painted again when that scale
    // really changed (a rectangle also when it is turned now and was not, or the other way round).
    virtual void itemSceneScaleChanged() {}
    void itemChildrenChanged() {}
    void itemComponentCompleted() {}

protected:
    // Common node creation: a plain node (the manager keeps the creation reference) added to
    // parentNode or the scene root with the item's z, vertex z, ignoreParentRotation hook.
    // Null (and a log line) without a scene root.
    cocos2d::CCNode* createBaseNode(QQuickItem* item, cocos2d::CCNode* parentNode);
    // Adds child to parentNode, or to the scene root without one; false without a scene root.
    bool attachToParent(cocos2d::CCNode* child, cocos2d::CCNode* parentNode, int z, const char* who);
    // Position, rotation, scale and visibility of item onto node (the coordinate rules).
    static void applyInitialGeometry(QQuickItem* item, cocos2d::CCNode* node);
    // For items drawn as one sprite below their base node: hangs an empty sprite (tag 0, held by node)
    // below node, places node as the item and anchors it at its top-left corner, connects the item's
    // common signals and its opacity chain (to opacitySlot) and records node. Returns the sprite.
    cocos2d::CCSprite* addSpriteAndRecord(QQuickItem* item, cocos2d::CCNode* node, const char* opacitySlot);
    // Moves, size changes, rotation, visibility and destruction through the item's record (see the
    // class comment), scale, z and clip changes through its relay, to this manager's slots.
    void connectCommon(QQuickItem* item);
    // The item's rotation changes no longer reach itemRotationChanged (items that follow their
    // rotation themselves).
    void ignoreRotation(QQuickItem* item);
    // The item's opacity changes (through its record) and every ancestor's opacityChanged (through
    // its relay) reach slot (SLOT() notation, no arguments).
    void connectOpacityChain(QQuickItem* item, const char* slot);
    // Every ancestor's scale, rotation and Scale and Rotation transforms reach itemSceneScaleChanged.
    void connectSceneScaleChain(QQuickItem* item);
    // Records node as item's base node (and, when the item clips, puts a clip node above it).
    void record(QQuickItem* item, cocos2d::CCNode* node);
    // Clipping: a clip node between the parent node and the item's base node cuts drawing to the
    // item's rectangle in the item's own frame (its scale, rotation, transform origin and transforms),
    // as Qt Quick clips. Made when the item first clips (or, with always, at once) and kept afterwards.
    CCClipNode* ensureClipNode(QQuickItem* item, cocos2d::CCNode* node);
    CCClipNode* clipNodeOf(QObject* item) const { return m_clipNodes.value(item, nullptr); }
    // A connection from one of item's ancestors, dropped when the item moves (itemReparented) or goes.
    void keepAncestorConnection(QObject* item, const QMetaObject::Connection& connection);
    void dropAncestorConnections(QObject* item);
    // Calls this manager's slot (SLOT() notation, no arguments) as if item had sent the signal.
    void invokeForItem(QQuickItem* item, const char* slot);
    // The clip node's shape follows the item's rectangle in its parent item's coordinates.
    void updateClipRegion(QQuickItem* item);
    // Opacity rule: drawn child opacity = effective opacity * 255; the base node hides at 0.01 or less
    // and shows again when the item is visible. setOpacity receives the 0..255 value.
    template <typename SetOpacity>
    void applyOpacityRule(QQuickItem* item, cocos2d::CCNode* base, SetOpacity setOpacity);
    // The item whose signal is being delivered to this manager's slot (see ItemSignalRelay).
    QQuickItem* senderItem() const { return m_senderItem; }
    // Connects item's signal to this manager's slot, both in SIGNAL()/SLOT() notation, through the
    // item's relay, so that the slot learns the item from senderItem(). Every item-to-manager connection
    // goes this way.
    bool connectItem(QQuickItem* item, const char* signal, const char* slot);
    bool connectItem(QQuickItem* item, QObject* sender, const char* signal, const char* slot);
    void disconnectItem(QQuickItem* item, const char* signal, const char* slot);
    // Connects the change signal of each named property the item has to slot (SLOT() notation).
    void connectProperties(QQuickItem* item, std::initializer_list<const char*> properties, const char* slot);

    Cocos2DWrapper* m_wrapper;
    cocos2d::CCNode* m_sceneRoot = nullptr;
    QHash<QObject*, cocos2d::CCNode*> m_nodes;

private:
    class ItemRecord;
    // From the item's record: the item moved and/or changed its size.
    void deliverGeometryChange(ItemRecord* record, bool moved, bool resized);
    // From the item's record: calls this manager's method (index in its meta-object) as if the item
    // had sent the signal.
    void deliverToMethod(QQuickItem* item, int methodIndex);
    ItemRecord* recordFor(QQuickItem* item);
    // The clip node of item: from the record of the item being delivered, else from the map.
    CCClipNode* clipForUpdate(QQuickItem* item) const;
    static void setSenderItem(QObject* manager, QQuickItem* item, QQuickItem** previous);
    ItemSignalRelay* relayFor(QQuickItem* item);

    void linkOpacityAncestors(QQuickItem* item);
    void linkSceneScaleAncestors(QQuickItem* item);

    QHash<QObject*, ItemSignalRelay*> m_relays;
    QHash<QObject*, CCClipNode*> m_clipNodes;    // not retained: their parent nodes hold them
    QHash<QObject*, const char*> m_opacitySlots; // items with an opacity chain, and its slot
    QHash<QObject*, ItemRecord*> m_records;      // owned; one per item connectCommon took
    QSet<QObject*> m_sceneScaleChained;          // items with a scene scale chain
    QHash<QObject*, std::vector<QMetaObject::Connection>> m_ancestorConnections;
    QQuickItem* m_senderItem = nullptr;
    ItemRecord* m_senderRecord = nullptr; // the record delivering a move or size change, or null

    void hideOrShowForOpacity(QQuickItem* item, cocos2d::CCNode* base, double opacity);
};

template <typename SetOpacity>
void AbstractCCNodeManager::applyOpacityRule(QQuickItem* item, cocos2d::CCNode* base, SetOpacity setOpacity) {
    const double opacity = effectiveOpacity(item);
    setOpacity(static_cast<unsigned char>(int(opacity * 255) & 0xff));
    hideOrShowForOpacity(item, base, opacity);
}
