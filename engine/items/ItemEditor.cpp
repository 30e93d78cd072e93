/*
 * Stores the panel's delegate components and attaches the item's node once the event loop runs.
 * The constructor only arms a timer, whose timeout calls setup().
 */
#include "ItemEditor.h"

#include <QtDebug>

#include <cocos2d.h>

ItemEditor::ItemEditor(QQuickItem* parent) : CCNodeItem(parent) {
    m_setupTimer.setSingleShot(true);
    // A zero interval still waits for the event loop, so setup() runs after the constructor and
    // the code that called it have returned.
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &ItemEditor::setup);
    m_setupTimer.start();
}

void ItemEditor::setDelegate(Delegate which, QQmlComponent* component) {
    if (m_delegates[which] == component)
        return;
    m_delegates[which] = component;
    // Indexed by Delegate, so the order must match the enum; a swapped entry would notify the
    // wrong property.
    static constexpr void (ItemEditor::*changed[DelegateCount])() = {
        &ItemEditor::contentDelegateChanged, &ItemEditor::groupDelegateChanged,
        &ItemEditor::boolDelegateChanged,    &ItemEditor::numberDelegateChanged,
        &ItemEditor::stringDelegateChanged,  &ItemEditor::pointDelegateChanged,
        &ItemEditor::colorDelegateChanged,   &ItemEditor::textureDelegateChanged,
        &ItemEditor::arrayDelegateChanged};
    emit(this->*changed[which])();
}

void ItemEditor::setup() {
    m_setupTimer.stop();
    if (!m_wrapper)
        return; // the QML renderer draws the panel itself
    createBaseNodeAndAddToParent();
    if (!m_node || !m_node->getParent())
        qWarning("ItemEditor: The node of this item was not available. The function "
                 "createBaseNodeAndAddToParent() may not be called before.");
}
