#pragma once

#include "VisualItemPropertyObserver.h"

// Base of the QML SpriteSequence: an item observer whose SpriteItem children are its animations.
// With "ignoreWidthAndHeightChangedSignals" true at completion (fast resizing mode), a size change
// scales the sequence's node straight to the new width and height instead of the usual handling.
class SpriteImageItem : public VisualItemPropertyObserver {
    Q_OBJECT
public:
    explicit SpriteImageItem(QQuickItem* parent = nullptr) : VisualItemPropertyObserver(parent) {}

    Q_INVOKABLE bool isObjectASprite(QObject* object) const;

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool m_fastResizing = false;
};
