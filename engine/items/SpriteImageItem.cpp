#include "SpriteImageItem.h"

#include "Cocos2DWrapper.h"
#include "SpriteItem.h"

#include <cocos2d.h>

bool SpriteImageItem::isObjectASprite(QObject* object) const {
    return qobject_cast<SpriteItem*>(object) != nullptr;
}

void SpriteImageItem::componentComplete() {
    VisualItemPropertyObserver::componentComplete();
    m_fastResizing = property("ignoreWidthAndHeightChangedSignals").toBool();
}

void SpriteImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    if (m_fastResizing && m_wrapper && newGeometry.size() != oldGeometry.size()) {
        QQuickItem::geometryChange(newGeometry, oldGeometry);
        if (cocos2d::CCNode* node = m_wrapper->getNodeFromObject(this)) {
            node->setScaleX(float(newGeometry.width()));
            node->setScaleY(float(newGeometry.height()));
        }
        if (newGeometry.topLeft() != oldGeometry.topLeft())
            m_wrapper->updateItemPosition(this);
        return;
    }
    VisualItemPropertyObserver::geometryChange(newGeometry, oldGeometry);
}
