#pragma once

#include <CCLabelTTF.h>

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QQuickItem;
class QTextDocument;

// A Qt Quick Text item laid out the way Qt Quick lays it out (QTextLayout for plain text,
// QTextDocument for styled, rich and Markdown text), so that the cocos renderer places the same glyphs
// at the same pixels as the QML renderer. Built from a snapshot of the item's properties: text, font,
// color, style and styleColor, linkColor, horizontal and vertical alignment, wrapMode, elide,
// maximumLineCount, lineHeight and its mode, textFormat, padding and renderType.
//
// Item coordinates are points with y down, relative to the item's top-left corner. The painted area
// covers the item's box and every glyph outside it (text may overflow its item); it is painted at
// `scale` pixels per point, the scale the text finally has on screen.
class QuickTextLayout : public cocos2d::CCLabelContent {
public:
    QuickTextLayout(QQuickItem* text, double scale);
    ~QuickTextLayout() override;

    // Top-left corner of the painted area in item coordinates (points); negative when text overflows
    // to the left or above the item.
    QPointF origin() const { return m_bounds.topLeft(); }
    // The painted area in item coordinates (points).
    QRectF bounds() const { return m_bounds; }
    double scale() const { return m_scale; }
    // Width and height of the laid-out text (points), as the item's contentWidth and contentHeight.
    QSizeF contentSize() const { return m_contentSize; }
    int lineCount() const { return m_lineCount; }

    cocos2d::CCSize pixelSize() const override;
    void paint(QPainter& painter) const override;

private:
    void layOutPlain(QQuickItem* item);
    void layOutDocument(QQuickItem* item, int textFormat); // styled, rich or Markdown text
    void paintStyled(QPainter& painter, const QPointF& at) const;

    double m_scale;
    QFont m_font;
    QColor m_color, m_styleColor, m_linkColor;
    int m_style = 0;  // Text.Normal, Outline, Raised, Sunken
    QPointF m_offset; // where the layout's (0, 0) lies in item coordinates
    QRectF m_bounds;
    QSizeF m_contentSize;
    int m_lineCount = 0;
    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextLayout> m_elided; // the elided last line, drawn instead of the lines it ends
    int m_shownLines = 0;                  // lines of m_layout drawn (the elided one excluded)
    std::unique_ptr<QTextDocument> m_document;
};
