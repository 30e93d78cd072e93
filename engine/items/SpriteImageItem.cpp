/*
 * Serves sprite sheet data to QML and gives the sequence item a short path for resizing. Sheet
 * queries go through one cache shared by all instances, keyed by the JSON URL. The resize path
 * depends on a flag read at completion; without it, geometry changes take the base class's route.
 */
#include "SpriteImageItem.h"

#include "Cocos2DWrapper.h"
#include "SourcePath.h"
#include "SpriteItem.h"
#include "SpriteSheet.h"

#include <QHash>

#include <cocos2d.h>

bool SpriteImageItem::isObjectASprite(QObject* object) const {
    return qobject_cast<SpriteItem*>(object) != nullptr;
}

namespace {

// Failed sheets are cached too, so a bad file is neither read nor logged again. The reference
// points into the hash and a later insert may move the entries, so use it before asking for
// another sheet.
const SpriteSheet& cachedSheet(const QUrl& jsonUrl) {
    static QHash<QString, SpriteSheet> sheets;
    const QString key = jsonUrl.toString();
    auto it = sheets.find(key);
    if (it == sheets.end())
        it = sheets.insert(key, SpriteSheet::load(SourcePath::fromUrl(jsonUrl)));
    return *it;
}

} // namespace

QUrl SpriteImageItem::sheetImage(const QUrl& jsonUrl) const {
    if (jsonUrl.isEmpty())
        return QUrl();
    const SpriteSheet& sheet = cachedSheet(jsonUrl);
    return sheet.isValid() ? sheet.imageUrl(jsonUrl) : QUrl();
}

QVariantList SpriteImageItem::sheetFrames(const QUrl& jsonUrl, const QStringList& names) const {
    QVariantList frames;
    if (jsonUrl.isEmpty())
        return frames;
    const SpriteSheet& sheet = cachedSheet(jsonUrl);
    if (!sheet.isValid())
        return frames;
    const QString image = sheet.imageUrl(jsonUrl).toString();
    // One map is added per name, absent ones included, so the result keeps the order and indexes
    // of names.
    for (const QString& name : names) {
        const SpriteSheetFrame f = sheet.lookup(name, image);
        frames.append(QVariantMap{{"x", f.rect.x()},
                                  {"y", f.rect.y()},
                                  {"w", f.rect.width()},
                                  {"h", f.rect.height()},
                                  {"rotated", f.rotated},
                                  {"ox", f.offset.x()},
                                  {"oy", f.offset.y()},
                                  {"sw", f.sourceSize.width()},
                                  {"sh", f.sourceSize.height()}});
    }
    return frames;
}

void SpriteImageItem::componentComplete() {
    VisualItemPropertyObserver::componentComplete();
    // Read once here; later changes of the property have no effect. A missing property gives
    // false.
    m_fastResizing = property("ignoreWidthAndHeightChangedSignals").toBool();
}

void SpriteImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    if (m_fastResizing && m_wrapper && newGeometry.size() != oldGeometry.size()) {
        // Calls QQuickItem directly to bypass the observer's own size handling, which would
        // otherwise act on the node as well.
        QQuickItem::geometryChange(newGeometry, oldGeometry);
        if (cocos2d::CCNode* node = m_wrapper->getNodeFromObject(this)) {
            // The size itself is the scale: an item resized to 64x48 gets scaleX 64 and scaleY 48.
            node->setScaleX(float(newGeometry.width()));
            node->setScaleY(float(newGeometry.height()));
        }
        // The bypassed base call would have handled a move made together with the resize, so the
        // position is passed on here. A pure move never enters this branch.
        if (newGeometry.topLeft() != oldGeometry.topLeft())
            m_wrapper->updateItemPosition(this);
        return;
    }
    VisualItemPropertyObserver::geometryChange(newGeometry, oldGeometry);
}
