#pragma once

#include "CCNodeItem.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

class FilledPolygonNode;

// A polygon given by its corner points in the item's own coordinates (x right, y down): filled in one
// colour, drawn as an outline (closed or open), or filled with a picture repeated from the item's origin
// (one picture pixel per item unit). Only the red, green and blue of `color` are used; the alpha is the
// item's opacity, and at 0.01 or less nothing is drawn. Filled and textured polygons are cut into
// triangles by ear clipping; one that cannot be cut completely (a self-crossing one) draws the
// triangles found, and fewer than three corners draw nothing; both log one line per change.
//
// The cocos renderer draws it with a FilledPolygonNode below the item's node (made at the first
// event-loop pass); the QML renderer paints the same triangles into a picture of the polygon's bounds
// at the item's resolution on screen, shown by a scene-graph image node.
class PolygonItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(QUrl texture READ texture WRITE setTexture NOTIFY textureChanged)
    Q_PROPERTY(QVariantList vertices READ vertices WRITE setVertices NOTIFY verticesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(bool close READ close WRITE setClose NOTIFY closeChanged)
public:
    explicit PolygonItem(QQuickItem* parent = nullptr);

    QUrl texture() const { return m_texture; }
    void setTexture(const QUrl& texture);
    QVariantList vertices() const;
    void setVertices(const QVariantList& vertices);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    bool close() const { return m_close; }
    void setClose(bool close);

    // The vertices as given (item coordinates).
    const QList<QPointF>& points() const { return m_points; }
    FilledPolygonNode* polygonNode() const { return m_polygonNode; }

signals:
    void textureChanged();
    void verticesChanged();
    void colorChanged();
    void fillChanged();
    void closeChanged();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void itemOpacityChanged();
    void setup();
    void updateVertices();

private:
    // QML renderer: repaint when the item's or an ancestor's scale changes.
    void watchScales();
    bool drawsArea() const { return m_fill || !m_texture.isEmpty(); }
    // Logs the shapes that cannot be drawn (fewer than three corners, an incomplete cut).
    void checkShape() const;
    void paintInto(QImage& image, const QRectF& bounds, qreal sx, qreal sy) const;

    QUrl m_texture;
    QList<QPointF> m_points;
    QColor m_color = QColor(255, 255, 255, 255);
    double m_opacity = 1;
    bool m_fill = false;
    bool m_close = true;
    FilledPolygonNode* m_polygonNode = nullptr; // child of the item's node
    QTimer m_setupTimer;
    QImage m_textureImage; // the QML renderer's copy of the texture
    QList<QMetaObject::Connection> m_scaleWatch;
};
