/*
 * Draws the sprites of a sequence item through batch nodes shared per texture. createNode makes
 * the sequence's base node, then makeSprite builds the sprites of its SpriteItem children, either
 * from a grid of equal rectangles or from named frames of a JSON sheet, and applyCurrentAnimation
 * shows and runs the current one. A sprite hangs below the base node and is also listed in a
 * batch, at a place that orderedIndex derives from the item tree. Change slots look the sending
 * item up in m_sprites. A container item has to be created before the sequences if their batches
 * are to hang below it.
 */
#include "CCAnimatedSpriteManager.h"

#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "SourcePath.h"
#include "SpriteBatchContainerItem.h"
#include "SpriteImageItem.h"
#include "SpriteItem.h"
#include "SpriteSheet.h"

#include <QJSValue>
#include <QQuickItem>
#include <QtDebug>

#include <cocos2d.h>

#include <algorithm>

using namespace cocos2d;

namespace {

// The first tag marks sprites among the children of a base node, the second marks the frame action
// among the actions of a sprite.
enum { kSpriteTag = 20, kAnimationTag = 10 };

// Zero counts as "not set": a sprite with 0 below a sequence with 3 gets 3, so a sprite cannot
// override its sequence with 0. When the sequence lacks the property the sprite's own value comes
// back, which may be invalid.
QVariant ownOrSequence(QQuickItem* sprite, QQuickItem* sequence, const char* name) {
    const QVariant own = sprite->property(name);
    if (own.isValid() && own.toInt() != 0)
        return own;
    const QVariant shared = sequence ? sequence->property(name) : QVariant();
    return shared.isValid() ? shared : own;
}

// The frame a sprite item shows when no animation runs: the engine's Sprite keeps the frame set by
// setFrameNumber() in __frame.
// The place in the sheet of the frame shown at step `step` of a sprite's run: a reversed sprite runs
// from its last frame to its first.
int sheetFrameIndex(QQuickItem* spriteItem, int step, int frameCount) {
    // With 5 frames a reversed sprite maps step 0 to place 4 and step 4 to place 0.
    return spriteItem->property("reverse").toBool() ? frameCount - 1 - step : step;
}

// The result counts steps of the run, not places in the sheet, so callers still have to account
// for reverse. With neither property present it is 0, the value an invalid variant converts to.
int frameNumberOf(QQuickItem* spriteItem) {
    const QVariant frameNumber = spriteItem->property("frameNumber");
    return frameNumber.isValid() ? frameNumber.toInt() : spriteItem->property("__frame").toInt();
}

// The signature has to be in normalized form and without the code digit that SIGNAL() puts in
// front.
bool hasSignal(QObject* object, const char* signature) {
    return object->metaObject()->indexOfSignal(signature) >= 0;
}

} // namespace

CCAnimatedSpriteManager::~CCAnimatedSpriteManager() {
    // A copy of the keys, because releaseSprite takes entries out of m_sprites during the loop.
    // Sprites go before batches, since releaseSprite still calls into the sprite's batch.
    const QList<QObject*> items = m_sprites.keys();
    for (QObject* item : items)
        releaseSprite(item);
    for (CCSpriteBatchNode* batch : m_batchList)
        batch->release();
    m_batchList.clear();
}

bool CCAnimatedSpriteManager::handles(QObject* item) const {
    // A SpriteItem is not taken here; its sprite is made along with the sequence that owns it.
    return qobject_cast<SpriteImageItem*>(item) || qobject_cast<SpriteBatchContainerItem*>(item);
}

CCSprite* CCAnimatedSpriteManager::spriteForItem(QObject* spriteItem) const {
    return m_sprites.value(spriteItem).sprite;
}

CCNode* CCAnimatedSpriteManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    connectCommon(item);
    record(item, node);
    // The container must be remembered before its listed images are loaded, because batchNodeFor
    // hangs new batches below m_containerNode. placeContainerNode comes after the initial geometry
    // and replaces the position and scale set there.
    if (qobject_cast<SpriteBatchContainerItem*>(item)) {
        applyInitialGeometry(item, node);
        m_containerNode = node;
        m_containerItem = item;
        placeContainerNode();
        makeListedBatchNodes(item);
        return node;
    }
    const QObjectList children = item->children();
    for (QObject* child : children) {
        auto* spriteItem = qobject_cast<SpriteItem*>(child);
        if (!spriteItem)
            continue;
        // The result is ignored on purpose of the flow that follows: a sprite without a usable
        // source yet is connected all the same, so that sourceChanged can build it later.
        makeSprite(spriteItem, item, node);
        connectSprite(spriteItem);
    }
    if (item->metaObject()->indexOfProperty("modifiedSpriteSheetFilename") >= 0) {
        connectItem(item, SIGNAL(modifiedSpriteSheetFilenameChanged()),
                    SLOT(modifiedSpriteSheetFilenameChanged()));
        // A file name set before the connection was made sends no signal any more, so it is loaded
        // here.
        if (!item->property("modifiedSpriteSheetFilename").toUrl().isEmpty())
            loadSheetForSequence(item);
    }
    if (hasSignal(item, "animationChanged(QString)"))
        connectItem(item, SIGNAL(animationChanged(QString)), SLOT(updateActiveAnimation(QString)));
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    applyInitialGeometry(item, node);
    // With y pointing up, (0, 1) is the top-left corner, which is the origin of a QML item.
    node->setAnchorPoint(ccp(0, 1));
    // This comes last because makeSprite leaves its sprites hidden; without it nothing of the
    // sequence would show until the animation changes.
    applyCurrentAnimation(item);
    return node;
}

void CCAnimatedSpriteManager::connectSprite(QQuickItem* spriteItem) {
    connectCommon(spriteItem);
    // Sprite item types differ in the signals they have, and sourceChanged exists with and without
    // an argument. Pairs whose signal the item lacks are skipped, which avoids failed connections.
    static const char* const pairs[][2] = {
        {"sourceChanged(QUrl)", SLOT(sourceChanged(QUrl))},
        {"sourceChanged()", SLOT(spriteSourceChanged())},
        {"spriteSheetFilenameHasChanged(QUrl)", SLOT(sourceChanged(QUrl))},
        {"runningChanged()", SLOT(spriteRunningChanged())},
        {"frameWidthChanged()", SLOT(frameWidthChanged())},
        {"frameHeightChanged()", SLOT(frameHeightChanged())},
        {"frameXChanged()", SLOT(frameXChanged())},
        {"frameYChanged()", SLOT(frameYChanged())},
        {"frameNumberChanged()", SLOT(frameNumberChanged())},
        {"frameNamesChanged()", SLOT(frameNamesChanged())},
        {"mirrorXChanged()", SLOT(mirrorXChanged())},
        {"mirrorYChanged()", SLOT(mirrorYChanged())},
    };
    for (const auto& pair : pairs) {
        if (hasSignal(spriteItem, pair[0]))
            connectItem(spriteItem, (QByteArray("2") + pair[0]).constData(), pair[1]);
    }
    linkZChain(spriteItem);
}

// Signal is connected to signal: an ancestor's zChanged makes the sprite item emit its own
// zChanged, which leads to itemZChanged with the sprite as sender. The walk starts at the parent,
// so the sequence itself is included.
void CCAnimatedSpriteManager::linkZChain(QQuickItem* spriteItem) {
    // A z change of any ancestor re-sorts the sprite in its batch.
    for (QQuickItem* ancestor = spriteItem->parentItem(); ancestor; ancestor = ancestor->parentItem())
        keepAncestorConnection(spriteItem,
                               connect(ancestor, &QQuickItem::zChanged, spriteItem, &QQuickItem::zChanged));
}

// The container is merely placed again, as its batches move with it. For a sequence the sprites
// need new links and a new place in their batch, even though their own parent item is unchanged.
void CCAnimatedSpriteManager::itemReparented(QQuickItem* item) {
    CCSpriteManager::itemReparented(item);
    if (item == m_containerItem.data()) {
        placeContainerNode();
        return;
    }
    // The sequence's sprites stack among other sprites by their new ancestors.
    const QObjectList children = item->children();
    for (QObject* child : children) {
        auto* spriteItem = qobject_cast<SpriteItem*>(child);
        if (!spriteItem)
            continue;
        // Dropping has to come before linking: the connections are kept per sprite item, so the
        // reverse order would remove the new ones too.
        dropAncestorConnections(spriteItem);
        linkZChain(spriteItem);
        resortInBatch(spriteItem);
    }
}

void CCAnimatedSpriteManager::resortInBatch(QQuickItem* spriteItem) {
    // An item without a sprite, or one whose batch went away with the container, has nothing to
    // sort.
    const SpriteState state = m_sprites.value(spriteItem);
    if (!state.sprite || !state.batch)
        return;
    // The sprite leaves the list first, so the index computed next fits the list it is inserted
    // into.
    state.batch->removeSpriteFromAtlas(state.sprite);
    state.batch->insertChild(state.sprite, orderedIndex(state.batch, spriteItem));
}

CCSpriteBatchNode* CCAnimatedSpriteManager::batchNodeFor(const QString& texturePath, int pixelFormat,
                                                         const QVariant& batchZ) {
    // The path alone is the key. Pixel format and z therefore take effect with the first request
    // for a texture; later requests with other values get the existing batch unchanged.
    if (CCSpriteBatchNode* batch = m_batchNodes.value(texturePath, nullptr))
        return batch;
    const QByteArray path = texturePath.toUtf8();
    CCSpriteBatchNode* batch = withPixelFormat(
        pixelFormat, [&path] { return CCSpriteBatchNode::batchNodeWithFile(path.constData()); });
    if (!batch)
        return nullptr;
    // This reference belongs to m_batchList and is given back in the destructor, in
    // removeEmptyBatchNodes or when the container is destroyed.
    batch->retain();
    m_batchList.push_back(batch);
    const int z = batchZ.isValid() ? batchZ.toInt() : 0;
    CCNode* parent = m_containerNode ? m_containerNode : m_sceneRoot;
    if (parent)
        parent->addChild(batch, z);
    // Without a container the batch is shifted down by the window height, for example to (0, -320)
    // in a window 320 points high. updateSpriteBatchNodePositionsForWindowSize sets the same
    // offset again for a new height.
    if (!m_containerNode)
        batch->setPosition(ccp(0, -CCDirector::sharedDirector()->getWinSize().height));
    m_batchNodes.insert(texturePath, batch);
    return batch;
}

void CCAnimatedSpriteManager::makeListedBatchNodes(QQuickItem* container) {
    QVariant listed = container->property("spriteSheetImages");
    // A JavaScript array held in a QML property can arrive wrapped in a QJSValue, which has to be
    // turned into a plain list before the type check below.
    if (listed.canConvert<QJSValue>())
        listed = listed.value<QJSValue>().toVariant();
    QVariantList images;
    if (listed.metaType().id() == QMetaType::QVariantList)
        images = listed.toList();
    else if (!listed.toString().isEmpty())
        images << listed; // one image
    const int pixelFormat = container->property("pixelFormat").toInt();
    for (const QVariant& image : std::as_const(images)) {
        const QString path = SourcePath::forObject(container, image.toUrl());
        // The invalid variant stands for z 0. As batches are found by path, a sprite that uses a
        // listed image later joins this batch whatever z it asks for. A failing image is logged
        // and the rest are still tried.
        if (path.isEmpty() || !batchNodeFor(path, pixelFormat, QVariant()))
            qWarning().noquote() << "WARNING: CCAnimatedSpriteManager: the sprite sheet image"
                                 << image.toString() << "of the SpriteBatchContainer cannot be loaded";
    }
}

// Returns false without recording a sprite when the source, the texture or the frames are missing,
// so the caller may try again later. A batch created before such a failure stays in the list,
// empty. baseNode must not be null, and a sprite with a JSON sheet needs a sequence as well.
bool CCAnimatedSpriteManager::makeSprite(QQuickItem* spriteItem, QQuickItem* sequence, CCNode* baseNode) {
    // A relative name is meant relative to the document of the object that holds it.
    QUrl source = spriteItem->property("source").toUrl();
    const QObject* sourceHolder = spriteItem;
    // The holder changes together with the source, because a relative name resolves against the
    // document of the object it came from.
    if (source.isEmpty() && sequence) {
        source = sequence->property("spriteSheetSource").toUrl();
        sourceHolder = sequence;
    }
    const QUrl sheet = spriteItem->property("spriteSheetFilename").toUrl();
    if (source.isEmpty() && sheet.isEmpty())
        return false;
    // For a JSON sheet the texture is the image that loadSheetForSequence stored on the sequence.
    // Until that has happened the path is empty and no sprite is made.
    const bool json = sheet.toString().contains(QLatin1String(".json"));
    const QString texturePath =
        json ? SourcePath::forObject(sequence, sequence->property("spriteSheetSourceForJsonFile").toUrl())
             : SourcePath::forObject(sourceHolder, source);
    if (texturePath.isEmpty())
        return false;
    int pixelFormat = ownOrSequence(spriteItem, sequence, "pixelFormat").toInt();
    const QVariant batchZ = ownOrSequence(spriteItem, sequence, "spriteBatchNodeZ");
    const SpriteSheet* sheetData =
        json ? &loadSheet(sequence, sequence->property("modifiedSpriteSheetFilename").toUrl()) : nullptr;
    // Format 0 means that neither sprite nor sequence chose one, so the name in the sheet decides.
    // An unknown name comes back negative and falls back to 0, and an empty name does so without a
    // warning.
    if (json && pixelFormat == 0) {
        const QString formatName = sheetData->format();
        pixelFormat = SpriteSheet::pixelFormatNamed(formatName);
        if (pixelFormat < 0) {
            if (!formatName.isEmpty())
                qWarning()
                    << "WARNING: CCAnimatedSpriteManager: unsupported pixelFomratString read from json file:"
                    << formatName << " for image: " << texturePath;
            pixelFormat = 0;
        }
    }
    CCSpriteBatchNode* batch = batchNodeFor(texturePath, pixelFormat, batchZ);
    if (!batch)
        return false;

    // Properties the item does not have get defaults: one run, return to the original frame, and
    // 1000 milliseconds per frame.
    const bool loop = spriteItem->property("loop").toBool();
    const int repeatCount =
        spriteItem->property("repeatCount").isValid() ? spriteItem->property("repeatCount").toInt() : 1;
    const bool restoreOriginalFrame = spriteItem->property("restoreOriginalFrame").isValid()
                                          ? spriteItem->property("restoreOriginalFrame").toBool()
                                          : true;
    const double frameDuration = spriteItem->property("frameDuration").isValid()
                                     ? spriteItem->property("frameDuration").toDouble()
                                     : 1000;
    std::vector<CCSpriteFrame*> frames;
    if (json) {
        const QStringList names = spriteItem->property("frameNames").toStringList();
        if (names.isEmpty())
            return false;
        const int count = int(names.size());
        // The count and size are written back to the item because with named frames they follow
        // from the sheet, not from the document. gridChanged ignores sprites of this kind, so the
        // writes do not disturb them.
        spriteItem->setProperty("frameCount", count);
        // The frames are collected in running order: three names of a reversed sprite are taken as
        // 2, 1, 0. The animation itself then needs no notion of direction.
        for (int i = 0; i < count; ++i)
            frames.push_back(namedFrame(sequence, *sheetData, names[sheetFrameIndex(spriteItem, i, count)],
                                        batch->getTexture()));
        // The original size is used, so a frame whose transparent border was trimmed in the sheet
        // still reports its full size.
        const CCSize first = frames.front()->getOriginalSize();
        spriteItem->setProperty("frameWidth", double(first.width));
        spriteItem->setProperty("frameHeight", double(first.height));
    } else {
        const int frameCount =
            spriteItem->property("frameCount").isValid() ? spriteItem->property("frameCount").toInt() : 1;
        const float x = float(spriteItem->property("frameX").toDouble());
        const float y = float(spriteItem->property("frameY").toDouble());
        const float w = float(spriteItem->property("frameWidth").toDouble());
        const float h = float(spriteItem->property("frameHeight").toDouble());
        // An item whose frame size is still zero ends here and gets no sprite.
        if (w <= 0 || h <= 0 || frameCount < 1)
            return false;
        // Frames lie side by side in one row. With frameX 10, frameWidth 32 and 4 frames the
        // rectangles start at 10, 42, 74 and 106; reversed, 106 comes first.
        for (int i = 0; i < frameCount; ++i)
            frames.push_back(CCSpriteFrame::frameWithTexture(
                batch->getTexture(),
                CCRect(x + float(sheetFrameIndex(spriteItem, i, frameCount)) * w, y, w, h)));
    }

    SpriteState state;
    state.batch = batch;
    state.grid = !json;
    // The frame number indexes the running order and is clamped: 9 with 4 frames shows the last
    // step, 3, and a negative number shows step 0. The vector cannot be empty here, since both
    // branches refuse zero frames.
    state.sprite = CCSprite::spriteWithSpriteFrame(
        frames[size_t(std::clamp(frameNumberOf(spriteItem), 0, int(frames.size()) - 1))]);
    state.sprite->retain();
    // Without a positive frame time (a rate the sprite refused) the first frame stays.
    if (frames.size() > 1 && frameDuration > 0) {
        // The item gives milliseconds and the animation takes seconds per frame, so 100 becomes
        // 0.1.
        state.animation = CCAnimation::animationWithFrames(frames, float(frameDuration / 1000));
        state.animation->retain();
        CCAnimate* animate = CCAnimate::actionWithAnimation(state.animation, restoreOriginalFrame);
        // The action stays null for a sprite that neither loops nor has a repeat count of at least
        // 1; such a sprite keeps its still frame.
        CCAction* action = nullptr;
        if (loop) {
            action = CCRepeatForever::actionWithAction(animate);
        } else if (repeatCount >= 1) {
            // The item can be destroyed while the action still runs, so the callback holds a
            // guarded pointer. The raw address is merely printed, never dereferenced.
            QPointer<QQuickItem> guarded(spriteItem);
            const void* address = spriteItem;
            CCCallFunc* done = CCCallFunc::actionWithFunction([guarded, address] {
                if (guarded)
                    QMetaObject::invokeMethod(guarded, "animationFinishedFromCocos");
                else
                    qWarning()
                        << "WARNING: CCAnimatedSpriteManager: sprite item that finished cocos animation "
                           "could not be found with address:"
                        << address;
            });
            // The callback follows the last repeat: 3 runs of 4 frames at 100 milliseconds report
            // the end after 1.2 seconds. A looping sprite has no end and reports nothing.
            action =
                CCSequence::actionOneTwo(CCRepeat::actionWithAction(animate, unsigned(repeatCount)), done);
        }
        if (action) {
            action->setTag(kAnimationTag);
            // Our own reference keeps the action alive after it finished or was stopped, so
            // runOrPause can run the same object again.
            action->retain();
            state.action = action;
        }
    }
    CCSprite* sprite = state.sprite;
    // Sprites start hidden, because a sequence can hold several and applyCurrentAnimation shows
    // the current one.
    sprite->setIsVisible(false);
    sprite->setTag(kSpriteTag);
    m_sprites.insert(spriteItem, state);
    // The reverse map lets orderedIndex get from a sprite in the batch back to its item.
    m_spriteItems.insert(sprite, spriteItem);
    sprite->setAnchorPoint(ccp(0, 1));
    sprite->setFlipX(spriteItem->property("mirrorX").toBool());
    sprite->setFlipY(spriteItem->property("mirrorY").toBool());
    batch->insertChild(sprite, orderedIndex(batch, spriteItem));
    // The nearest node upwards with a non-zero vertex z gives the sprite its depth. Depth use is
    // then switched on for the whole batch, and so for other sprites that share the texture.
    for (CCNode* n = baseNode; n; n = n->getParent()) {
        if (n->getVertexZ() != 0) {
            sprite->setVertexZ(n->getVertexZ());
            batch->setIsUsingDepth(true);
            break;
        }
    }
    // The z is cut to an integer, so 1.7 and 1.2 both become 1.
    baseNode->addChild(sprite, int(spriteItem->z()), kSpriteTag);
    return true;
}

// Tells whether the existing sprite comes before the added one, by comparing the sequences that
// hold them. Within one sequence the answer is true, so a sprite that is added goes behind its
// siblings. Items without a common ancestor give false.
bool CCAnimatedSpriteManager::drawnBefore(QQuickItem* existing, QQuickItem* added) const {
    QQuickItem* a = existing->parentItem();
    QQuickItem* b = added->parentItem();
    if (a == b)
        return true;
    // Nearest common ancestor and the two children of it on the paths to a and b.
    QList<QQuickItem*> pathA;
    // The path runs from the root down to a, so the entry after a common ancestor is that
    // ancestor's child on the way to a.
    for (QQuickItem* i = a; i; i = i->parentItem())
        pathA.prepend(i);
    QQuickItem* childB = nullptr;
    // Walking up from b, the first item also found in pathA is the nearest common ancestor, and
    // childB is the step taken just before it.
    for (QQuickItem* i = b; i; childB = i, i = i->parentItem()) {
        const qsizetype at = pathA.indexOf(i);
        if (at < 0)
            continue;
        if (at == pathA.size() - 1) // a is an ancestor of b: a's sprites come first
            return true;
        QQuickItem* childA = pathA.at(at + 1);
        if (!childB) // b is an ancestor of a
            return false;
        if (childA->z() != childB->z())
            return childA->z() < childB->z();
        // With equal z the order among the children decides, as Qt Quick paints siblings.
        const QList<QQuickItem*> siblings = i->childItems();
        return siblings.indexOf(childA) < siblings.indexOf(childB);
    }
    return false;
}

// Searches from the back for the last sprite that belongs before the new one and returns the place
// after it. If the first two of three sprites belong before it, the result is 2; if none does, it
// is 0.
unsigned CCAnimatedSpriteManager::orderedIndex(CCSpriteBatchNode* batch, QQuickItem* spriteItem) const {
    const std::vector<CCSprite*>& sprites = batch->getDescendants();
    for (size_t i = sprites.size(); i-- > 0;) {
        QQuickItem* existing = m_spriteItems.value(sprites[i], nullptr);
        if (existing && existing != spriteItem && drawnBefore(existing, spriteItem))
            return unsigned(i + 1);
    }
    return 0;
}

void CCAnimatedSpriteManager::releaseSprite(QObject* spriteItem) {
    // The entry is taken out at once, so a second call for the same item finds no sprite and
    // returns.
    SpriteState state = m_sprites.take(spriteItem);
    if (!state.sprite)
        return;
    m_spriteItems.remove(state.sprite);
    if (state.batch)
        state.batch->removeSpriteFromAtlas(state.sprite);
    else if (!state.detached)
        qWarning("ERROR: no spiteBatchNode found for the sprite from spriteSheet");
    // Actions are stopped before the references are dropped, so that no frame change or finish
    // callback comes for a sprite being given up. The sprite's own reference goes last, as the
    // steps above still use it.
    state.sprite->stopAllActions();
    if (state.sprite->getParent())
        state.sprite->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(state.action);
    CC_SAFE_RELEASE_NULL(state.animation);
    state.sprite->release();
}

// Shows the sprite of the current animation but hides no other one; a sprite that stops being
// current is hidden through its item's visibility in itemVisibleChanged.
void CCAnimatedSpriteManager::applyCurrentAnimation(QQuickItem* sequence) {
    auto* current = qvariant_cast<QObject*>(sequence->property("currentAnimation"));
    auto* spriteItem = qobject_cast<QQuickItem*>(current);
    if (!spriteItem) {
        qWarning("WARNING: cant convert currentAnimation to QObject!");
        return;
    }
    const SpriteState state = m_sprites.value(spriteItem);
    if (state.sprite) {
        state.sprite->setIsVisible(true);
        state.sprite->setPosition(ItemGeometry::nodePosition(spriteItem));
        applyOpacityToSprites(sequence);
        runOrPause(spriteItem, spriteItem->property("running").toBool());
    }
    // Set even when the item has no sprite yet.
    spriteItem->setProperty("qmlAnimationTimerEnabled", false);
}

// Pausing keeps the action and the frame reached. Resuming adds the action again only when it is
// no longer on the sprite, so a paused run goes on where it was and a finished one starts over.
void CCAnimatedSpriteManager::runOrPause(QQuickItem* spriteItem, bool running) {
    const SpriteState state = m_sprites.value(spriteItem);
    if (!state.sprite)
        return;
    if (running) {
        state.sprite->resumeSchedulerAndActions();
        if (state.action && !state.sprite->getActionByTag(kAnimationTag))
            state.sprite->runAction(state.action);
    } else {
        state.sprite->pauseSchedulerAndActions();
    }
}

void CCAnimatedSpriteManager::updateActiveAnimation(const QString&) {
    if (QQuickItem* sequence = senderItem())
        applyCurrentAnimation(sequence);
}

void CCAnimatedSpriteManager::spriteRunningChanged() {
    QQuickItem* spriteItem = senderItem();
    if (!spriteItem)
        return;
    const bool running = spriteItem->property("running").toBool();
    // Every activation starts at the first frame, as the sprite's own clock does.
    const SpriteState state = m_sprites.value(spriteItem);
    // Removing the action makes runOrPause add it afresh; a mere resume would continue in the
    // middle of the run.
    if (running && state.sprite && state.action && state.sprite->getActionByTag(kAnimationTag))
        state.sprite->stopActionByTag(kAnimationTag);
    runOrPause(spriteItem, running);
}

void CCAnimatedSpriteManager::itemVisibleChanged() {
    QQuickItem* item = senderItem();
    const SpriteState state = m_sprites.value(item);
    // Sequences and containers have no entry in m_sprites and take the common path; the slot
    // serves both kinds of sender.
    if (!state.sprite) {
        CCSpriteManager::itemVisibleChanged();
        return;
    }
    // Moves are otherwise applied at the next tick, so the parent is brought up to date now,
    // before the sprite appears at an outdated place.
    if (item->parentItem() && item->parentItem()->isVisible())
        m_wrapper->updateItemPositionAndRotationImmediately(item->parentItem());
    state.sprite->setIsVisible(item->isVisible());
    // A hidden sprite is paused even while its item says it is running.
    runOrPause(item, item->property("running").toBool() && item->isVisible());
}

void CCAnimatedSpriteManager::applyOpacityToSprites(QQuickItem* sequence) {
    CCNode* node = nodeForItem(sequence);
    if (!node)
        return;
    // The fraction is cut off: an item at 0.5 inside a parent at 0.5 gives 0.25 * 255 = 63.75, so
    // 63.
    const GLubyte opacity = GLubyte(int(effectiveOpacity(sequence) * 255) & 0xff);
    for (CCNode* child : node->getChildren()) {
        // The tag check is what makes the cast below valid, as the base node may have children
        // that are not sprites.
        if (child->getTag() == kSpriteTag)
            static_cast<CCSprite*>(child)->setOpacity(opacity);
    }
    // The sprites have their opacity already, so the setter is empty and the call merely hides or
    // shows the base node.
    applyOpacityRule(sequence, node, [](GLubyte) {});
}

void CCAnimatedSpriteManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    if (item && nodeForItem(item))
        applyOpacityToSprites(item);
}

void CCAnimatedSpriteManager::itemZChanged() {
    QQuickItem* item = senderItem();
    const SpriteState state = m_sprites.value(item);
    // A sprite's z decides its place in the batch list, not a node's z, hence the early return.
    // Sprite items have no base node of their own, so one without a batch ends in the warning
    // below.
    if (state.sprite && state.batch) {
        resortInBatch(item);
        return;
    }
    if (!nodeForItem(item) && item && qobject_cast<SpriteItem*>(item)) {
        qWarning("WARNING: CCAnimatedSpriteManager: no node found for the item that changed its z value");
        return;
    }
    CCSpriteManager::itemZChanged();
}

void CCAnimatedSpriteManager::gridChanged() {
    QQuickItem* spriteItem = senderItem();
    const SpriteState state = m_sprites.value(spriteItem);
    // Named frames take their rectangles from the sheet, so changes of the grid properties do not
    // concern them.
    if (!state.sprite || !state.grid)
        return;
    const float x = float(spriteItem->property("frameX").toDouble());
    const float y = float(spriteItem->property("frameY").toDouble());
    const float w = float(spriteItem->property("frameWidth").toDouble());
    const float h = float(spriteItem->property("frameHeight").toDouble());
    const int count = spriteItem->property("frameCount").toInt();
    if (state.animation) {
        const std::vector<CCSpriteFrame*>& frames = state.animation->getFrames();
        // The frames are changed in place, so a running animation picks up the new rectangles
        // without a restart. They are in running order, hence the same mapping as in makeSprite.
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i]->setRect(CCRect(x + float(sheetFrameIndex(spriteItem, int(i), count)) * w, y, w, h));
    }
    const int number = sheetFrameIndex(spriteItem, frameNumberOf(spriteItem), count);
    // The visible rectangle is set as well, because a paused or single-frame sprite would not take
    // it from the animation. A reversed sprite with 4 frames at frame number 1 shows place 2.
    state.sprite->setTextureRect(CCRect(x + float(number) * w, y, w, h));
}

void CCAnimatedSpriteManager::frameNamesChanged() {
    QQuickItem* spriteItem = senderItem();
    QQuickItem* sequence = spriteItem ? spriteItem->parentItem() : nullptr;
    if (!sequence) {
        qWarning("ERROR: CCAnimatedSpriteManager: the sprite has no parent assigned when it changed its "
                 "frameNames");
        return;
    }
    CCNode* node = nodeForItem(sequence);
    if (!node) {
        qWarning("WARNING: CCAnimatedSpriteManager: the spriteImage could not be found in the nodesMap in "
                 "frameNamesChanged()! programmer error!");
        return;
    }
    // The old sprite must go first, since makeSprite would overwrite its entry and its references
    // would be lost. The item's connections stay as they are. If building fails, the item has no
    // sprite until a later change.
    releaseSprite(spriteItem);
    if (makeSprite(spriteItem, sequence, node))
        applyCurrentAnimation(sequence);
}

void CCAnimatedSpriteManager::mirrorXChanged() {
    QQuickItem* item = senderItem();
    // With no sender the lookup yields no sprite, so item is not dereferenced.
    if (CCSprite* sprite = spriteForItem(item))
        sprite->setFlipX(item->property("mirrorX").toBool());
}

void CCAnimatedSpriteManager::mirrorYChanged() {
    QQuickItem* item = senderItem();
    if (CCSprite* sprite = spriteForItem(item))
        sprite->setFlipY(item->property("mirrorY").toBool());
}

void CCAnimatedSpriteManager::sourceChanged(const QUrl&) {
    QQuickItem* spriteItem = senderItem();
    if (!spriteItem)
        return;
    // This slot serves items whose source arrives after createNode. Once a sprite exists it stays
    // with its first texture.
    if (spriteForItem(spriteItem)) {
        qWarning("WARNING: CCAnimatedSpriteManager: changing the source of animated sprites is currently not "
                 "supported by cocos!");
        return;
    }
    QQuickItem* sequence = spriteItem->parentItem();
    if (!sequence) {
        qWarning(
            "WARNING: CCAnimatedSpriteManager: the sprite has no parent assigned when it changed its source, "
            "no way to find out who the parent of the sprite (the SpriteImage) was! This might happen if the "
            "source-property changes of not-active sprites in SpriteImages, which did not get assigned their "
            "source-property!");
        return;
    }
    CCNode* node = nodeForItem(sequence);
    if (!node) {
        qWarning("WARNING: CCAnimatedSpriteManager: the spriteImage could not be found in the nodesMap! "
                 "programmer "
                 "error!");
        return;
    }
    if (makeSprite(spriteItem, sequence, node))
        applyCurrentAnimation(sequence);
}

// Sheets are kept by resolved path, so sequences in different documents that name the same file
// share one entry.
const SpriteSheet& CCAnimatedSpriteManager::loadSheet(const QObject* holder, const QUrl& jsonUrl) {
    const QString path = SourcePath::forObject(holder, jsonUrl);
    auto it = m_sheets.find(path);
    // A sheet that could not be read is tried again by a later sequence; it logged once already.
    if (it == m_sheets.end())
        it = m_sheets.insert(path, SpriteSheet::load(path));
    return *it;
}

void CCAnimatedSpriteManager::loadSheetForSequence(QQuickItem* sequence) {
    const QUrl jsonUrl = sequence->property("modifiedSpriteSheetFilename").toUrl();
    const SpriteSheet& sheet = loadSheet(sequence, jsonUrl);
    // makeSprite reads this property to find the texture, so it has to be set before a sprite with
    // named frames can be built.
    if (sheet.isValid()) // else logged by the sheet: nothing to draw
        sequence->setProperty("spriteSheetSourceForJsonFile", sheet.imageUrl(jsonUrl));
}

void CCAnimatedSpriteManager::modifiedSpriteSheetFilenameChanged() {
    if (QQuickItem* sequence = senderItem())
        loadSheetForSequence(sequence);
}

CCSpriteFrame* CCAnimatedSpriteManager::namedFrame(QQuickItem* sequence, const SpriteSheet& sheet,
                                                   const QString& name, CCTexture2D* texture) {
    // Keyed by the chosen sheet file, so that equal frame names of different sheets (or of two
    // resolution variants of one sheet) stay apart.
    const QByteArray key =
        (sequence->property("modifiedSpriteSheetFilename").toUrl().toString() + name).toUtf8();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The cache is shared, and a hit keeps the texture the frame was first made with; the texture
    // argument matters for new frames alone.
    if (CCSpriteFrame* frame = cache->spriteFrameByName(key.constData()))
        return frame;
    const SpriteSheetFrame f =
        sheet.lookup(name, sequence->property("spriteSheetSourceForJsonFile").toUrl().toString());
    // Rotation, offset and full size go along with the rectangle, so a frame that was packed
    // turned or trimmed is drawn upright and in its original place.
    CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(
        texture, CCRect(float(f.rect.x()), float(f.rect.y()), float(f.rect.width()), float(f.rect.height())),
        f.rotated, ccp(float(f.offset.x()), float(f.offset.y())),
        CCSize(float(f.sourceSize.width()), float(f.sourceSize.height())));
    cache->addSpriteFrame(frame, key.constData());
    return frame;
}

void CCAnimatedSpriteManager::placeContainerNode() {
    if (!m_containerNode || !m_containerItem)
        return;
    const double s = ItemGeometry::sceneScale(m_containerItem);
    // A scale of zero has no inverse; the node then keeps its last place and scale.
    if (s <= 0)
        return;
    // At a scene scale of 2 the node gets 0.5, so its batches are drawn at scale 1.
    m_containerNode->setScale(float(1 / s));
    m_containerNode->setPosition(ccp(0, 0));
    // Cancel the ancestors: the container's origin lands on the window's bottom-left corner.
    CCNode* parent = m_containerNode->getParent();
    m_containerNode->setPosition(parent ? parent->convertToNodeSpace(ccp(0, 0)) : ccp(0, 0));
}

void CCAnimatedSpriteManager::updateSpriteBatchNodePositionsForWindowSize() {
    // With a container the batches stay where they are and the container node alone is placed
    // again.
    if (m_containerNode) {
        placeContainerNode();
        return;
    }
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    for (CCSpriteBatchNode* batch : m_batchList)
        batch->setPosition(ccp(0, -height));
}

void CCAnimatedSpriteManager::removeEmptyBatchNodes() {
    for (auto it = m_batchList.begin(); it != m_batchList.end();) {
        CCSpriteBatchNode* batch = *it;
        if (!batch->getDescendants().empty()) {
            ++it;
            continue;
        }
        // The map entries go before the release, otherwise batchNodeFor could hand out a batch
        // that no longer exists.
        for (auto entry = m_batchNodes.begin(); entry != m_batchNodes.end();)
            entry = entry.value() == batch ? m_batchNodes.erase(entry) : std::next(entry);
        if (batch->getParent())
            batch->removeFromParentAndCleanup(true);
        batch->release();
        it = m_batchList.erase(it);
    }
}

void CCAnimatedSpriteManager::itemDestroyed(QObject* object) {
    // The guarded pointer may already be cleared while the item is being destroyed, so the node
    // map is asked too. That works only before the base class call at the end, which drops the map
    // entry.
    if (object == m_containerItem.data() || (m_containerNode && nodeForItem(object) == m_containerNode)) {
        m_containerNode = nullptr;
        m_containerItem = nullptr;
        // The batch nodes hung below the container: they go with it.
        for (SpriteState& state : m_sprites) {
            // The sprites outlive the batches, so their pointers are cleared here. The detached
            // mark tells releaseSprite that the missing batch is expected.
            if (state.batch)
                state.batch->removeSpriteFromAtlas(state.sprite);
            state.batch = nullptr;
            state.detached = true;
        }
        for (CCSpriteBatchNode* batch : m_batchList) {
            if (batch->getParent())
                batch->removeFromParentAndCleanup(true);
            batch->release();
        }
        m_batchList.clear();
        // With the map empty, a sprite made later gets a new batch below the scene root.
        m_batchNodes.clear();
    }
    if (m_sprites.contains(object))
        releaseSprite(object);
    CCSpriteManager::itemDestroyed(object);
}
