#pragma once

#include "VisualItemPropertyObserver.h"

#include <QPointer>

namespace cocos2d {
class CCNode;
}

// An item that builds and owns its kit node itself (registered as CCItem). At completion, under the
// cocos renderer, it makes a plain node and enters it in the bridge's registry; a derived item puts it
// into the tree with createBaseNodeAndAddToParent() from its own set-up. The item holds one reference
// on its node and drops it (after taking the node out of the tree) when it is destroyed.
class CCNodeItem : public VisualItemPropertyObserver {
    Q_OBJECT
public:
    explicit CCNodeItem(QQuickItem* parent = nullptr);
    ~CCNodeItem() override;

    cocos2d::CCNode* node() const { return m_node; }
    // Hangs the node below the parent item's node (or the root layer), through intermediate when one
    // is given (for example a clip node), with the item's z, vertex z, ignoreParentRotation and the
    // initial geometry.
    void createBaseNodeAndAddToParent(cocos2d::CCNode* intermediate = nullptr);

public slots:
    void itemVisibleChanged();
    void cocosWrapperDestroyed();

protected:
    void componentComplete() override;
    // "system" and "rootGameWindow" (each logged when missing), read after completion.
    void readContextProperties();

    QPointer<QObject> m_system;
    QPointer<QObject> m_rootGameWindow;
    cocos2d::CCNode* m_node = nullptr; // one reference held
};
