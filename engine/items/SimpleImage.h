#pragma once

#include <QQuickItem>
#include <QSize>
#include <QUrl>

// The image item of the cocos renderer, registered in place of QtQuick's Image when the QML renderer
// is off. It holds the properties of the QML Image but never decodes or paints pixels: the sprite
// node manager loads the picture, makes the sprite and reports the picture's size back through
// setTextureSize(), which makes the item Ready and sizes it like an Image (painted geometry by fill
// mode, implicit size, sourceSize). Sizes are pixels (points).
class SimpleImage : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(qreal paintedWidth READ paintedWidth NOTIFY paintedGeometryChanged)
    Q_PROPERTY(qreal paintedHeight READ paintedHeight NOTIFY paintedGeometryChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)
    Q_PROPERTY(bool cache READ cache WRITE setCache NOTIFY cacheChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
public:
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop, Tile, TileVertically, TileHorizontally };
    Q_ENUM(FillMode)
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit SimpleImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    qreal paintedWidth() const { return m_paintedSize.width(); }
    qreal paintedHeight() const { return m_paintedSize.height(); }
    Status status() const { return m_status; }
    qreal progress() const { return 0; }
    bool asynchronous() const { return m_asynchronous; }
    void setAsynchronous(bool asynchronous);
    bool cache() const { return m_cache; }
    void setCache(bool cache);
    QSize sourceSize() const { return m_sourceSize; }
    void setSourceSize(const QSize& size);
    bool mirror() const { return m_mirror; }
    void setMirror(bool mirror);

    // The loaded picture's size in pixels, reported by the sprite node manager.
    void setTextureSize(const QSize& size);
    QSize textureSize() const { return m_textureSize; }

    QRectF boundingRect() const override;

signals:
    void sourceChanged(const QUrl& source);
    void fillModeChanged();
    void paintedGeometryChanged();
    void statusChanged(SimpleImage::Status status);
    void progressChanged(qreal progress);
    void asynchronousChanged();
    void cacheChanged();
    void sourceSizeChanged();
    void mirrorChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updatePaintedGeometry();

    QUrl m_source;
    FillMode m_fillMode = Stretch;
    QSizeF m_paintedSize;
    Status m_status = Null;
    bool m_asynchronous = false;
    bool m_cache = true;
    QSize m_sourceSize = QSize(-1, -1);
    bool m_mirror = false;
    QSize m_textureSize = QSize(-1, -1);
    bool m_updating = false;
};
