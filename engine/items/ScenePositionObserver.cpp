/*
 * Detects scene movement by connecting to the x and y signals of an item and its whole parent
 * chain, since an item's own signals report only its position within its parent. The connections
 * fit one chain, so a new parent means dropping and rebuilding them.
 */
#include "ScenePositionObserver.h"

ScenePositionObserver::ScenePositionObserver(QQuickItem* parent) : QQuickItem(parent) {
    watchAncestors();
}

void ScenePositionObserver::watchAncestors() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections = watchPositions(this, this, [this] { emit scenePositionChanged(); });
}

QList<QMetaObject::Connection>
ScenePositionObserver::watchAncestors(QQuickItem* item, QObject* receiver,
                                      const QList<void (QQuickItem::*)()>& changes,
                                      const std::function<void()>& onChange) {
    QList<QMetaObject::Connection> connections;
    // The walk starts at the item itself and ends at the root; a null item yields an empty list.
    for (; item; item = item->parentItem()) {
        for (auto signal : changes)
            connections << connect(item, signal, receiver, onChange);
    }
    return connections;
}

QList<QMetaObject::Connection> ScenePositionObserver::watchPositions(QQuickItem* item, QObject* receiver,
                                                                     const std::function<void()>& onMove) {
    return watchAncestors(item, receiver, {&QQuickItem::xChanged, &QQuickItem::yChanged}, onMove);
}

void ScenePositionObserver::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        watchAncestors();
        // The new parent can place the item elsewhere without its x or y changing.
        emit scenePositionChanged();
    }
}
