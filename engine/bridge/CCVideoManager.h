#pragma once

#include "AbstractCCNodeManager.h"

class VideoViewItem;

namespace cocos2d {
class CCSprite;
class CCTexture2D;
} // namespace cocos2d

// Draws the engine's Video items (VideoViewItem): one sprite (tag 0) below the base node shows the
// item's current picture where VideoFrameLayout puts it for the item's fillMode. Each item has one
// texture of the picture's size; every decoded frame is written into that texture in place
// (CCTexture2D::updatePixels), and a new texture is made only when the picture size changes. Holds one
// reference per texture it made and drops it with the item.
class CCVideoManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCVideoManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}
    ~CCVideoManager() override;

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // The texture item's pictures are written into, or null before its first picture.
    cocos2d::CCTexture2D* textureForItem(QObject* item) const { return m_textures.value(item, nullptr); }
    // Pictures uploaded into existing textures, and textures made, since the manager was created.
    quint64 uploads() const { return m_uploads; }
    int texturesMade() const { return m_texturesMade; }

public slots:
    void pictureChanged();
    void itemSizeChanged() override;
    void itemOpacityChanged();
    void fillModeChanged();
    void itemDestroyed(QObject* object) override;

private:
    // Writes the item's current picture into its texture (made or remade at the picture's size) and
    // places the sprite.
    void showPicture(VideoViewItem* item, cocos2d::CCSprite* sprite);
    // Places the sprite by the item's layout; hidden while there is nothing to show.
    void layOut(QQuickItem* item, cocos2d::CCSprite* sprite);
    static cocos2d::CCSprite* spriteOf(cocos2d::CCNode* node);

    QHash<QObject*, cocos2d::CCTexture2D*> m_textures; // one reference each
    quint64 m_uploads = 0;
    int m_texturesMade = 0;
};
