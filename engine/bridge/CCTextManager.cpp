#include "CCTextManager.h"

#include "Cocos2DWrapper.h"
#include "ItemGeometry.h"
#include "SourcePath.h"

#include <QFontInfo>
#include <QQuickItem>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

CCTextAlignment alignmentOf(QQuickItem* item) {
    switch (item->property("horizontalAlignment").toInt()) {
    case 1:
        return CCTextAlignmentLeft;
    case 2:
        return CCTextAlignmentRight;
    default:
        return CCTextAlignmentCenter;
    }
}

int pixelSizeOf(const QFont& font) {
    return font.pixelSize() != -1 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

QString CCTextManager::kitFontName(const QFont& font) {
    QString family = font.family();
    if (family.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
        return SourcePath::fromText(family);
    // Qt 6 weights: Normal is 400, so "bold" means above the Qt normal weight, not above 50.
    if (CCLabelTTF::isBoldWeight(font.weight()))
        family += QLatin1String("-Bold");
    return family;
}

CCTextManager::Layout CCTextManager::layoutFor(QQuickItem* item) {
    Layout layout;
    layout.scale = ItemGeometry::sceneScale(item);
    const QFont font = item->property("font").value<QFont>();
    layout.fontSize = float(pixelSizeOf(font) * layout.scale);
    layout.width = float(std::trunc(layout.scale * item->width()));
    layout.height = float(layout.scale * item->height());
    return layout;
}

CCLabelTTF* CCTextManager::labelOf(CCNode* node) {
    // The label is the first child the manager added; the text item's own children hang beside it.
    for (CCNode* child : node->getChildren()) {
        if (child->getTag() == 0)
            return static_cast<CCLabelTTF*>(child);
    }
    return nullptr;
}

CCNode* CCTextManager::createNode(QQuickItem* item, CCNode* parentNode) {
    CCNode* node = createBaseNode(item, parentNode);
    if (!node)
        return nullptr;
    const QString text = item->property("text").toString();
    const QVariant fontValue = item->property("font");
    const QFont font = fontValue.canConvert<QFont>() ? fontValue.value<QFont>() : QFont();
    const QColor color = item->metaObject()->indexOfProperty("color") >= 0
                             ? item->property("color").value<QColor>()
                             : QColor(Qt::black);
    const Layout layout = layoutFor(item);
    CCLabelTTF* label = CCLabelTTF::labelWithString(text.toUtf8().constData(),
                                                    CCSize(layout.width, layout.height), alignmentOf(item),
                                                    kitFontName(font).toUtf8().constData(), layout.fontSize);
    label->setColor(ccc3(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue())));
    label->setAnchorPoint(ccp(0, 1));
    label->setTag(0);
    node->addChild(label, 0, 0);
    applyInitialGeometry(item, node);
    if (layout.scale > 0) {
        node->setScaleX(float(node->getScaleX() / layout.scale));
        node->setScaleY(float(node->getScaleY() / layout.scale));
    }
    connectCommon(item);
    connectItem(item, SIGNAL(textChanged(QString)), SLOT(textChanged(QString)));
    connectItem(item, SIGNAL(fontChanged(QFont)), SLOT(fontChanged(QFont)));
    connectItem(item, SIGNAL(colorChanged()), SLOT(colorChanged()));
    record(item, node);
    connectOpacityChain(item, SLOT(itemOpacityChanged()));
    applyOpacity(item, node);
    return node;
}

void CCTextManager::applyOpacity(QQuickItem* item, CCNode* node) {
    if (CCLabelTTF* label = labelOf(node))
        applyOpacityRule(item, node, [label](GLubyte opacity) { label->setOpacity(opacity); });
}

void CCTextManager::itemPositionChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        node->setPosition(ItemGeometry::nodePosition(item));
}

void CCTextManager::relayout(QQuickItem* item, CCNode* node, bool force) {
    CCLabelTTF* label = labelOf(node);
    const Layout layout = layoutFor(item);
    if (!label || layout.scale <= 0)
        return;
    const CCSize dimensions = label->getDimensions();
    if (!force && dimensions.width == layout.width && dimensions.height == layout.height &&
        label->getFontSize() == layout.fontSize)
        return;
    label->setFontSize(layout.fontSize);
    label->setDimensions(CCSize(layout.width, layout.height));
    applyInitialGeometry(item, node);
    node->setScaleX(float(node->getScaleX() / layout.scale));
    node->setScaleY(float(node->getScaleY() / layout.scale));
    label->setString(item->property("text").toString().toUtf8().constData());
}

void CCTextManager::textChanged(const QString& text) {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCLabelTTF* label = node ? labelOf(node) : nullptr;
    if (!label)
        return;
    const Layout layout = layoutFor(item);
    if (layout.scale > 0) {
        label->setFontSize(layout.fontSize);
        const QPointF scale = ItemGeometry::scale(item);
        node->setScaleX(float(scale.x() / layout.scale));
        node->setScaleY(float(scale.y() / layout.scale));
        label->setDimensions(CCSize(layout.width, layout.height));
    }
    label->setString(text.toUtf8().constData());
}

void CCTextManager::fontChanged(const QFont&) {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        relayout(item, node, false);
}

void CCTextManager::itemSizeChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        relayout(item, node, false);
}

void CCTextManager::colorChanged(const QColor& color) {
    QQuickItem* item = senderItem();
    CCNode* node = nodeForItem(item);
    CCLabelTTF* label = node ? labelOf(node) : nullptr;
    if (!label)
        return;
    const QColor c = color.isValid() ? color : item->property("color").value<QColor>();
    label->setColor(ccc3(GLubyte(c.red()), GLubyte(c.green()), GLubyte(c.blue())));
    applyOpacity(item, node);
}

void CCTextManager::itemOpacityChanged() {
    QQuickItem* item = senderItem();
    if (CCNode* node = nodeForItem(item))
        applyOpacity(item, node);
}
