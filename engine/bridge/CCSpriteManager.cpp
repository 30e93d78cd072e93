#include "CCSpriteManager.h"

#include "SimpleImage.h"
#include "SourcePath.h"

#include <QQuickItem>
#include <QtDebug>

using namespace cocos2d;

bool CCSpriteManager::handles(QObject* item) const {
    return item->inherits("QQuickImage") || qobject_cast<SimpleImage*>(item);
}

CCSprite* CCSpriteManager::makeSprite(QQuickItem* item) {
    const QString path = SourcePath::forObject(item, item->property("source").toUrl());
    if (path.isEmpty())
        return nullptr;
    const QByteArray utf8 = path.toUtf8();
    return withPixelFormat(item->property("pixelFormat").toInt(),
                           [&utf8] { return CCSprite::spriteWithFile(utf8.constData()); });
}

CCSprite* CCSpriteManager::spriteOf(CCNode* node) {
    for (CCNode* child : node->getChildren()) {
        if (child->getTag() == 0)
            return static_cast<CCSprite*>(child);
    }
    return nullptr;
}

void CCSpriteManager::setupBlending(CCSprite* sprite) {
    CCTexture2D* texture = sprite->getTexture();
    if (!texture)
        return;
    const CCTexture2DPixelFormat format = texture->getPixelFormat();
    if (format == kCCTexture2DPixelFormat_RGB888 || format == kCCTexture2DPixelFormat_RGB565)
        sprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO});
}

void CCSpriteManager::stretch(QQuickItem* item, CCSprite* sprite) {
    const CCSize content = sprite->getContentSize();
    if (auto* image = qobject_cast<SimpleImage*>(item))
        image->setTextureSize(QSize(int(content.width), int(content.height)));
    if (content.width > 0)
        sprite->setScaleX(float(item->width() / content.width));
    if (content.height > 0)
        sprite->setScaleY(float(item->height() / content.height));
}

void CCSpriteManager::applyFlips(QQuickItem* item, CCSprite* sprite) {
    if (item->metaObject()->indexOfProperty("mirror") >= 0)
        sprite->setFlipX(item->property("mirror").toBool());
    if (item->metaObject()->indexOfProperty("mirrorY") >= 0)
        sprite->setFlipY(item->property("mirrorY").toBool());
}

void CCSpriteManager::finishSprite(QQuickItem* item, CCNode* node, CCSprite* sprite) {
    setupBlending(sprite);
    stretch(item, sprite);
    sprite->setAnchorPoint(ccp(0, 1));
    applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

CCNode* CCSpriteManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    if (CCSprite* sprite = makeSprite(item))
        node->addChild(sprite, 0, 0);
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    connectItem(item, SIGNAL(sourceChanged(QUrl)), SLOT(sourceChanged(QUrl)));
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    connectItem(item, SIGNAL(mirrorChanged()), SLOT(itemMirrorChanged()));
    if (item->metaObject()->indexOfSignal("mirrorYChanged()") >= 0)
        connectItem(item, SIGNAL(mirrorYChanged()), SLOT(itemMirrorYChanged()));
    if (CCSprite* sprite = spriteOf(node)) {
        finishSprite(item, node, sprite);
        applyFlips(item, sprite);
    }
    return node;
}

void CCSpriteManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    if (CCSprite* sprite = spriteOf(node))
        stretch(item, sprite);
    AbstractCCNodeManager::itemSizeChanged();
}

void CCSpriteManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node) {
        qWarning() << "WARNING: CCSpriteManager: no cocos node found for object" << item;
        return;
    }
    if (CCSprite* sprite = spriteOf(node))
        applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

void CCSpriteManager::itemMirrorChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCSprite* sprite = node ? spriteOf(node) : nullptr;
    if (sprite && item->metaObject()->indexOfProperty("mirror") >= 0)
        sprite->setFlipX(item->property("mirror").toBool());
}

void CCSpriteManager::itemMirrorYChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCSprite* sprite = node ? spriteOf(node) : nullptr;
    if (sprite && item->metaObject()->indexOfProperty("mirrorY") >= 0)
        sprite->setFlipY(item->property("mirrorY").toBool());
}

void CCSpriteManager::sourceChanged(const QUrl& url) {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    CCSprite* sprite = spriteOf(node);
    if (sprite) {
        const QByteArray path = SourcePath::forObject(item, url).toUtf8();
        const bool loaded = !path.isEmpty() && withPixelFormat(item->property("pixelFormat").toInt(), [&] {
            return sprite->initWithFile(path.constData());
        });
        // A picture that cannot be loaded shows nothing rather than the previous one.
        sprite->setIsVisible(loaded);
        if (!loaded)
            return;
    } else {
        sprite = makeSprite(item);
        if (!sprite)
            return;
        node->addChild(sprite, 0, 0);
    }
    finishSprite(item, node, sprite);
    // Re-initialising a sprite must not lose the item's flips.
    applyFlips(item, sprite);
}
