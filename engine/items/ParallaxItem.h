#pragma once

#include "CCNodeItem.h"

#include <QPointF>
#include <QTimer>

// An item whose children move at `ratio` times the motion of its ancestors under the cocos renderer:
// at its first event-loop pass it hangs its node into the tree and moves the nodes of its children into
// a kit parallax node below its own (taking them out of their old parent). Later changes of `ratio`
// and children added later are not applied. Without the cocos renderer the children simply move with
// the item.
class ParallaxItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(QPointF ratio READ ratio WRITE setRatio NOTIFY ratioChanged)
public:
    explicit ParallaxItem(QQuickItem* parent = nullptr);

    QPointF ratio() const { return m_ratio; }
    void setRatio(const QPointF& ratio);

signals:
    void ratioChanged();

private slots:
    void setup();

private:
    QPointF m_ratio = QPointF(1, 1);
    QTimer m_setupTimer;
};
