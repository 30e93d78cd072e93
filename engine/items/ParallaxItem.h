#pragma once

#include "CCNodeItem.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class ParallaxShift;

// An item whose children move at `ratio` times the motion of its ancestors. At its first event-loop
// pass it takes the children it has then: under the cocos renderer it hangs its node into the tree and
// moves their nodes into a kit parallax node below its own (taking them out of their old parent);
// under the QML renderer it shifts each of them by a transform, so that both renderers place them
// alike. A child ends at its own position + (ratio - 1) x the accumulated position, which is the sum
// of the positions of this item and its ancestors in kit terms (y up, from the window's bottom-left
// corner, scales left out; see accumulatedPosition). Later changes of `ratio` and children added later
// are not applied.
class ParallaxItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(QPointF ratio READ ratio WRITE setRatio NOTIFY ratioChanged)
public:
    explicit ParallaxItem(QQuickItem* parent = nullptr);

    QPointF ratio() const { return m_ratio; }
    void setRatio(const QPointF& ratio);

    // The accumulated position of this item, in kit points (y up), as the kit's parallax node sums it:
    // the node positions of this item and of every ancestor item, plus the root layer's (0, window
    // height).
    QPointF accumulatedPosition();

signals:
    void ratioChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void setup();

private:
    void setupQuickShifts();
    void watchAncestors();
    void updateQuickShifts();

    QPointF m_ratio = QPointF(1, 1);
    QTimer m_setupTimer;
    // QML renderer: the ratio taken at set-up, the children's shifts and the ancestor watch.
    QPointF m_setupRatio = QPointF(1, 1);
    QList<QPointer<ParallaxShift>> m_shifts;
    QList<QMetaObject::Connection> m_watch;
};
