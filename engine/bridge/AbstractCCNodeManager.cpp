/*
 * Keeps cocos2d nodes in step with the Qt Quick items they mirror. An item's record listens for
 * geometry, rotation, visibility, opacity and destruction, while its relay carries scale, z, clip,
 * transform and ancestor signals. Both note the sending item around the call, since the slots take
 * no item argument; a slot then reads the item's present state and writes it to the node or hands
 * it to the wrapper. A clipping item's base node hangs inside a clip node, so stacking and removal
 * must act on the outer one. itemDestroyed ends the bookkeeping of one item, the destructor that
 * of the rest.
 */
#include "AbstractCCNodeManager.h"

#include "CCClipNode.h"
#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "ItemSignalRelay.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlListReference>

#include <QQuickItem>
#include <QtDebug>

#include <private/qquickitem_p.h>
#include <private/qquickitemchangelistener_p.h>

#include <cocos2d.h>

using namespace cocos2d;

// One item's record (see the class comment). Owned by the manager (m_records); registered with the
// item for the changes it listens to, taken off it when the manager goes first, and deleted when the
// item goes (Qt Quick then drops its listeners itself).
class AbstractCCNodeManager::ItemRecord : public QQuickItemChangeListener {
public:
    // Registers nothing yet: the item knows the record only after the first call of listen().
    ItemRecord(AbstractCCNodeManager* manager, QQuickItem* item) : manager(manager), item(item) {}

    // Qt Quick finds a listener's entry by listener and change types together: the entry is replaced.
    void listen(QQuickItemPrivate::ChangeTypes more) { setTypes(types | more); }
    void stopListening(QQuickItemPrivate::ChangeTypes fewer) { setTypes(types & ~fewer); }
    // Keeps at most one entry with the item. connectCommon and connectOpacityChain both ask for
    // Destroyed, and merging the types keeps the destruction from being delivered twice.
    void setTypes(QQuickItemPrivate::ChangeTypes wanted) {
        if (wanted == types)
            return;
        QQuickItemPrivate* d = QQuickItemPrivate::get(item);
        if (types)
            d->removeItemChangeListener(this, types);
        // An empty set leaves the record unregistered, which the manager's destructor relies on
        // before it deletes the record.
        if (wanted)
            d->addItemChangeListener(this, wanted);
        types = wanted;
    }

    // One change can be a move and a resize together, so both flags go along in a single delivery.
    void itemGeometryChanged(QQuickItem*, QQuickGeometryChange change, const QRectF&) override {
        manager->deliverGeometryChange(this, change.positionChange(), change.sizeChange());
    }
    void itemRotationChanged(QQuickItem*) override { manager->deliverToMethod(item, rotationMethod); }
    void itemVisibilityChanged(QQuickItem*) override { manager->deliverToMethod(item, visibleMethod); }
    void itemOpacityChanged(QQuickItem*) override {
        if (opacityMethod >= 0)
            manager->deliverToMethod(item, opacityMethod);
    }
    void itemDestroyed(QQuickItem*) override {
        // Last use of this record: the manager deletes it.
        manager->itemDestroyed(item);
    }

    AbstractCCNodeManager* const manager;
    QQuickItem* const item;
    CCClipNode* clip = nullptr; // the item's clip node, once it has one (its parent node holds it)
    int rotationMethod = -1;    // itemRotationChanged() in the manager's meta-object
    int visibleMethod = -1;     // itemVisibleChanged() in the manager's meta-object
    int opacityMethod = -1;     // the opacity chain's slot, or -1
    // Must equal what is registered with the item, because removal has to name the same types;
    // change it through setTypes only.
    QQuickItemPrivate::ChangeTypes types;
};

// The wrapper is also the QObject parent, so it deletes the manager if that is still alive when
// the wrapper goes.
AbstractCCNodeManager::AbstractCCNodeManager(Cocos2DWrapper* wrapper)
    : QObject(wrapper), m_wrapper(wrapper) {}

AbstractCCNodeManager::~AbstractCCNodeManager() {
    // Items that outlive the manager must not call back into it.
    for (ItemRecord* record : std::as_const(m_records)) {
        // Deregistering has to come before the delete, or the item would keep a pointer to freed
        // memory.
        record->setTypes({});
        delete record;
    }
    m_records.clear();
    // Release the references this manager still holds; the nodes' parents keep their own.
    for (CCNode* node : std::as_const(m_nodes))
        node->release();
    m_nodes.clear();
}

// Returns the item's record, creating it on first use. The reference into m_records lets the new
// pointer be stored without a second lookup.
AbstractCCNodeManager::ItemRecord* AbstractCCNodeManager::recordFor(QQuickItem* item) {
    ItemRecord*& record = m_records[item];
    if (!record) {
        record = new ItemRecord(this, item);
        // metaObject() is virtual and the search starts at the most derived class, so a slot that
        // a subclass declares again is the one found. The indices are looked up once here and not
        // on each change.
        record->rotationMethod = metaObject()->indexOfMethod("itemRotationChanged()");
        record->visibleMethod = metaObject()->indexOfMethod("itemVisibleChanged()");
        // Covers a clip node made before the record; ensureClipNode covers the opposite order by
        // writing into an existing record.
        record->clip = m_clipNodes.value(item, nullptr);
    }
    return record;
}

// Calls a slot by its index with item as the sender. The single null entry stands for the return
// value, so only slots without parameters and without a result fit. The previous sender is put
// back because a slot can set off a delivery for another item.
void AbstractCCNodeManager::deliverToMethod(QQuickItem* item, int methodIndex) {
    if (methodIndex < 0)
        return;
    QQuickItem* previous = m_senderItem;
    m_senderItem = item;
    void* arguments[] = {nullptr};
    qt_metacall(QMetaObject::InvokeMetaMethod, methodIndex, arguments);
    m_senderItem = previous;
}

// While a geometry change is being delivered, the clip node comes straight from the record, which
// spares a lookup on each move. The item is compared because a nested call may ask about a
// different one.
CCClipNode* AbstractCCNodeManager::clipForUpdate(QQuickItem* item) const {
    if (m_senderRecord && m_senderRecord->item == item)
        return m_senderRecord->clip;
    return clipNodeOf(item);
}

// Multiplies the opacities from the item up to the root: 0.8 inside a parent of 0.5 gives 0.4. A
// null item gives 1.
double AbstractCCNodeManager::effectiveOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

// Sets the record beside the sender so that clipForUpdate can use its shortcut, and restores both
// afterwards for nested deliveries.
void AbstractCCNodeManager::deliverGeometryChange(ItemRecord* record, bool moved, bool resized) {
    QQuickItem* previous = m_senderItem;
    ItemRecord* previousRecord = m_senderRecord;
    m_senderItem = record->item;
    m_senderRecord = record;
    if (moved)
        itemPositionChanged();
    if (resized)
        itemSizeChanged();
    m_senderItem = previous;
    m_senderRecord = previousRecord;
}

// Handed to each relay as a plain function, hence the untyped manager. previous may be null when
// the caller has no need of the old sender.
void AbstractCCNodeManager::setSenderItem(QObject* manager, QQuickItem* item, QQuickItem** previous) {
    auto* self = static_cast<AbstractCCNodeManager*>(manager);
    if (previous)
        *previous = self->m_senderItem;
    self->m_senderItem = item;
}

// Each item gets one relay, made on first use and kept until itemDestroyed takes it out.
ItemSignalRelay* AbstractCCNodeManager::relayFor(QQuickItem* item) {
    ItemSignalRelay*& relay = m_relays[item];
    if (!relay)
        relay = new ItemSignalRelay(item, this, &AbstractCCNodeManager::setSenderItem);
    return relay;
}

bool AbstractCCNodeManager::connectItem(QQuickItem* item, const char* signal, const char* slot) {
    return relayFor(item)->relay(signal, slot);
}

bool AbstractCCNodeManager::connectItem(QQuickItem* item, QObject* sender, const char* signal,
                                        const char* slot) {
    return relayFor(item)->relay(sender, signal, slot);
}

// Looks the relay up without relayFor, so that disconnecting never creates one.
void AbstractCCNodeManager::disconnectItem(QQuickItem* item, const char* signal, const char* slot) {
    if (ItemSignalRelay* relay = m_relays.value(item, nullptr))
        relay->unrelay(signal, slot);
}

// Connects the notify signals of the named properties to one slot. Names the item lacks, or that
// have no notify signal, are passed over silently, so one list can serve different item types.
void AbstractCCNodeManager::connectProperties(QQuickItem* item, std::initializer_list<const char*> properties,
                                              const char* slot) {
    const QMetaObject* meta = item->metaObject();
    for (const char* name : properties) {
        const int index = meta->indexOfProperty(name);
        if (index < 0 || !meta->property(index).hasNotifySignal())
            continue;
        // The "2" is the mark that the SIGNAL macro puts in front of a signature: widthChanged()
        // becomes "2widthChanged()".
        const QByteArray signal = "2" + meta->property(index).notifySignal().methodSignature();
        connectItem(item, signal.constData(), slot);
    }
}

// A null parentNode means the scene root. On false the child was not added and the caller still
// has to release it.
bool AbstractCCNodeManager::attachToParent(CCNode* child, CCNode* parentNode, int z, const char* who) {
    CCNode* parent = parentNode ? parentNode : m_sceneRoot;
    if (!parent) {
        qWarning("ERROR: %s: m_cocosScene was not initialized before, programmer error!", who);
        return false;
    }
    parent->addChild(child, z);
    return true;
}

// The reference from new stays with the returned node and is the one the manager later releases;
// the parent node holds its own. Without a parent that first reference is dropped here, which
// frees the node.
CCNode* AbstractCCNodeManager::createBaseNode(QQuickItem* item, CCNode* parentNode) {
    auto* node = new CCNode();
    node->init();
    // The conversion cuts off the fraction, so items with z 1.2 and 1.8 both get order 1.
    if (!attachToParent(node, parentNode, int(item->z()), "AbstractCCNodeManager")) {
        node->release();
        return nullptr;
    }
    // ok stays false for an item without a numeric vertexZ, and its node then keeps the default.
    bool ok = false;
    const double vertexZ = item->property("vertexZ").toDouble(&ok);
    if (ok && vertexZ != 0) {
        node->setVertexZ(float(vertexZ));
        if (vertexZ > 50)
            qWarning()
                << "WARNING: AbstractCCNodeManager: setting the vertexZ property to a too high value can "
                   "lead to undesired effects, like position changes!!! thus choose vertexZ between -20 to "
                   "+20! used vertexZ:"
                << vertexZ << "for item:" << item;
    }
    // The method is found by its text at run time, so the spelling has to agree with the item's
    // declaration letter by letter.
    if (item->metaObject()->indexOfProperty("ignoreParentRotation") >= 0)
        QMetaObject::invokeMethod(item, "nodeIsInitializedUdateIgnoreParentRotation",
                                  Q_ARG(cocos2d::CCNode*, node));
    return node;
}

void AbstractCCNodeManager::applyInitialGeometry(QQuickItem* item, CCNode* node) {
    node->setPosition(ItemGeometry::nodePosition(item));
    node->setRotation(float(ItemGeometry::rotation(item)));
    const QPointF scale = ItemGeometry::scale(item);
    node->setScaleX(float(scale.x()));
    node->setScaleY(float(scale.y()));
    node->setIsVisible(item->isVisible());
}

// Expects a node that already hangs in the tree, because record() may have to wrap it in a clip
// node at once.
CCSprite* AbstractCCNodeManager::addSpriteAndRecord(QQuickItem* item, CCNode* node, const char* opacitySlot) {
    auto* sprite = new CCSprite();
    sprite->init();
    node->addChild(sprite, 0, 0);
    // The node now holds the sprite, so the returned pointer is borrowed and valid only as long as
    // the node keeps it.
    sprite->release();
    applyInitialGeometry(item, node);
    // With y pointing up in cocos2d, (0, 1) is the top left corner, the origin of a Qt Quick item.
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    record(item, node);
    connectOpacityChain(item, opacitySlot);
    return sprite;
}

// Returns the existing clip node or puts a new one between the node and its parent. The result is
// null when the node has no parent.
CCClipNode* AbstractCCNodeManager::ensureClipNode(QQuickItem* item, CCNode* node) {
    if (CCClipNode* clip = clipNodeOf(item))
        return clip;
    CCNode* parent = node->getParent();
    if (!parent)
        return nullptr;
    // The clip node takes the base node's place among its siblings.
    CCClipNode* clip = CCClipNode::node();
    const int z = node->getZOrder();
    // removeChild gives up the parent's reference; the extra one keeps the node alive until the
    // clip node has taken it. Passing false leaves the node's running actions in place.
    node->retain();
    parent->removeChild(node, false);
    parent->addChild(clip, z);
    clip->addChild(node, 0);
    node->release();
    // Both places must know the clip node before the region is updated: clipForUpdate reads the
    // record during a geometry delivery and the map otherwise.
    m_clipNodes.insert(item, clip);
    if (ItemRecord* record = m_records.value(item, nullptr))
        record->clip = clip;
    updateClipRegion(item);
    return clip;
}

CCNode* AbstractCCNodeManager::outerNodeOf(QObject* item) const {
    if (CCClipNode* clip = clipNodeOf(item))
        return clip;
    return nodeForItem(item);
}

// Sets the clip area as four corners in the parent's coordinates, so rotation and scale are
// included. The y values are negated because cocos2d counts upwards: an unturned 100 x 50 item at
// (10, 20) gives (10, -20), (110, -20), (110, -70) and (10, -70). Items without a clip node are
// left alone.
void AbstractCCNodeManager::updateClipRegion(QQuickItem* item) {
    CCClipNode* clip = clipForUpdate(item);
    if (!clip)
        return;
    QQuickItem* parent = item->parentItem();
    const QPointF corners[] = {QPointF(0, 0), QPointF(item->width(), 0),
                               QPointF(item->width(), item->height()), QPointF(0, item->height())};
    std::vector<CCPoint> quad;
    quad.reserve(4);
    for (const QPointF& corner : corners) {
        const QPointF p = parent ? item->mapToItem(parent, corner) : item->mapToScene(corner);
        quad.push_back(ccp(float(p.x()), float(-p.y())));
    }
    clip->setClippingQuad(quad);
    clip->setClipsToBounds(item->clip());
}

// Switching clipping on creates the clip node when needed. Switching it off only disables an
// existing one, which stays in the tree for the next time.
void AbstractCCNodeManager::itemClipChanged(bool clipped) {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    if (CCClipNode* clip = clipped ? ensureClipNode(item, node) : clipNodeOf(item))
        clip->setClipsToBounds(clipped);
}

void AbstractCCNodeManager::connectCommon(QQuickItem* item) {
    ItemRecord* record = recordFor(item);
    record->listen(QQuickItemPrivate::Visibility | QQuickItemPrivate::Destroyed);
    if (!ItemGeometry::reportsOwnGeometry(item))
        record->listen(QQuickItemPrivate::Geometry | QQuickItemPrivate::Rotation);
    // The item's Scale and Rotation transforms take part in its node's scale, rotation and place; items
    // that report their own geometry (entities, the engine's items) do not see these changes themselves.
    QQmlListReference transforms(item, "transform");
    // Only transforms present at this moment are connected. Changes of a Scale go to
    // itemSizeChanged because that slot rewrites both the node's scale and its position.
    for (qsizetype i = 0; i < transforms.count(); ++i) {
        QObject* transform = transforms.at(i);
        if (transform && transform->inherits("QQuickScale")) {
            for (const char* signal :
                 {SIGNAL(xScaleChanged()), SIGNAL(yScaleChanged()), SIGNAL(originChanged())})
                connectItem(item, transform, signal, SLOT(itemSizeChanged()));
        } else if (transform && transform->inherits("QQuickRotation")) {
            for (const char* signal :
                 {SIGNAL(angleChanged()), SIGNAL(axisChanged()), SIGNAL(originChanged())})
                connectItem(item, transform, signal, SLOT(itemRotationChanged()));
        }
    }
    connectItem(item, SIGNAL(scaleChanged()), SLOT(itemScaleChanged()));
    connectItem(item, SIGNAL(zChanged()), SLOT(itemZChanged()));
    connectItem(item, SIGNAL(clipChanged(bool)), SLOT(itemClipChanged(bool)));
}

// Call this after connectCommon, which creates the record and would switch the rotation listener
// on again. Signals from Rotation transforms still arrive, as they travel through the relay.
void AbstractCCNodeManager::ignoreRotation(QQuickItem* item) {
    if (ItemRecord* record = m_records.value(item, nullptr))
        record->stopListening(QQuickItemPrivate::Rotation);
}

// From here on the manager's own reference to the node is tracked in m_nodes. An item that clips
// from the start gets its clip node now, since no clipChanged will announce it.
void AbstractCCNodeManager::record(QQuickItem* item, CCNode* node) {
    m_nodes.insert(item, node);
    if (item->clip())
        ensureClipNode(item, node);
}

// The item's own opacity arrives through its record and that of its ancestors through the relay.
// Both are needed because the visible opacity is the product of the whole chain, and a fading
// grandparent sends no signal on this item.
void AbstractCCNodeManager::connectOpacityChain(QQuickItem* item, const char* slot) {
    ItemRecord* record = recordFor(item);
    // slot comes from the SLOT macro, whose leading mark character is skipped to get the bare
    // signature.
    record->opacityMethod = metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1));
    if (record->opacityMethod < 0)
        qWarning() << "AbstractCCNodeManager: WARNING: no opacity slot" << (slot + 1) << "in" << this;
    record->listen(QQuickItemPrivate::Opacity | QQuickItemPrivate::Destroyed);
    m_opacitySlots.insert(item, slot);
    linkOpacityAncestors(item);
}

void AbstractCCNodeManager::linkOpacityAncestors(QQuickItem* item) {
    const char* slot = m_opacitySlots.value(item, nullptr);
    if (!slot)
        return;
    ItemSignalRelay* relay = relayFor(item);
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        relay->relayFromAncestor(ancestor, SIGNAL(opacityChanged()), slot);
}

void AbstractCCNodeManager::connectSceneScaleChain(QQuickItem* item) {
    // Remembered so that itemReparented knows to link the new ancestors too.
    m_sceneScaleChained.insert(item);
    linkSceneScaleAncestors(item);
}

// Starts at the parent: the item's own scale and transforms are already connected in
// connectCommon.
void AbstractCCNodeManager::linkSceneScaleAncestors(QQuickItem* item) {
    ItemSignalRelay* relay = relayFor(item);
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        relay->relayFromAncestor(ancestor, SIGNAL(scaleChanged()), SLOT(itemSceneScaleChanged()));
        relay->relayFromAncestor(ancestor, SIGNAL(rotationChanged()), SLOT(itemSceneScaleChanged()));
        QQmlListReference transforms(ancestor, "transform");
        for (qsizetype i = 0; i < transforms.count(); ++i) {
            QObject* transform = transforms.at(i);
            if (transform && transform->inherits("QQuickScale")) {
                relay->relayFromAncestor(transform, SIGNAL(xScaleChanged()), SLOT(itemSceneScaleChanged()));
                relay->relayFromAncestor(transform, SIGNAL(yScaleChanged()), SLOT(itemSceneScaleChanged()));
            } else if (transform && transform->inherits("QQuickRotation")) {
                relay->relayFromAncestor(transform, SIGNAL(angleChanged()), SLOT(itemSceneScaleChanged()));
            }
        }
    }
}

void AbstractCCNodeManager::keepAncestorConnection(QObject* item, const QMetaObject::Connection& connection) {
    // A connection that failed tests as false and is not stored.
    if (connection)
        m_ancestorConnections[item].push_back(connection);
}

void AbstractCCNodeManager::dropAncestorConnections(QObject* item) {
    const auto it = m_ancestorConnections.find(item);
    if (it == m_ancestorConnections.end())
        return;
    for (const QMetaObject::Connection& connection : it.value())
        disconnect(connection);
    m_ancestorConnections.erase(it);
}

// Does what deliverToMethod does, but finds the slot by name on each call. The invocation is
// direct when made on the manager's own thread, so the sender is still set while the slot runs.
void AbstractCCNodeManager::invokeForItem(QQuickItem* item, const char* slot) {
    const int index = metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1));
    if (index < 0)
        return;
    QQuickItem* previous = m_senderItem;
    m_senderItem = item;
    metaObject()->method(index).invoke(this);
    m_senderItem = previous;
}

// The order matters: itemVisibleChanged copies the item's flag alone and would show a node hidden
// for its low opacity, so the opacity slot has to run second.
void AbstractCCNodeManager::refreshVisibility(QQuickItem* item) {
    invokeForItem(item, SLOT(itemVisibleChanged()));
    if (const char* slot = m_opacitySlots.value(item, nullptr))
        invokeForItem(item, slot);
}

// Call this when the item already has its new parent. Old ancestor links go first, or the former
// ancestors would keep triggering updates. Each slot is then run once by hand, because a new
// parent can change opacity or scale without any signal. The clip area is stated in parent
// coordinates and is renewed last. The node itself is not moved to another parent here.
void AbstractCCNodeManager::itemReparented(QQuickItem* item) {
    if (!nodeForItem(item))
        return;
    dropAncestorConnections(item);
    if (ItemSignalRelay* relay = m_relays.value(item, nullptr))
        relay->dropAncestorRoutes();
    if (const char* slot = m_opacitySlots.value(item, nullptr)) {
        linkOpacityAncestors(item);
        invokeForItem(item, slot);
    }
    if (m_sceneScaleChained.contains(item)) {
        linkSceneScaleAncestors(item);
        invokeForItem(item, SLOT(itemSceneScaleChanged()));
    }
    updateClipRegion(item);
}

// A total of 0.1 * 0.05 = 0.005 hides the node. It comes back above 0.01 only if the item itself
// is visible, so a fade cannot reveal a hidden item.
void AbstractCCNodeManager::hideOrShowForOpacity(QQuickItem* item, CCNode* base, double opacity) {
    if (opacity <= 0.01)
        base->setIsVisible(false);
    else if (item->isVisible() && !base->getIsVisible())
        base->setIsVisible(true);
}

void AbstractCCNodeManager::itemPositionChanged() {
    if (QQuickItem* item = senderItem()) {
        m_wrapper->updateItemPosition(item);
        updateClipRegion(item);
    }
}

void AbstractCCNodeManager::itemRotationChanged() {
    QQuickItem* item = senderItem();
    if (!item)
        return;
    if (!m_nodes.contains(item)) {
        qWarning() << "the item sending the signal does not exist in the nodes list:" << item;
        return;
    }
    m_wrapper->updateItemRotation(item, ItemGeometry::rotation(item));
    updateClipRegion(item);
}

void AbstractCCNodeManager::itemScaleChanged() {
    itemSizeChanged();
}

// Position is refreshed along with scale because an item's size and the origin of its transforms
// take part in where the node is placed. An item without a node is ignored.
void AbstractCCNodeManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = m_nodes.value(item, nullptr);
    if (!node)
        return;
    const QPointF scale = ItemGeometry::scale(item);
    node->setScaleX(float(scale.x()));
    node->setScaleY(float(scale.y()));
    m_wrapper->updateItemPosition(item);
    updateClipRegion(item);
}

void AbstractCCNodeManager::itemVisibleChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = m_nodes.value(item, nullptr))
        node->setIsVisible(item->isVisible());
}

void AbstractCCNodeManager::itemZChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = m_nodes.value(item, nullptr);
    if (!node) {
        qWarning()
            << "WARNING: AbstractCCNodeManager: changing the z value not possible - no node exists for "
               "this item with z yet:"
            << item;
        return;
    }
    // A clipped item (and every flickable) restacks its clip node among its siblings.
    CCNode* outer = outerNodeOf(item);
    if (!outer->getParent()) {
        qWarning() << "AbstractCCNodeManager: z cannot be changed, because it has no parent! for this item"
                   << item;
        return;
    }
    // Inside a clip node the base node has no siblings, so only moving the outer node changes what
    // is drawn on top. The fraction of z is cut off as in createBaseNode.
    outer->getParent()->reorderChild(outer, int(item->z()));
}

// The item is already being destroyed, so here the pointer serves as a key and is not read. Each
// entry is taken out of its map before the node leaves the tree.
void AbstractCCNodeManager::itemDestroyed(QObject* object) {
    // The relay is delivering this very call: free it once control has left it.
    if (ItemSignalRelay* relay = m_relays.take(object))
        relay->deleteLater();
    m_opacitySlots.remove(object);
    delete m_records.take(object); // the item drops its listeners itself
    m_sceneScaleChained.remove(object);
    m_ancestorConnections.remove(object); // Qt drops connections to a destroyed receiver itself
    CCNode* node = m_nodes.take(object);
    // A clip node leaves the tree with the base node it holds.
    CCClipNode* clip = m_clipNodes.take(object);
    // The clip node's parent held it, so removing it also drops its hold on the base node. The
    // manager's own reference keeps node valid until the release that follows, and the early
    // return prevents a second release below.
    if (node && clip && node->getParent() == clip && clip->getParent()) {
        clip->removeFromParentAndCleanup(true);
        node->release();
        m_wrapper->itemDestroyed(object);
        return;
    }
    if (node) {
        if (node->getParent()) {
            node->removeFromParentAndCleanup(true);
        } else if (m_wrapper->parentStillMirrored(object)) {
            // The parent item lives on, yet this node hangs nowhere: something removed it behind our back.
            qWarning("ERROR: AbstractCCNodeManager: the node to remove does not have a parent! that should "
                     "never happen, because it means the root object wanted to be deleted!");
        }
        // A node whose parent went first (cascading destruction) is released all the same.
        node->release();
    }
    // The wrapper is told last, as parentStillMirrored above still has to be asked about this
    // item.
    m_wrapper->itemDestroyed(object);
}
