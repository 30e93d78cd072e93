/*
 * Keeps one child sprite, tagged 0, in step with each picture item, along two paths. Qt Quick's
 * own images go through layOutQuickImage, which works everything out again from the item's present
 * properties; a SimpleImage goes through loadPicture, stretch and applyFlips. Hidden items of both
 * kinds wait in m_waitingForShow, but only a SimpleImage enters m_loadQueue. frameTicked empties
 * that queue through the single pending m_decode, and itemVisibleChanged takes an item out of the
 * wait when it is shown. A waiting item must leave through stopWaiting, which keeps the set, the
 * queue and the decode in agreement.
 */
#include "CCSpriteManager.h"

#include "ItemGeometry.h"
#include "PaintedSprite.h"
#include "QuickImageLayout.h"
#include "SimpleImage.h"
#include "SourcePath.h"

#include <QImageReader>
#include <QQuickItem>

#include <QtDebug>
#include <algorithm>
#include <cmath>

using namespace cocos2d;

CCSpriteManager::CCSpriteManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {
    // One thread is enough: frameTicked starts a decode only while m_decode is empty, and a
    // dropped decode stays there until it has been collected.
    m_decoder.setMaxThreadCount(1);
    m_decoder.setObjectName(QStringLiteral("picture decoder"));
}

CCSpriteManager::~CCSpriteManager() {
    // Collects the worker's result and throws it away; no texture is made from it.
    if (m_decode)
        finishDecode(false);
}

bool CCSpriteManager::handles(QObject* item) const {
    // inherits() compares class names, so the private Qt header that declares QQuickImageBase is
    // not needed.
    return item->inherits("QQuickImageBase") || qobject_cast<SimpleImage*>(item);
}

bool CCSpriteManager::isQuickImage(QObject* item) {
    // Meaningful only for items that handles() accepts: whatever is not a SimpleImage counts as Qt
    // Quick's.
    return !qobject_cast<SimpleImage*>(item);
}

// Can be repeated after any change, since nothing is carried over from the previous layout. It
// ends in one of three ways: nothing drawn, a picture painted at the scene scale, or a texture
// shown through a rectangle, a scale and an offset.
void CCSpriteManager::layOutQuickImage(QQuickItem* item, CCNode* node) {
    CCSprite* sprite = spriteOf(node);
    if (!sprite)
        return;
    if (!item->isVisible()) {
        // Laid out (and its texture made) when first shown; Qt Quick has decoded it for QML already.
        m_waitingForShow.insert(item);
        return;
    }
    const QString path = SourcePath::forObject(item, item->property("source").toUrl());
    // The implicit size is 0 x 0 until Qt Quick has loaded the picture, which leads to the empty
    // branch below; the status and implicit size signals bring the item back here afterwards.
    const QSize pictureSize(int(item->implicitWidth()), int(item->implicitHeight()));
    const bool borderImage = item->inherits("QQuickBorderImage");
    const QuickImageLayout layout = QuickImageLayout::ofImage(item, pictureSize);
    // The sprite is reused, and only the plain texture branch sets flips again: one left from an
    // earlier layout would also turn a painted picture.
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    // A border image is let through without a source rectangle, because paintBorderImage works
    // from the item and the whole picture.
    if (path.isEmpty() || pictureSize.isEmpty() || (!borderImage && layout.source.isEmpty())) {
        // Nothing loaded (yet): nothing drawn.
        PaintedSprite::show(sprite, QImage(), 1);
    } else if (borderImage || layout.tiled) {
        // At a scene scale of 2, a 100 x 50 item is painted as 200 x 100 pixels and its sprite
        // scaled by 0.5, so one painted pixel covers one pixel of the screen.
        const double scale = ItemGeometry::sceneScale(item);
        const QImage picture = QuickImageLayout::loadPicture(path, item);
        PaintedSprite::show(sprite,
                            borderImage ? QuickImageLayout::paintBorderImage(item, picture, scale)
                                        : layout.paintTiled(picture, item->size(), scale),
                            scale);
        sprite->setPosition(ccp(0, 0));
    } else {
        // The file's shared texture when it is shown smoothly at its natural size, else its own copy
        // (scaled, or filtered without smoothing, which must not change the shared texture).
        CCTexture2D* texture = nullptr;
        if (layout.smooth && QuickImageLayout::showsNaturalSize(path, item)) {
            texture = withPixelFormat(item->property("pixelFormat").toInt(), [&path] {
                return CCTextureCache::sharedTextureCache()->addImage(path.toUtf8().constData());
            });
            // A failed load leaves texture null, and the last branch then blanks the sprite
            // instead of keeping its former picture.
            if (texture)
                sprite->setTexture(texture);
        } else {
            PaintedSprite::show(sprite, QuickImageLayout::loadPicture(path, item), 1);
            texture = sprite->getTexture();
        }
        if (texture) {
            // Without smoothing the texture always comes from the branch that gave the sprite its
            // own copy, so this filter cannot reach other users of the file's shared texture.
            if (!layout.smooth)
                texture->setAliasTexParameters();
            const QRectF& source = layout.source;
            sprite->setTextureRect(
                CCRect(float(source.x()), float(source.y()), float(source.width()), float(source.height())));
            // A 200 x 100 source shown in a 100 x 100 target gets the scales 0.5 and 1. The source
            // is not empty here, as that case was sorted out above, so neither division is by
            // zero.
            sprite->setScaleX(float(layout.target.width() / source.width()));
            sprite->setScaleY(float(layout.target.height() / source.height()));
            // Qt Quick draws a picture from a whole pixel of the screen.
            const double s = ItemGeometry::sceneScale(item);
            // With s = 1.5, a target x of 10.5 is screen pixel 15.75, floored to 15, which gives
            // 10. The y is floored before it is negated for the upward axis: 4.5 must become -4,
            // while flooring -4.5 would give -5.
            sprite->setPosition(ccp(float(std::floor(layout.target.x() * s) / s),
                                    float(-std::floor(layout.target.y() * s) / s)));
            sprite->setFlipX(layout.mirrored);
            sprite->setFlipY(layout.mirroredVertically);
        } else {
            PaintedSprite::show(sprite, QImage(), 1);
        }
    }
    sprite->setAnchorPoint(ccp(0, 1));
    applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

// One slot serves all the connected properties, so several of them changing together cause one
// full layout each.
void CCSpriteManager::imageLayoutChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        layOutQuickImage(item, node);
}

// The sprite is returned without a parent; the caller has to add it with tag 0, or spriteOf will
// not find it.
CCSprite* CCSpriteManager::makeSprite(QQuickItem* item) {
    const QString path = SourcePath::forObject(item, item->property("source").toUrl());
    if (path.isEmpty())
        return nullptr;
    const QByteArray utf8 = path.toUtf8();
    return withPixelFormat(item->property("pixelFormat").toInt(),
                           [&utf8] { return CCSprite::spriteWithFile(utf8.constData()); });
}

// Returns null while a picture is deferred or could not be loaded, so callers have to check. The
// cast is unchecked: it relies on tag 0 being kept for the sprite among the node's children.
CCSprite* CCSpriteManager::spriteOf(CCNode* node) {
    for (CCNode* child : node->getChildren()) {
        if (child->getTag() == 0)
            return static_cast<CCSprite*>(child);
    }
    return nullptr;
}

void CCSpriteManager::stretch(QQuickItem* item, CCSprite* sprite) {
    const CCSize content = sprite->getContentSize();
    // The item learns the picture's size before its width and height are read below, since these
    // follow the implicit size when QML sets none.
    if (auto* image = qobject_cast<SimpleImage*>(item))
        image->setTextureSize(QSize(int(content.width), int(content.height)));
    // A 64 x 32 picture in a 128 x 32 item gets the scales 2 and 1. An empty content size leaves
    // the old scale in place rather than dividing by zero.
    if (content.width > 0)
        sprite->setScaleX(float(item->width() / content.width));
    if (content.height > 0)
        sprite->setScaleY(float(item->height() / content.height));
}

void CCSpriteManager::applyFlips(QQuickItem* item, CCSprite* sprite) {
    // Reading a property the item lacks would give false and clear the flip, so a missing one
    // leaves the sprite as it is.
    if (item->metaObject()->indexOfProperty("mirror") >= 0)
        sprite->setFlipX(item->property("mirror").toBool());
    if (item->metaObject()->indexOfProperty("mirrorY") >= 0)
        sprite->setFlipY(item->property("mirrorY").toBool());
}

// Needs a sprite whose picture is loaded, as stretch works from its content size. Flips are left
// to the callers, which apply them afterwards.
void CCSpriteManager::finishSprite(QQuickItem* item, CCNode* node, CCSprite* sprite) {
    stretch(item, sprite);
    sprite->setAnchorPoint(ccp(0, 1));
    applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

CCNode* CCSpriteManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    if (isQuickImage(item))
        return createQuickImageNode(item, node);
    // A deferred or unreadable picture leaves the node without a sprite. The node is still set up
    // and recorded, so that loadPicture can add the sprite later.
    if (!deferPicture(item, item->property("source").toUrl())) {
        if (CCSprite* sprite = makeSprite(item))
            node->addChild(sprite, 0, 0);
    }
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    connectCommon(item);
    connectItem(item, SIGNAL(sourceChanged(QUrl)), SLOT(sourceChanged(QUrl)));
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    connectItem(item, SIGNAL(mirrorChanged()), SLOT(itemMirrorChanged()));
    // Connecting by name to a signal the class does not have would fail with a warning, hence the
    // look-up first.
    if (item->metaObject()->indexOfSignal("mirrorYChanged()") >= 0)
        connectItem(item, SIGNAL(mirrorYChanged()), SLOT(itemMirrorYChanged()));
    if (CCSprite* sprite = spriteOf(node)) {
        finishSprite(item, node, sprite);
        applyFlips(item, sprite);
    }
    return node;
}

CCNode* CCSpriteManager::createQuickImageNode(QQuickItem* item, CCNode* node) {
    // Comes first because layOutQuickImage gives up when the node has no sprite yet.
    addSpriteAndRecord(item, node, SLOT(itemOpacityChanged()));
    connectProperties(item,
                      {"source", "status", "implicitWidth", "implicitHeight", "fillMode",
                       "horizontalAlignment", "verticalAlignment", "mirror", "mirrorVertically", "smooth",
                       "horizontalTileMode", "verticalTileMode"},
                      SLOT(imageLayoutChanged()));
    // The border is an object of its own with its own change signal; for items without that
    // property the value is null and nothing is connected.
    if (QObject* border = item->property("border").value<QObject*>())
        connectItem(item, border, SIGNAL(borderChanged()), SLOT(imageLayoutChanged()));
    connectSceneScaleChain(item);
    layOutQuickImage(item, node);
    return node;
}

void CCSpriteManager::itemSceneScaleChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCSprite* sprite = node ? spriteOf(node) : nullptr;
    if (!sprite || !isQuickImage(item))
        return;
    // Only painted pictures (tiles, border images) depend on the scale; they are scaled by 1 / it.
    const int fillMode = item->property("fillMode").toInt();
    // Fill modes 3, 4 and 5 are Qt Quick's Tile, TileVertically and TileHorizontally. A border
    // image has no fillMode, which would read as 0, so it is tested by class.
    const bool painted = item->inherits("QQuickBorderImage") || (fillMode >= 3 && fillMode <= 5);
    // The sprite's own scale tells at which scene scale it was painted, so a signal that leaves
    // the scale unchanged does not paint the picture again.
    if (painted && sprite->getScaleX() != float(1 / ItemGeometry::sceneScale(item)))
        layOutQuickImage(item, node);
}

void CCSpriteManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    // A new size can change the source rectangle and offset of a Qt Quick image, so it is laid out
    // in full; a SimpleImage only needs new scales, without loading anything.
    if (isQuickImage(item)) {
        layOutQuickImage(item, node);
        AbstractCCNodeManager::itemSizeChanged();
        return;
    }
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
    // Without a sprite there is nothing to do: finishSprite applies the current opacity when one
    // is made.
    if (CCSprite* sprite = spriteOf(node))
        applyOpacityRule(item, node, [sprite](GLubyte opacity) { sprite->setOpacity(opacity); });
}

void CCSpriteManager::itemMirrorChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCSprite* sprite = node ? spriteOf(node) : nullptr;
    // A change that arrives before the sprite exists is not lost, as applyFlips reads the property
    // once the picture is loaded.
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
    // deferPicture runs first even for a visible item, because it also withdraws the wait for the
    // previous source. When it defers, an existing sprite keeps its old picture until loadPicture
    // replaces it.
    if (node && !deferPicture(item, url))
        loadPicture(item, node, url);
}

bool CCSpriteManager::deferPicture(QQuickItem* item, const QUrl& url) {
    // Done before any test, so that an item given a new source is never queued twice; if deferred
    // again it joins the end of the queue.
    stopWaiting(item);
    auto* image = qobject_cast<SimpleImage*>(item);
    if (!image || item->isVisible())
        return false;
    const QString path = SourcePath::forObject(item, url);
    if (path.isEmpty())
        return false;
    const std::string fullPath = CCFileUtils::fullPathFromRelativePath(path.toUtf8().constData());
    // With the texture in the cache there is no decoding to put off, so the picture is set at
    // once.
    if (CCTextureCache::sharedTextureCache()->textureForKey(fullPath.c_str()))
        return false;
    // Asks for the size alone, without decoding the pixels; an invalid size counts as empty and
    // sends the picture down the normal loading path.
    const QSize size = QImageReader(QString::fromStdString(fullPath)).size();
    if (size.isEmpty())
        return false;
    image->setTextureSize(size);
    m_waitingForShow.insert(item);
    m_loadQueue.push_back(item);
    return true;
}

// Uses the pointer only for comparison, which matters because itemDestroyed passes an object that
// is being destroyed. Leaving early is right for items outside the set: whatever is queued or
// being decoded is in the set too.
void CCSpriteManager::stopWaiting(QObject* item) {
    if (!m_waitingForShow.remove(item))
        return;
    const auto queued = std::find(m_loadQueue.begin(), m_loadQueue.end(), item);
    if (queued != m_loadQueue.end())
        m_loadQueue.erase(queued);
    // The decode itself cannot be recalled; without an item, frameTicked collects it and discards
    // the picture.
    if (m_decode && m_decode->item == item)
        m_decode->item = nullptr;
}

// The key is built in the same way as in deferPicture, so that both look up the same cache entry.
std::string CCSpriteManager::pictureKey(QQuickItem* item) {
    const QString path = SourcePath::forObject(item, item->property("source").toUrl());
    return path.isEmpty() ? std::string() : CCFileUtils::fullPathFromRelativePath(path.toUtf8().constData());
}

void CCSpriteManager::finishDecode(bool use) {
    // Blocks until the worker is done. m_decode must hold a decode, and a future can be read only
    // once, so it is reset below whether the picture is used or not.
    const CCImage image = m_decode->image.get();
    // An unreadable picture was reported by the decode; it is loaded (and reported) again when shown.
    if (use && !image.image().isNull()) {
        withPixelFormat(m_decode->pixelFormat, [&] {
            return CCTextureCache::sharedTextureCache()->addImage(m_decode->key.c_str(), image);
        });
    }
    m_decode.reset();
}

void CCSpriteManager::frameTicked() {
    // The first frame is drawn without background loads.
    if (m_framesTicked < 1) {
        ++m_framesTicked;
        return;
    }
    // The finished picture is uploaded before the queue is looked at, so that a second image of
    // the same file finds it in the cache. With a, a, b queued, the second frame starts a, the
    // third uploads it, skips the other a and starts b, and the fourth uploads b.
    if (m_decode)
        finishDecode(m_decode->item != nullptr);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    while (!m_loadQueue.empty() && !m_decode) {
        // The pointer is still valid, because itemDestroyed takes an item out of the queue.
        auto* item = static_cast<QQuickItem*>(m_loadQueue.front());
        m_loadQueue.pop_front();
        std::string key = pictureKey(item);
        if (key.empty() || cache->textureForKey(key.c_str()))
            continue; // loaded already (another image of the same file): nothing to do
        // A packaged_task can only be moved, while the pool's function must be copyable, hence the
        // shared pointer. The task has its own copy of the key and touches neither the item nor
        // the manager.
        auto decode = std::make_shared<std::packaged_task<CCImage()>>([key] {
            CCImage image;
            image.initWithImageFile(key);
            return image;
        });
        m_decode = Decode{item, std::move(key), item->property("pixelFormat").toInt(), decode->get_future()};
        m_decoder.start([decode] { (*decode)(); });
    }
}

void CCSpriteManager::itemVisibleChanged() {
    AbstractCCNodeManager::itemVisibleChanged();
    QQuickItem* item = senderItem();
    if (!item || !item->isVisible() || !m_waitingForShow.contains(item))
        return;
    // Its picture being decoded already: that decode is waited for and used.
    const bool decoding = m_decode && m_decode->item == item;
    // Clears the item of a decode under way, which is why decoding is worked out beforehand.
    // finishDecode then puts the picture in the cache before loadPicture asks for it.
    stopWaiting(item);
    if (decoding)
        finishDecode(true);
    if (CCNode* node = nodeForItem(item)) {
        if (isQuickImage(item))
            layOutQuickImage(item, node);
        else
            loadPicture(item, node, item->property("source").toUrl());
    }
}

void CCSpriteManager::itemDestroyed(QObject* object) {
    stopWaiting(object);
    AbstractCCNodeManager::itemDestroyed(object);
}

void CCSpriteManager::loadPicture(QQuickItem* item, CCNode* node, const QUrl& url) {
    CCSprite* sprite = spriteOf(node);
    if (sprite) {
        const QByteArray path = SourcePath::forObject(item, url).toUtf8();
        // An empty path counts as a failed load without asking the kit. Initialising the existing
        // sprite again keeps its tag and its place among the node's children.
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
