#pragma once

#include <QHash>
#include <QObject>

class QQuickItem;
class Cocos2DWrapper;
namespace cocos2d {
class CCNode;
}

// Mirrors one family of QML items into kit nodes and keeps those nodes up to date. Owned by the
// Cocos2DWrapper, which asks its managers in a fixed order which one takes an item.
//
// Each manager holds one reference on every node it made (its node map) and releases it when the item
// is destroyed.
class AbstractCCNodeManager : public QObject {
    Q_OBJECT
public:
    explicit AbstractCCNodeManager(Cocos2DWrapper* wrapper);
    ~AbstractCCNodeManager() override;

    // Whether this manager takes item.
    virtual bool handles(QObject* item) const = 0;
    // Builds the node(s) for item under parentNode (or under the scene root when parentNode is null),
    // connects the item's signals and records the node. Returns the node, or null on failure.
    virtual cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) = 0;
    // False stops the tree walk at items of this manager (they draw their own children).
    virtual bool mirrorsChildren() const { return true; }

    // The layer every top-level node hangs under; set when the wrapper adopts its root layer.
    void setSceneRoot(cocos2d::CCNode* sceneRoot) { m_sceneRoot = sceneRoot; }
    cocos2d::CCNode* sceneRoot() const { return m_sceneRoot; }
    Cocos2DWrapper* wrapper() const { return m_wrapper; }

    cocos2d::CCNode* nodeForItem(QObject* item) const { return m_nodes.value(item, nullptr); }

protected:
    Cocos2DWrapper* m_wrapper;
    cocos2d::CCNode* m_sceneRoot = nullptr;
    QHash<QObject*, cocos2d::CCNode*> m_nodes;
};
