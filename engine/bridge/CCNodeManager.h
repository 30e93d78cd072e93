#pragma once

#include "AbstractCCNodeManager.h"

// Takes container items: any item that is, or has below it (through its child items), something
// drawable or an engine item observer. Its node only carries the transform for the
// children's nodes (not drawable). Items without drawable content below them get no node at all.
class CCNodeManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCNodeManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // Whether object itself is of a kind some manager draws (or an observer item).
    static bool isDrawable(const QObject* object);

public slots:
    // A container that becomes visible may have moved while hidden: its place is applied at once.
    void itemVisibleChanged() override;
};
