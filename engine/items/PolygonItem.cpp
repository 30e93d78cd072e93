/*
 * Turns a list of corner points into a drawn polygon for two renderers, chosen by whether
 * m_wrapper is set. The setters store a value and go through updateVertices, which either updates
 * the cocos node or requests a repaint. On the cocos side nothing is built until the setup timer
 * has fired and the base node has a parent. On the QML side updatePaintNode sizes a picture from
 * the bounds and the on-screen scale, and paintInto fills it. Both sides take their triangles from
 * FilledPolygonNode::triangulate.
 */
#include "PolygonItem.h"

#include "Cocos2DWrapper.h"
#include "FilledPolygonNode.h"
#include "ScenePositionObserver.h"
#include "SourcePath.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtDebug>

#include <cmath>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

// Renderer points: y grows upwards.
std::vector<CCPoint> rendererPoints(const QList<QPointF>& points) {
    // Only y changes sign and the order is kept: item point (10, 20) becomes (10, -20).
    std::vector<CCPoint> result;
    result.reserve(size_t(points.size()));
    for (const QPointF& p : points)
        result.push_back(ccp(float(p.x()), float(-p.y())));
    return result;
}

// Accepts a point value or a map with x and y, such as a JavaScript object. A missing or
// non-numeric coordinate becomes 0.
QPointF pointOf(const QVariant& value) {
    if (value.canConvert<QPointF>() && value.metaType().id() != QMetaType::QVariantMap)
        return value.toPointF();
    const QVariantMap map = value.toMap();
    return QPointF(map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble());
}

} // namespace

PolygonItem::PolygonItem(QQuickItem* parent) : CCNodeItem(parent) {
    // A zero interval delays setup until control returns to the event loop, after the constructor
    // has finished.
    m_setupTimer.setSingleShot(true);
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &PolygonItem::setup);
    m_setupTimer.start();
}

void PolygonItem::componentComplete() {
    CCNodeItem::componentComplete();
    if (!m_wrapper) {
        // The QML renderer paints the polygon itself.
        setFlag(ItemHasContents, true);
        connect(this, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            // The window is null when the item leaves its scene. The unique connection keeps a
            // return to the same window from adding a second repaint per resize.
            if (window)
                connect(window, &QQuickWindow::widthChanged, this, &QQuickItem::update, Qt::UniqueConnection);
        });
        watchScales();
        checkShape();
    }
}

void PolygonItem::watchScales() {
    // The picture is painted at the polygon's size on screen: a new scale of it or of an ancestor
    // paints it again.
    for (const QMetaObject::Connection& connection : std::as_const(m_scaleWatch))
        disconnect(connection);
    m_scaleWatch =
        ScenePositionObserver::watchAncestors(this, this, {&QQuickItem::scaleChanged}, [this] { update(); });
}

void PolygonItem::itemChange(ItemChange change, const ItemChangeData& value) {
    CCNodeItem::itemChange(change, value);
    // Before completion there is nothing to renew, because componentComplete sets up the first
    // watch itself.
    if (change == ItemParentHasChanged && !m_wrapper && isComponentComplete()) {
        watchScales();
        update();
    }
}

void PolygonItem::setTexture(const QUrl& texture) {
    if (texture == m_texture)
        return;
    m_texture = texture;
    // A null image makes the next updatePaintNode load the new picture; otherwise the old one
    // would stay in use.
    m_textureImage = QImage();
    updateVertices();
    emit textureChanged();
}

QVariantList PolygonItem::vertices() const {
    QVariantList list;
    for (const QPointF& p : m_points)
        list.append(p);
    return list;
}

void PolygonItem::setVertices(const QVariantList& vertices) {
    QList<QPointF> points;
    points.reserve(vertices.size());
    for (const QVariant& v : vertices)
        points.append(pointOf(v));
    // The comparison uses converted points, so an equal list written in another form causes
    // neither a redraw nor a signal.
    if (points == m_points)
        return;
    m_points = points;
    // Until completion, fill and texture may not have their values yet, and the check depends on
    // both.
    if (isComponentComplete())
        checkShape();
    updateVertices();
    emit verticesChanged();
}

void PolygonItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    updateVertices();
    emit colorChanged();
}

void PolygonItem::setFill(bool fill) {
    if (fill == m_fill)
        return;
    m_fill = fill;
    updateVertices();
    emit fillChanged();
}

void PolygonItem::setClose(bool close) {
    if (close == m_close)
        return;
    m_close = close;
    updateVertices();
    emit closeChanged();
}

void PolygonItem::checkShape() const {
    if (!drawsArea() || m_points.isEmpty())
        return;
    if (m_points.size() < 3) {
        qWarning()
            << "PolygonItem: WARNING: a filled or textured polygon needs at least 3 vertices, this one has"
            << m_points.size() << "- nothing is drawn:" << this;
        return;
    }
    const size_t triangles = FilledPolygonNode::triangulate(rendererPoints(m_points)).size() / 3;
    // A simple polygon with n corners cuts into n - 2 triangles. Five corners need 3; if only 2
    // are found, 2 + 2 < 5 and the warning appears.
    if (triangles + 2 < size_t(m_points.size()))
        qWarning()
            << "PolygonItem: WARNING: the polygon cannot be cut into triangles completely (do its edges "
               "cross?), only"
            << triangles << "of" << m_points.size() - 2 << "triangles are drawn:" << this;
}

void PolygonItem::setup() {
    m_setupTimer.stop();
    if (!m_wrapper)
        return; // the QML renderer
    createBaseNodeAndAddToParent();
    if (!m_node || !m_node->getParent()) {
        qWarning("PolygonItem: The node of this item was not available. The function "
                 "createBaseNodeAndAddToParent() may not be called before.");
        return;
    }
    connect(this, &QQuickItem::opacityChanged, this, &PolygonItem::itemOpacityChanged);
    checkShape();
    // Besides reading the opacity, this makes the first updateVertices call that finds a node with
    // a parent, so it creates the polygon node from the current property values.
    itemOpacityChanged();
}

void PolygonItem::itemOpacityChanged() {
    m_opacity = opacity();
    updateVertices();
}

// Calls that come before setup return early without losing anything, since the values stay in the
// members and setup ends by calling this again.
void PolygonItem::updateVertices() {
    if (!m_wrapper) {
        update();
        return;
    }
    if (!m_node || !m_node->getParent())
        return;
    const std::vector<CCPoint> points = rendererPoints(m_points);
    CCTexture2D* texture = nullptr;
    if (!m_texture.isEmpty()) {
        // The named byte array keeps the path's characters alive while addImage reads them.
        const QByteArray path = SourcePath::forObject(this, m_texture).toUtf8();
        texture = CCTextureCache::sharedTextureCache()->addImage(path.constData());
    }
    const ccColor4F colour = {float(m_color.redF()), float(m_color.greenF()), float(m_color.blueF()),
                              float(m_opacity)};
    if (m_polygonNode) {
        m_polygonNode->setColor(colour);
        m_polygonNode->setFill(m_fill);
        m_polygonNode->setClose(m_close);
        m_polygonNode->setTexture(texture);
        m_polygonNode->setPoints(points);
    } else {
        m_polygonNode = FilledPolygonNode::create(points, texture, colour, m_fill, m_close);
        m_node->addChild(m_polygonNode);
    }
    // Visibility follows opacity here: 0.01 hides the node and 0.02 shows it again, but only if
    // the item itself is visible.
    if (m_opacity <= 0.01) {
        if (m_node->getIsVisible())
            m_node->setIsVisible(false);
    } else if (isVisible() && !m_node->getIsVisible()) {
        m_node->setIsVisible(true);
    }
}

void PolygonItem::paintInto(QImage& image, const QRectF& bounds, qreal sx, qreal sy) const {
    QPainter painter(&image);
    painter.scale(sx, sy);
    // Points are translated first and scaled second. With bounds starting at (10, 10) and both
    // scales 2, item point (15, 10) lands on pixel (10, 0).
    painter.translate(-bounds.topLeft());
    // The picture is painted without opacity because the scene graph applies the item's opacity to
    // the node.
    const QColor opaque(m_color.red(), m_color.green(), m_color.blue());
    if (!drawsArea()) {
        QPen pen(opaque, 0); // one pixel on screen, as the renderer's lines
        painter.setPen(pen);
        if (m_close)
            painter.drawPolygon(m_points.constData(), int(m_points.size()));
        else
            painter.drawPolyline(m_points.constData(), int(m_points.size()));
        return;
    }
    // The triangles the cocos renderer draws, so that both show the same shape.
    const std::vector<CCPoint> triangles = FilledPolygonNode::triangulate(rendererPoints(m_points));
    QBrush brush(opaque);
    // A texture that could not be loaded leaves the plain colour brush in place.
    if (!m_texture.isEmpty() && !m_textureImage.isNull())
        brush = QBrush(m_textureImage);
    painter.setPen(Qt::NoPen);
    QPainterPath path;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const QPointF corners[] = {QPointF(triangles[i].x, -triangles[i].y),
                                   QPointF(triangles[i + 1].x, -triangles[i + 1].y),
                                   QPointF(triangles[i + 2].x, -triangles[i + 2].y)};
        // The first corner is repeated because addPolygon does not close the outline.
        path.addPolygon(QPolygonF({corners[0], corners[1], corners[2], corners[0]}));
    }
    // Under the default odd-even rule, an area covered by two triangles would stay empty.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, brush);
    if (brush.style() == Qt::TexturePattern && opaque != Qt::white) {
        // Tints the texture: where it is opaque, a red of 200 under a colour red of 128 becomes
        // about 100.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillPath(path, opaque);
    }
}

QSGNode* PolygonItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    QRectF bounds;
    const bool area = drawsArea();
    if (m_points.size() >= (area ? 3 : 2)) {
        QPolygonF polygon(m_points);
        bounds = polygon.boundingRect();
        // A level line from (0, 5) to (10, 5) has bounds of zero height, which count as empty. The
        // margin makes them 12 by 2, with room for the pen at the edges.
        if (!area)
            bounds.adjust(-1, -1, 1, 1);
    }
    if (m_wrapper || bounds.isEmpty() || !window()) {
        // Returning null hands no node back to the scene graph, so the old one must be deleted
        // here.
        delete oldNode;
        return nullptr;
    }
    if (!m_texture.isEmpty() && m_textureImage.isNull()) {
        m_textureImage.load(SourcePath::forObject(this, m_texture));
        if (m_textureImage.isNull())
            qWarning() << "PolygonItem: WARNING: the texture" << m_texture << "cannot be loaded";
    }
    // Paint at the polygon's size on screen, so that edges are as sharp as the renderer's.
    const QPointF origin = mapToScene(QPointF(0, 0));
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // Measuring a mapped unit vector includes all ancestor scales and is unaffected by rotation.
    // Scale 1.5 at pixel ratio 2 gives 3, so bounds 10.5 wide need ceil(31.5) = 32 pixels.
    const qreal sx = QLineF(origin, mapToScene(QPointF(1, 0))).length() * dpr;
    const qreal sy = QLineF(origin, mapToScene(QPointF(0, 1))).length() * dpr;
    const QSize size(std::max(1, int(std::ceil(bounds.width() * sx))),
                     std::max(1, int(std::ceil(bounds.height() * sy))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    paintInto(image, bounds, sx, sy);
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node)
        node = window()->createImageNode();
    node->setTexture(window()->createTextureFromImage(image));
    // Each repaint creates a new texture; ownership lets the node free the one it replaces.
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Nearest);
    // The size comes from the rounded-up pixels, not the bounds: 32 / 3 is about 10.67 units,
    // which keeps one picture pixel on one screen pixel.
    node->setRect(QRectF(bounds.topLeft(), QSizeF(size.width() / sx, size.height() / sy)));
    return node;
}
