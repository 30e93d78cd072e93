/*
 * Shows each text item through one label, tagged 0, below the item's node. Changes of text, font,
 * colour, size or layout properties end in relayout, which builds a new QuickTextLayout from the
 * item and hands it to the label; position and opacity changes take shorter paths without a new
 * layout. The manager's code here keeps no copy of the text's state: it reads the item again each
 * time, and asks the label's content for the scale it was laid out at.
 */
#include "CCTextManager.h"

#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "QuickTextLayout.h"
#include "SourcePath.h"

#include <QFontInfo>
#include <QQuickItem>

#include <cocos2d.h>

using namespace cocos2d;

// A family ending in .ttf is taken as a font file and resolved to a path, with the weight ignored.
// Other families are passed on by name, a bold "Sans" becoming "Sans-Bold".
QString CCTextManager::kitFontName(const QObject* text, const QFont& font) {
    QString family = font.family();
    if (family.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
        return SourcePath::forObject(text, family);
    // Qt 6 weights: Normal is 400, so "bold" means above the Qt normal weight, not above 50.
    if (CCLabelTTF::isBoldWeight(font.weight()))
        family += QLatin1String("-Bold");
    return family;
}

CCLabelTTF* CCTextManager::labelOf(CCNode* node) {
    // The label is the first child the manager added; the text item's own children hang beside it.
    for (CCNode* child : node->getChildren()) {
        // The cast is unchecked and relies on tag 0 being kept for the label that createNode adds.
        if (child->getTag() == 0)
            return static_cast<CCLabelTTF*>(child);
    }
    return nullptr;
}

CCNode* CCTextManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    const QVariant fontValue = item->property("font");
    const QFont font = fontValue.canConvert<QFont>() ? fontValue.value<QFont>() : QFont();
    // pixelSize() is -1 for a font given in points; QFontInfo then supplies the size in pixels,
    // such as 16 for 12 points at 96 dots per inch.
    const float pixelSize = float(font.pixelSize() != -1 ? font.pixelSize() : QFontInfo(font).pixelSize());
    // Starts with an empty string, as relayout below sets the text together with its layout.
    CCLabelTTF* label = CCLabelTTF::labelWithString("", CCSize(float(item->width()), float(item->height())),
                                                    CCTextAlignmentLeft,
                                                    kitFontName(item, font).toUtf8().constData(), pixelSize);
    label->setAnchorPoint(ccp(0, 1));
    node->addChild(label, 0, 0);
    applyInitialGeometry(item, node);
    node->setAnchorPoint(ccp(0, 1));
    relayout(item, node);
    connectCommon(item);
    connectItem(item, SIGNAL(textChanged(QString)), SLOT(textChanged(QString)));
    connectItem(item, SIGNAL(fontChanged(QFont)), SLOT(fontChanged(QFont)));
    connectItem(item, SIGNAL(colorChanged()), SLOT(colorChanged()));
    connectProperties(item,
                      {"styleColor", "style", "linkColor", "effectiveHorizontalAlignment",
                       "verticalAlignment", "wrapMode", "elide", "maximumLineCount", "lineHeight",
                       "lineHeightMode", "textFormat", "leftPadding", "rightPadding", "topPadding",
                       "bottomPadding", "renderType"},
                      SLOT(textLayoutChanged()));
    // Qt Quick lays a text out again in its polish pass too (for fontSizeMode and its minimum sizes),
    // and when an inline image has loaded: its content size (width and height, one signal) tells.
    connectProperties(item, {"baseUrl", "contentWidth"}, SLOT(textLayoutChanged()));
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    connectSceneScaleChain(item);
    applyOpacity(item, node);
    return node;
}

// Lays the text out at its on-screen scale and shrinks the label by the same factor: at a scene
// scale of 2 the label is scaled by 0.5, which keeps the item's size with twice the detail. An
// origin of (5, 3) becomes the position (5, -3), because y points up in the node.
void CCTextManager::relayout(QQuickItem* item, CCNode* node) {
    CCLabelTTF* label = labelOf(node);
    if (!label)
        return;
    const double s = ItemGeometry::sceneScale(item);
    auto layout = std::make_shared<QuickTextLayout>(item, s);
    const QPointF origin = layout->origin();
    label->setScale(float(1 / layout->scale()));
    label->setPosition(ccp(float(origin.x()), float(-origin.y())));
    label->setString(item->property("text").toString().toUtf8().constData());
    // Hands the layout over, leaving the local pointer empty, so its scale and origin have to be
    // read before this.
    label->setContent(std::move(layout));
}

void CCTextManager::applyOpacity(QQuickItem* item, CCNode* node) {
    if (CCLabelTTF* label = labelOf(node))
        applyOpacityRule(item, node, [label](GLubyte opacity) { label->setOpacity(opacity); });
}

void CCTextManager::itemPositionChanged() {
    QQuickItem* item = senderItem();
    // The label's position is relative to the node, so moving the node takes the text along
    // without a new layout.
    if (CCNode* node = nodeForItem(item))
        node->setPosition(ItemGeometry::nodePosition(item));
    updateClipRegion(item);
}

void CCTextManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    // Wrapping, eliding and alignment depend on the item's size, so the text is laid out again
    // rather than stretched.
    relayout(item, node);
    AbstractCCNodeManager::itemSizeChanged();
}

void CCTextManager::textChanged(const QString&) {
    // The new text is not taken from the argument; relayout reads it from the item.
    textLayoutChanged();
}

void CCTextManager::fontChanged(const QFont& font) {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    if (!node)
        return;
    // relayout does not touch the label's font name, so it is renewed here first.
    if (CCLabelTTF* label = labelOf(node))
        label->setFontName(kitFontName(item, font).toUtf8().constData());
    relayout(item, node);
}

void CCTextManager::colorChanged(const QColor&) {
    textLayoutChanged();
}

// Also called directly by textChanged and colorChanged; senderItem() then still refers to the
// signal that started the outer slot.
void CCTextManager::textLayoutChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        relayout(item, node);
}

void CCTextManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        applyOpacity(item, node);
}

void CCTextManager::itemSceneScaleChanged() {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCLabelTTF* label = node ? labelOf(node) : nullptr;
    // Null when the label is missing or its content is of another kind, and then nothing is done.
    auto* layout = label ? dynamic_cast<const QuickTextLayout*>(label->getContent()) : nullptr;
    // Laying out text is costly, so it is repeated only when the scale really differs: going from
    // 1 to 2 does it, a signal that leaves the scale at 2 does not.
    if (layout && layout->scale() != ItemGeometry::sceneScale(item))
        relayout(item, node);
}
