/*
 * Carries pictures from a video item's playback to a cocos2d sprite and keeps the sprite fitted to
 * the item. A new picture goes through showPicture, which fills the item's texture and then calls
 * layOut; a size or fill mode change goes straight to layOut, with no upload. The texture map
 * links these paths: an item without an entry there has its sprite hidden. Entries leave the map
 * when their item is destroyed, and the destructor releases those that remain.
 */
#include "CCVideoManager.h"

#include "VideoViewItem.h"

#include <cocos2d.h>

using namespace cocos2d;

CCVideoManager::~CCVideoManager() {
    for (CCTexture2D* texture : std::as_const(m_textures))
        texture->release();
}

bool CCVideoManager::handles(QObject* item) const {
    return qobject_cast<VideoViewItem*>(item) != nullptr;
}

CCNode* CCVideoManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    CCSprite* sprite = addSpriteAndRecord(item, node, SLOT(itemOpacityChanged()));
    // The top left corner is the anchor because layOut places the sprite by the target's top left
    // corner.
    sprite->setAnchorPoint(ccp(0, 1));
    sprite->setIsVisible(false);
    connectItem(item, SIGNAL(pictureChanged()), SLOT(pictureChanged()));
    connectItem(item, SIGNAL(fillModeChanged()), SLOT(fillModeChanged()));
    applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
    // A picture that came before the node (a paused video shown fullscreen) is shown now.
    showPicture(qobject_cast<VideoViewItem*>(item), sprite);
    return node;
}

CCSprite* CCVideoManager::spriteOf(CCNode* node) {
    return node ? dynamic_cast<CCSprite*>(node->getChildByTag(0)) : nullptr;
}

void CCVideoManager::pictureChanged() {
    auto* item = qobject_cast<VideoViewItem*>(senderItem());
    if (CCSprite* sprite = item ? spriteOf(nodeForItem(item)) : nullptr)
        showPicture(item, sprite);
}

void CCVideoManager::showPicture(VideoViewItem* item, CCSprite* sprite) {
    const QImage& picture = item->playback()->picture();
    CCTexture2D* texture = m_textures.value(item, nullptr);
    if (!picture.isNull()) {
        const auto width = unsigned(picture.width()), height = unsigned(picture.height());
        if (texture && texture->updatePixels(picture.constBits(), width, height)) {
            ++m_uploads;
        } else {
            // The first picture, or one of another size: a texture of its size, kept for the next ones.
            auto* made = new CCTexture2D();
            // If either step fails, the map and the sprite keep the earlier texture, and the
            // sprite is not laid out again.
            if (!made->initWithSize(width, height) ||
                !made->updatePixels(picture.constBits(), width, height)) {
                made->release();
                return;
            }
            ++m_texturesMade;
            // The sprite still holds its own reference to the old texture until setTexture below
            // replaces it.
            if (texture)
                texture->release();
            texture = made;
            m_textures.insert(item, texture);
            sprite->setTexture(texture);
        }
    }
    // Reached for a null picture too: nothing is uploaded then, and the layout alone decides
    // whether the earlier texture stays visible.
    layOut(item, sprite);
}

void CCVideoManager::layOut(QQuickItem* item, CCSprite* sprite) {
    auto* video = qobject_cast<VideoViewItem*>(item);
    const VideoFrameLayout layout = video->layout();
    if (layout.isEmpty() || !m_textures.contains(item)) {
        sprite->setIsVisible(false);
        return;
    }
    const QRectF& source = layout.source;
    sprite->setTextureRect(
        CCRect(float(source.x()), float(source.y()), float(source.width()), float(source.height())));
    // The sprite's unscaled size is the source rectangle, so a source 640 wide shown in a target
    // 320 wide gets a scale of 0.5.
    sprite->setScaleX(float(layout.target.width() / source.width()));
    sprite->setScaleY(float(layout.target.height() / source.height()));
    // QML's y grows downwards and the node's upwards, so a target y of 20 becomes -20.
    sprite->setPosition(ccp(float(layout.target.x()), float(-layout.target.y())));
    sprite->setIsVisible(true);
}

void CCVideoManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    if (CCSprite* sprite = spriteOf(nodeForItem(item)))
        layOut(item, sprite);
    AbstractCCNodeManager::itemSizeChanged();
}

void CCVideoManager::fillModeChanged() {
    QQuickItem* item = senderItem();
    if (CCSprite* sprite = spriteOf(nodeForItem(item)))
        layOut(item, sprite);
}

void CCVideoManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (CCSprite* sprite = spriteOf(node))
        applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

void CCVideoManager::itemDestroyed(QObject* object) {
    // Taking the entry out of the map keeps the destructor from releasing the texture a second
    // time.
    if (CCTexture2D* texture = m_textures.take(object))
        texture->release(); // the sprite lets go of its own reference when the base class removes it
    AbstractCCNodeManager::itemDestroyed(object);
}
