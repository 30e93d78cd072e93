#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>

#include <functional>

// Emits scenePositionChanged whenever the item's position in the scene changes: when it or any of
// its ancestor items moves, or it is moved to another parent.
class ScenePositionObserver : public QQuickItem {
    Q_OBJECT
public:
    explicit ScenePositionObserver(QQuickItem* parent = nullptr);

    // Connects the given change signals of item and of each of its ancestors to onChange (called in
    // receiver's context); the connections are for the caller to drop when the item changes parent.
    static QList<QMetaObject::Connection> watchAncestors(QQuickItem* item, QObject* receiver,
                                                         const QList<void (QQuickItem::*)()>& changes,
                                                         const std::function<void()>& onChange);
    // The same for the x and y changes.
    static QList<QMetaObject::Connection> watchPositions(QQuickItem* item, QObject* receiver,
                                                         const std::function<void()>& onMove);

signals:
    void scenePositionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watchAncestors();
    QList<QMetaObject::Connection> m_connections;
};
