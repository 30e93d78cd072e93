#include "CCRectangleManager.h"

#include "ItemGeometry.h"
#include "PaintedSprite.h"
#include "QuickRectanglePainter.h"

#include <QColor>
#include <QQmlListReference>
#include <QQuickItem>
#include <QtDebug>

#include <cocos2d.h>

#include <cmath>

using namespace cocos2d;

namespace {
const int kPaintedTag = 1;

// Qt Quick fills a plain rectangle over its box rounded outward in its own coordinates (a width of
// 10.5 fills 11), and without antialiasing it rounds each edge half up: a pixel is filled when its
// centre is right of the left edge and left of or on the right edge. GL fills a pixel whose centre is
// on the left edge and leaves one whose centre is on the right edge, so the layer is moved right by
// a fraction of a pixel (in item units) too small to move any other edge over a centre. Vertically
// both agree already.
const float kHalfUpShift = 1.0f / 128;

// Qt Quick draws a turned rectangle (the item's or an ancestor's rotation) with antialiased edges,
// whatever its antialiasing: it is drawn as a picture with a transparent margin, sampled smoothly.
const int kTurnedMargin = 1;

bool isTurned(QQuickItem* item) {
    bool ok = false;
    const QTransform toScene = item->itemTransform(nullptr, &ok);
    return ok && toScene.isRotating();
}

CCSize filledSize(QQuickItem* item) {
    return CCSize(float(std::ceil(item->width())), float(std::ceil(item->height())));
}
} // namespace

CCNode* CCRectangleManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    const QColor color = item->property("color").value<QColor>();
    CCLayerColor* layer = CCLayerColor::layerWithColorWidthHeight(
        ccc4(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue()), 255),
        GLfloat(filledSize(item).width), GLfloat(filledSize(item).height));
    layer->setIsRelativeAnchorPoint(true);
    layer->setAnchorPoint(ccp(0, 1));
    layer->setPosition(ccp(kHalfUpShift, 0));
    node->addChild(layer, 0, 0);
    connectCommon(item);
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    connectItem(item, SIGNAL(colorChanged()), SLOT(itemColorChanged()));
    connectLook(item);
    connectSceneScaleChain(item);
    updateLook(item, node);
    return node;
}

void CCRectangleManager::connectLook(QQuickItem* item) {
    connectProperties(item, {"radius", "gradient", "antialiasing"}, SLOT(itemLookChanged()));
    if (QObject* border = QuickRectanglePainter::borderOf(item)) {
        connectItem(item, border, SIGNAL(widthChanged()), SLOT(itemLookChanged()));
        connectItem(item, border, SIGNAL(colorChanged()), SLOT(itemLookChanged()));
    }
    // Stops of the gradient (a new gradient object is connected when it is set).
    if (QObject* gradient = QuickRectanglePainter::gradientOf(item))
        connectItem(item, gradient, SIGNAL(updated()), SLOT(itemLookChanged()));
}

CCLayerColor* CCRectangleManager::layerOf(QQuickItem* item, CCNode* node) const {
    auto* layer = static_cast<CCLayerColor*>(node->getChildByTag(0));
    if (!layer)
        qWarning() << "WARNING: layer not known for node" << static_cast<void*>(node)
                   << "and QDeclarativeRectangle item" << item;
    return layer;
}

CCSprite* CCRectangleManager::paintedOf(CCNode* node) {
    return static_cast<CCSprite*>(node->getChildByTag(kPaintedTag));
}

void CCRectangleManager::updateLook(QQuickItem* item, CCNode* node) {
    CCLayerColor* layer = layerOf(item, node);
    if (!layer)
        return;
    CCSprite* painted = paintedOf(node);
    const bool turned = isTurned(item);
    if (turned || QuickRectanglePainter::needsPainting(item)) {
        const double scale = ItemGeometry::sceneScale(item);
        const int margin = turned ? kTurnedMargin : 0;
        const QImage image = QuickRectanglePainter::paint(item, scale, margin);
        if (painted) {
            PaintedSprite::show(painted, image, scale);
        } else {
            painted = PaintedSprite::create(image, scale);
            node->addChild(painted, 0, kPaintedTag);
        }
        // Texels are sampled at pixel centres: a picture starting on one would show its second row or
        // column there, so it is moved off it, down as well as right.
        const float inset = float(margin / scale);
        painted->setPosition(ccp(kHalfUpShift - inset, inset - kHalfUpShift));
        if (CCTexture2D* texture = painted->getTexture()) {
            // Whole texels on whole pixels, as Qt Quick copies its picture, however fractional the
            // place; a turned one smoothly.
            if (turned)
                texture->setAntiAliasTexParameters();
            else
                texture->setAliasTexParameters();
        }
        layer->setIsVisible(false);
    } else {
        if (painted)
            node->removeChild(painted, true);
        const QColor color = item->property("color").value<QColor>();
        layer->setColor(ccc3(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue())));
        layer->setContentSize(filledSize(item));
    }
    applyOpacity(item, node);
}

void CCRectangleManager::applyOpacity(QQuickItem* item, CCNode* node) {
    CCLayerColor* layer = layerOf(item, node);
    if (!layer)
        return;
    CCSprite* painted = paintedOf(node);
    const int alpha = item->property("color").value<QColor>().alpha();
    applyOpacityRule(item, node, [layer, painted, alpha](GLubyte opacity) {
        // The colour's own alpha scales the layer; a painted rectangle carries it in its picture.
        layer->setOpacity(GLubyte(opacity * alpha / 255));
        layer->setIsVisible(!painted && alpha > 0);
        if (painted)
            painted->setOpacity(opacity);
    });
}

void CCRectangleManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    updateLook(item, node);
    AbstractCCNodeManager::itemSizeChanged();
}

void CCRectangleManager::itemColorChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        updateLook(item, node);
}

void CCRectangleManager::itemLookChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    connectLook(item); // a gradient set later
    updateLook(item, node);
}

void CCRectangleManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        applyOpacity(item, node);
}

void CCRectangleManager::itemRotationChanged() {
    AbstractCCNodeManager::itemRotationChanged();
    itemSceneScaleChanged();
}

void CCRectangleManager::itemSceneScaleChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    CCSprite* painted = paintedOf(node);
    // A painted rectangle is scaled by 1 / the scale it was painted at; a turned one's picture is
    // moved left by its margin.
    const bool paintedTurned = painted && painted->getPosition().x < 0;
    if (paintedTurned != isTurned(item) ||
        (painted && painted->getScaleX() != float(1 / ItemGeometry::sceneScale(item))))
        updateLook(item, node);
}
