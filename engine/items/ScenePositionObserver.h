#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>

// Emits scenePositionChanged whenever the item's position in the scene changes: when it or any of
// its ancestor items moves, or it is moved to another parent.
class ScenePositionObserver : public QQuickItem {
    Q_OBJECT
public:
    explicit ScenePositionObserver(QQuickItem* parent = nullptr);

signals:
    void scenePositionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watchAncestors();
    QList<QMetaObject::Connection> m_connections;
};
