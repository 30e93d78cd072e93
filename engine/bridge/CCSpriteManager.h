#pragma once

#include "AbstractCCNodeManager.h"

#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <deque>
#include <future>
#include <optional>
#include <string>

#include <cocos2d.h>

// Draws a QML Image as one sprite (tag 0) below the base node, anchored at its top-left corner:
// - Qt Quick's Image, AnimatedImage (first frame) and BorderImage show their picture where Qt Quick
//   shows it: every fill mode and alignment, sourceSize, mirror, mirrorVertically and smooth
//   (QuickImageLayout). Stretched, fitted, cropped and padded pictures are the file's texture with a
//   texture rectangle, scale and offset; tiled pictures and border images are painted into a picture of
//   the item's size at its on-screen scale, made again only when the image's look or size changes;
// - the engine's SimpleImage (which replaces Image under the cocos renderer with the Lumo module) is
//   stretched to the item's size and told the picture's size; its flips follow "mirror" and "mirrorY".
// Opaque textures (RGB888, RGB565) are drawn without blending.
//
// The picture of an image that is not visible (itself or through an ancestor: a screen not shown yet)
// is neither decoded nor uploaded until the image is first shown, so that starting a game does not
// load the pictures of all its screens. What QML sees stays as Qt Quick has it, which loads hidden
// images too: a hidden SimpleImage learns its picture's size from the file's header at once (status
// Ready, sourceSize, implicit size); Qt Quick's own images decode their pictures themselves.
// From the second frame on (the first one is drawn without this work), the waiting pictures of hidden
// SimpleImages are loaded into the kit's texture cache in the background, in the order their images
// were made, one per frame: a frame starts decoding the next one on a worker thread and the following
// frame uploads it (waiting for the decode if it has not finished), so that a screen shown later finds
// its textures ready. The count per frame is fixed, never a time budget, so that runs with a fixed
// step load the same pictures at the same frames. An image shown before its picture is in the cache
// loads it at once (using the decode under way when it is that picture's); an image destroyed or given
// another source leaves the queue, and a decode nobody waits for any more is dropped.
class CCSpriteManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCSpriteManager(Cocos2DWrapper* wrapper);
    ~CCSpriteManager() override; // waits for a decode under way

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;
    // Uploads the picture decoded since the previous frame, then starts decoding the next one waiting.
    void frameTicked() override;
    // Hidden images whose picture waits for a background load (for tests).
    int picturesQueued() const { return int(m_loadQueue.size()); }

public slots:
    void itemSizeChanged() override;
    // Shown again: a picture left for the first showing is loaded now.
    void itemVisibleChanged() override;
    void itemDestroyed(QObject* object) override;
    virtual void itemOpacityChanged();
    void itemMirrorChanged();
    void itemMirrorYChanged();
    virtual void sourceChanged(const QUrl& url);
    // Any property of a Qt Quick image that moves or changes its picture.
    void imageLayoutChanged();
    void itemSceneScaleChanged() override;

protected:
    // Loads the item's "source" (honouring a non-zero "pixelFormat"); null when nothing can be shown.
    static cocos2d::CCSprite* makeSprite(QQuickItem* item);
    // Runs load with the kit's default texture format set to format (when non-zero), then restores it.
    template <typename Load> static auto withPixelFormat(int format, Load load);
    static cocos2d::CCSprite* spriteOf(cocos2d::CCNode* node);
    void stretch(QQuickItem* item, cocos2d::CCSprite* sprite);
    void applyFlips(QQuickItem* item, cocos2d::CCSprite* sprite);
    void finishSprite(QQuickItem* item, cocos2d::CCNode* node, cocos2d::CCSprite* sprite);

private:
    // For a hidden SimpleImage whose picture at url the kit has not loaded yet: tells the item the
    // picture's size from the file's header and leaves the loading to its first showing (true).
    // False when the picture is to be loaded now (the item is visible, the picture is loaded already,
    // or its header cannot be read, whose error the load reports).
    bool deferPicture(QQuickItem* item, const QUrl& url);
    // Shows the picture at url on the item's sprite, making the sprite when it has none.
    void loadPicture(QQuickItem* item, cocos2d::CCNode* node, const QUrl& url);
    // Qt Quick's own image items, as opposed to the engine's SimpleImage.
    static bool isQuickImage(QObject* item);
    cocos2d::CCNode* createQuickImageNode(QQuickItem* item, cocos2d::CCNode* node);
    // Shows the image's picture on its sprite where Qt Quick shows it.
    void layOutQuickImage(QQuickItem* item, cocos2d::CCNode* node);

    // Stops waiting for item: it leaves the queue, and a decode under way for it is dropped.
    void stopWaiting(QObject* item);
    // The kit's cache key (full path) of the picture item shows; empty without one.
    static std::string pictureKey(QQuickItem* item);
    // Waits for the decode under way and, when use is true, puts its picture in the kit's cache.
    void finishDecode(bool use);

    // Hidden images whose picture waits for their first showing.
    QSet<QObject*> m_waitingForShow;
    // The hidden SimpleImages among them whose picture is still to be loaded in the background, in the
    // order they were queued; an image leaves it when it stops waiting.
    std::deque<QObject*> m_loadQueue;
    // The picture being decoded on the worker thread (item: the image it is for; null once dropped).
    struct Decode {
        QObject* item = nullptr;
        std::string key;
        int pixelFormat = 0;
        std::future<cocos2d::CCImage> image;
    };
    std::optional<Decode> m_decode;
    QThreadPool m_decoder; // one worker thread
    int m_framesTicked = 0;
};

template <typename Load> auto CCSpriteManager::withPixelFormat(int format, Load load) {
    if (format != 0)
        cocos2d::CCTexture2D::setDefaultAlphaPixelFormat(cocos2d::CCTexture2DPixelFormat(format));
    auto result = load();
    if (format != 0)
        cocos2d::CCTexture2D::setDefaultAlphaPixelFormat(cocos2d::kCCTexture2DPixelFormat_RGBA8888);
    return result;
}
