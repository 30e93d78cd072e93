#include "ScenePositionObserver.h"

ScenePositionObserver::ScenePositionObserver(QQuickItem* parent) : QQuickItem(parent) {
    watchAncestors();
}

void ScenePositionObserver::watchAncestors() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        m_connections << connect(item, &QQuickItem::xChanged, this,
                                 &ScenePositionObserver::scenePositionChanged);
        m_connections << connect(item, &QQuickItem::yChanged, this,
                                 &ScenePositionObserver::scenePositionChanged);
    }
}

void ScenePositionObserver::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        watchAncestors();
        emit scenePositionChanged();
    }
}
