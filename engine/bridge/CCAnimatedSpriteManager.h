#pragma once

#include "CCSpriteManager.h"
#include "SpriteSheet.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <vector>

namespace cocos2d {
class CCAction;
class CCAnimation;
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
} // namespace cocos2d

// Draws sprite sequences (SpriteImageItem) with their Sprite children. Each Sprite becomes one kit
// sprite (tag 20, anchored top-left, hidden until it is the current animation) below the sequence's
// base node, drawn through one batch node per sheet texture and placed in that batch in the order the
// QML items stack. Its frames are a grid strip of the sheet image or named frames of a JSON sheet;
// with more than one frame a kit animation (action tag 10) runs it, forever or repeatCount times and
// then tells the sprite item (animationFinishedFromCocos).
//
// Batch nodes have their origin at the window's bottom-left corner at scale 1: under the root layer
// at (0, -window height), or under the node of a SpriteBatchContainerItem placed so that it cancels
// its ancestors. A container's spriteSheetImages (a URL or a list of them, relative to the document
// that sets it) names sheet images whose textures are loaded and whose batch nodes are made when the
// container is mirrored, in the order listed: batches of one container draw in the order they were
// made, so the list fixes which sheet's sprites are drawn over which. The manager holds one reference
// on every batch node, sprite, animation and action.
class CCAnimatedSpriteManager : public CCSpriteManager {
    Q_OBJECT
public:
    explicit CCAnimatedSpriteManager(Cocos2DWrapper* wrapper) : CCSpriteManager(wrapper) {}
    ~CCAnimatedSpriteManager() override;

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;
    bool mirrorsChildren() const override { return false; }

    // For tests: the kit sprite of a Sprite item, and every batch node made.
    cocos2d::CCSprite* spriteForItem(QObject* spriteItem) const;
    const std::vector<cocos2d::CCSpriteBatchNode*>& batchNodes() const { return m_batchList; }

    void updateSpriteBatchNodePositionsForWindowSize();
    // Removes batch nodes that hold no sprite; a later sprite of that texture makes a new one.
    void removeEmptyBatchNodes();
    // A moved sequence re-sorts its sprites in their batches; a moved container cancels its new
    // ancestors.
    void itemReparented(QQuickItem* item) override;

public slots:
    void updateActiveAnimation(const QString& newAnimationName);
    void spriteRunningChanged();
    void itemVisibleChanged() override;
    void itemOpacityChanged() override;
    void itemZChanged() override;
    void frameXChanged() { gridChanged(); }
    void frameYChanged() { gridChanged(); }
    void frameWidthChanged() { gridChanged(); }
    void frameHeightChanged() { gridChanged(); }
    void frameNumberChanged() { gridChanged(); }
    void frameNamesChanged();
    void mirrorXChanged();
    void mirrorYChanged();
    void sourceChanged(const QUrl& url) override;
    // A QML-declared source property notifies without the value.
    void spriteSourceChanged() { sourceChanged(QUrl()); }
    void modifiedSpriteSheetFilenameChanged();
    void itemDestroyed(QObject* object) override;

private:
    struct SpriteState {
        cocos2d::CCSprite* sprite = nullptr;         // retained
        cocos2d::CCAction* action = nullptr;         // retained, may be null
        cocos2d::CCAnimation* animation = nullptr;   // retained, may be null
        cocos2d::CCSpriteBatchNode* batch = nullptr; // held by m_batchList
        bool grid = true;
        bool detached = false; // its batch node went with the container
    };

    // Builds the kit sprite of spriteItem under its sequence's base node; false when nothing can be
    // shown (no source, no frames, unreadable sheet texture).
    bool makeSprite(QQuickItem* spriteItem, QQuickItem* sequence, cocos2d::CCNode* baseNode);
    void connectSprite(QQuickItem* spriteItem);
    void linkZChain(QQuickItem* spriteItem);
    void resortInBatch(QQuickItem* spriteItem);
    cocos2d::CCSpriteBatchNode* batchNodeFor(const QString& texturePath, int pixelFormat,
                                             const QVariant& batchZ);
    void releaseSprite(QObject* spriteItem);
    void applyCurrentAnimation(QQuickItem* sequence);
    void runOrPause(QQuickItem* spriteItem, bool running);
    void gridChanged();
    void placeContainerNode();
    // The container's spriteSheetImages: their batch nodes, made now in the order listed.
    void makeListedBatchNodes(QQuickItem* container);
    // Where the sprite goes in its batch so that the batch draws in QML stacking order.
    unsigned orderedIndex(cocos2d::CCSpriteBatchNode* batch, QQuickItem* spriteItem) const;
    bool drawnBefore(QQuickItem* existing, QQuickItem* added) const;
    // The sheet of jsonUrl, resolved against holder's document; read once per file.
    const SpriteSheet& loadSheet(const QObject* holder, const QUrl& jsonUrl);
    void loadSheetForSequence(QQuickItem* sequence);
    cocos2d::CCSpriteFrame* namedFrame(QQuickItem* sequence, const SpriteSheet& sheet, const QString& name,
                                       cocos2d::CCTexture2D* texture);
    void applyOpacityToSprites(QQuickItem* sequence);

    QHash<QString, SpriteSheet> m_sheets;
    QHash<QString, cocos2d::CCSpriteBatchNode*> m_batchNodes; // texture path -> batch
    std::vector<cocos2d::CCSpriteBatchNode*> m_batchList;     // one reference each
    QHash<QObject*, SpriteState> m_sprites;                   // Sprite item -> its kit objects
    QHash<cocos2d::CCSprite*, QQuickItem*> m_spriteItems;     // kit sprite -> Sprite item
    cocos2d::CCNode* m_containerNode = nullptr;
    QPointer<QQuickItem> m_containerItem;
};
