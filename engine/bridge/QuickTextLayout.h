#pragma once

#include <CCLabelTTF.h>

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <memory>
#include <vector>

class QQuickItem;
class QTextDocument;

// What a Qt Quick Text item shows, taken from the layout Qt Quick itself made for the item, so that the
// cocos renderer places the same glyphs at the same pixels as the QML renderer: the lines of plain and
// styled text (with the line heights, the maximum line count, the elided last line and the font size
// that fontSizeMode chose) and their inline images, or a copy of the document of rich and Markdown
// text. Nothing is laid out again here. The snapshot keeps its own copies (glyph runs, images, the
// document), so it can be painted after the item has changed or gone.
//
// Item coordinates are points with y down, relative to the item's top-left corner. The painted area
// covers the item's box and every glyph outside it (text may overflow its item); it is painted at
// `scale` pixels per point, the scale the text finally has on screen.
class QuickTextLayout : public cocos2d::CCLabelContent {
public:
    // `text` must be a Qt Quick Text item.
    QuickTextLayout(QQuickItem* text, double scale);
    ~QuickTextLayout() override;

    // Top-left corner of the painted area in item coordinates (points); negative when text overflows
    // to the left or above the item.
    QPointF origin() const { return m_bounds.topLeft(); }
    // The painted area in item coordinates (points).
    QRectF bounds() const { return m_bounds; }
    double scale() const { return m_scale; }

    cocos2d::CCSize pixelSize() const override;
    void paint(QPainter& painter) const override;

private:
    // Glyphs of one line drawn in one colour; an invalid colour is the text's own. Each run's copies
    // in the style's colour are cut to `clips` (item coordinates, one per run): the box of the glyphs
    // of one font and colour that lie next to each other on the line, as Qt Quick cuts them.
    struct Span {
        QList<QGlyphRun> glyphs;
        QColor color;
        QList<QRectF> clips;
    };
    // An underline, strike-out or overline bar (item coordinates), in its text's colour.
    struct Bar {
        QRectF rect;
        QColor color;
    };

    void takeLines(const QTextLayout& layout, int lines, const QPointF& at);
    void takeDocument(const QTextDocument& document, const QPointF& at);
    void paintPass(QPainter& painter, const QColor* only, const QPointF& offset) const;
    // The device pixels that cover `rect` (item coordinates) at the painter's current transform.
    static QRect devicePixels(const QPainter& painter, const QRectF& rect);

    double m_scale;
    QColor m_color, m_styleColor, m_linkColor;
    int m_style = 0; // Text.Normal, Outline, Raised, Sunken
    QRectF m_bounds;
    QRectF m_inked; // item coordinates of every line drawn
    std::vector<Span> m_spans;
    QPointF m_linesAt; // where the lines' layout lies in item coordinates
    std::vector<Bar> m_bars;
    std::vector<std::pair<QRectF, QImage>> m_images; // inline images of styled text
    std::unique_ptr<QTextDocument> m_document;       // rich text, its decorations drawn as bars
    QPointF m_documentAt;
    std::vector<QRectF> m_documentClips;            // the document's glyphs in boxes as `Span::clips`
    std::unique_ptr<QTextDocument> m_styleDocument; // the copy drawn in the style's colour alone
};
