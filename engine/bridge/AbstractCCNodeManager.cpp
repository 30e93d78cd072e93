#include "AbstractCCNodeManager.h"

#include "Cocos2DWrapper.h"

#include <cocos2d.h>

AbstractCCNodeManager::AbstractCCNodeManager(Cocos2DWrapper* wrapper)
    : QObject(wrapper), m_wrapper(wrapper) {}

AbstractCCNodeManager::~AbstractCCNodeManager() {
    // Release the references this manager still holds; the nodes' parents keep their own.
    for (cocos2d::CCNode* node : std::as_const(m_nodes))
        node->release();
    m_nodes.clear();
}
