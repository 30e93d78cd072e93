#include "QuickTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <private/qquickpixmapcache_p.h>
#include <private/qquicktext_p_p.h>
#include <private/qquicktextdocument_p.h>

#include <algorithm>
#include <cmath>

namespace {

enum TextStyle { Normal = 0, Outline = 1, Raised = 2, Sunken = 3 };

// Where a text is drawn in the given style, before it is drawn in its own colour on top.
std::vector<QPointF> styleOffsets(int style) {
    switch (style) {
    case Outline:
        return {QPointF(0, 1), QPointF(0, -1), QPointF(1, 0), QPointF(-1, 0)};
    case Raised:
        return {QPointF(0, 1)};
    case Sunken:
        return {QPointF(0, -1)};
    default:
        return {};
    }
}

// Qt Quick paints an outlined text's own glyphs twice over the outline, so that their edges cover
// the outline more densely than one pass would.
int ownPasses(int style) {
    return style == Outline ? 2 : 1;
}

// Offset of a text block of the given extent in the space the item leaves for it, as Qt Quick places
// its text: at the start, the end or the middle; text larger than its space overflows at both sides
// when centred and at the start when aligned to the end.
double aligned(double extent, double space, int alignment, int end, int middle) {
    if (alignment & end)
        return space - extent;
    if (alignment & middle)
        return (space - extent) / 2;
    return 0;
}

// The underlines, strike-outs and overlines of one line, drawn as Qt Quick draws them: whole-pixel bars.
// The underlines lie at one height along the whole line, that of the first underlined glyphs, and are
// as thick as their line; a strike-out or an overline goes through or over its own glyphs.
class LineDecorations {
public:
    enum Kind { Underline, StrikeOut, Overline };

    // A stretch [left, right) of the line (item coordinates) in glyphs of the given font metrics.
    void add(Kind kind, double left, double right, const QColor& color, double ascent,
             double underlinePosition, double lineThickness) {
        const double offsets[] = {underlinePosition, -ascent / 3, -ascent};
        const double thickness = std::max(1.0, std::ceil(lineThickness));
        if (kind == Underline && !m_underlined) {
            m_underline = offsets[Underline];
            m_underlineThickness = thickness;
            m_underlined = true;
        }
        if (right > left)
            m_pieces.push_back({kind, left, right, color, offsets[kind], thickness});
    }

    // The bars of the line whose baseline lies at `baseline`.
    template <typename Bar> void finish(double baseline, std::vector<Bar>* bars) const {
        for (const Piece& piece : m_pieces) {
            const bool own = piece.kind != Underline;
            const double y = std::round(baseline + (own ? piece.offset : m_underline));
            const double thickness = own ? piece.thickness : m_underlineThickness;
            bars->push_back({QRectF(piece.left, y, piece.right - piece.left, thickness), piece.color});
        }
    }

private:
    struct Piece {
        Kind kind;
        double left, right;
        QColor color;
        double offset, thickness; // the piece's own
    };
    std::vector<Piece> m_pieces;
    double m_underline = 0, m_underlineThickness = 1;
    bool m_underlined = false;
};

QColor formatColor(const QTextCharFormat& format, const QColor& linkColor) {
    if (format.isAnchor())
        return linkColor;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return format.foreground().color();
    return QColor();
}

// The box of a run's glyphs, from each glyph's own box in its font (the run's coordinates); glyphs
// without ink (spaces) add nothing.
QRectF glyphBox(const QGlyphRun& run) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QRectF box;
    for (qsizetype i = 0, n = std::min(indexes.size(), positions.size()); i < n; ++i) {
        const QRectF glyph = font.boundingRect(indexes[i]).translated(positions[i]);
        box = box.isNull() ? glyph : box.united(glyph);
    }
    return box;
}

// The runs of one line in order, each with its colour, in boxes of the glyphs of one font and colour
// next to each other: Qt Quick draws each such group as one node, its style's copies cut to the box.
class LineBoxes {
public:
    void add(const QGlyphRun& run, const QColor& color, const QPointF& at) {
        const QRectF box = glyphBox(run).translated(at);
        if (!m_groups.empty() && m_groups.back().font == run.rawFont() && m_groups.back().color == color) {
            Group& group = m_groups.back();
            group.box = group.box.isNull() ? box : box.isNull() ? group.box : group.box.united(box);
            ++group.runs;
        } else {
            m_groups.push_back({run.rawFont(), color, box, 1});
        }
    }
    // Each run's box, in the order the runs were added.
    QList<QRectF> boxes() const {
        QList<QRectF> result;
        for (const Group& group : m_groups)
            result.insert(result.size(), group.runs, group.box);
        return result;
    }

private:
    struct Group {
        QRawFont font;
        QColor color;
        QRectF box;
        int runs;
    };
    std::vector<Group> m_groups;
};

} // namespace

QuickTextLayout::QuickTextLayout(QQuickItem* item, double scale) : m_scale(scale > 0 ? scale : 1) {
    auto* text = qobject_cast<QQuickText*>(item);
    if (!text)
        return;
    QQuickTextPrivate* d = QQuickTextPrivate::get(text);
    m_color = QColor::fromRgba(d->color);
    m_styleColor = QColor::fromRgba(d->styleColor);
    m_linkColor = QColor::fromRgba(d->linkColor);
    m_style = d->style;

    // Qt Quick's own placement of its laid-out text in the item.
    const double dy = aligned(d->layedOutTextRect.height() + d->lineHeightOffset(), d->availableHeight(),
                              d->vAlign, Qt::AlignBottom, Qt::AlignVCenter) +
                      text->topPadding();
    if (d->richText) {
        d->ensureDoc();
        const double dx = aligned(d->layedOutTextRect.width(), d->availableWidth(), text->effectiveHAlign(),
                                  Qt::AlignRight, Qt::AlignHCenter) +
                          text->leftPadding();
        if (d->extra.isAllocated() && d->extra->doc)
            takeDocument(*d->extra->doc, QPointF(dx, dy));
    } else if (d->layedOutTextRect.width() > 0) {
        const double dx = aligned(d->lineWidth, d->availableWidth(), text->effectiveHAlign(), Qt::AlignRight,
                                  Qt::AlignHCenter) +
                          text->leftPadding();
        const QPointF at(dx, dy);
        m_linesAt = at;
        takeLines(d->layout, d->lineCount - (d->elideLayout ? 1 : 0), at);
        if (d->elideLayout)
            takeLines(*d->elideLayout, d->elideLayout->lineCount(), at);
        if (d->extra.isAllocated()) {
            for (const QQuickStyledTextImgTag* image : std::as_const(d->extra->visibleImgTags)) {
                if (image->pix && image->pix->isReady())
                    m_images.emplace_back(
                        QRectF(image->pos + at, QSizeF(image->pix->width(), image->pix->height())),
                        image->pix->image());
            }
        }
    }

    // The painted area: the item's box and the drawn text, with room for glyphs reaching beyond
    // their advance (italics, outlines), on whole pixels of the final scale.
    const double margin = 2 + QFontMetricsF(d->font).height() / 4;
    QRectF area(0, 0, item->width(), item->height());
    if (!m_inked.isNull())
        area |= m_inked.adjusted(-margin, -margin, margin, margin);
    for (const auto& image : m_images)
        area |= image.first;
    const double left = std::floor(area.left() * m_scale) / m_scale;
    const double top = std::floor(area.top() * m_scale) / m_scale;
    m_bounds = QRectF(left, top, std::ceil((area.right() - left) * m_scale) / m_scale,
                      std::ceil((area.bottom() - top) * m_scale) / m_scale);
}

QuickTextLayout::~QuickTextLayout() = default;

void QuickTextLayout::takeLines(const QTextLayout& layout, int lines, const QPointF& at) {
    const QList<QTextLayout::FormatRange> formats = layout.formats();
    lines = std::min(lines, layout.lineCount());
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const int start = line.textStart(), end = start + line.textLength();
        m_inked |= line.naturalTextRect().translated(at);
        // The line in stretches of one colour: the text's own, a styled colour or a link's.
        std::vector<int> cuts{start, end};
        for (const QTextLayout::FormatRange& range : formats) {
            for (int cut : {range.start, range.start + range.length}) {
                if (cut > start && cut < end)
                    cuts.push_back(cut);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        const double right = line.naturalTextRect().right();
        LineDecorations decorations;
        LineBoxes boxes;
        const size_t firstSpan = m_spans.size();
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            QColor color;
            for (const QTextLayout::FormatRange& range : formats) {
                if (range.start <= cuts[c] && cuts[c] < range.start + range.length) {
                    const QColor own = formatColor(range.format, m_linkColor);
                    if (own.isValid())
                        color = own;
                }
            }
            Span span{line.glyphRuns(cuts[c], cuts[c + 1] - cuts[c]), color, {}};
            // Decorations are bars, not the glyph runs' own.
            for (QGlyphRun& run : span.glyphs) {
                // A run's bounding rectangle spans its glyphs' advances.
                const double left = at.x() + run.boundingRect().left();
                const double barRight = at.x() + std::min(run.boundingRect().right(), right);
                const QRawFont font = run.rawFont();
                auto add = [&](LineDecorations::Kind kind) {
                    decorations.add(kind, left, barRight, color, font.ascent(), font.underlinePosition(),
                                    font.lineThickness());
                };
                if (run.underline())
                    add(LineDecorations::Underline);
                if (run.strikeOut())
                    add(LineDecorations::StrikeOut);
                if (run.overline())
                    add(LineDecorations::Overline);
                run.setUnderline(false);
                run.setStrikeOut(false);
                run.setOverline(false);
                boxes.add(run, color, at);
            }
            m_spans.push_back(std::move(span));
        }
        const QList<QRectF> clips = boxes.boxes();
        qsizetype next = 0;
        for (size_t i = firstSpan; i < m_spans.size(); ++i) {
            m_spans[i].clips = clips.mid(next, m_spans[i].glyphs.size());
            next += m_spans[i].glyphs.size();
        }
        decorations.finish(at.y() + line.y() + line.ascent(), &m_bars);
    }
}

void QuickTextLayout::takeDocument(const QTextDocument& document, const QPointF& at) {
    m_document.reset(document.clone());
    m_document->setTextWidth(document.textWidth());
    m_documentAt = at;
    m_inked = QRectF(at, m_document->size());
    // Decorations are drawn as bars, as for plain text; the copy draws the glyphs alone.
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF blockAt = at + layout->blockBoundingRect(block).topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Images come from the item's document, which resolves them against the item's baseUrl.
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                m_document->addResource(QTextDocument::ImageResource, name,
                                        document.resource(QTextDocument::ImageResource, name));
            }
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            LineDecorations decorations;
            LineBoxes boxes;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                const int from = fragment.position() - block.position();
                const int start = std::max(from, line.textStart());
                const int end = std::min(from + fragment.length(), line.textStart() + line.textLength());
                if (start >= end)
                    continue;
                const QColor own = formatColor(format, m_linkColor);
                for (const QGlyphRun& run : line.glyphRuns(start, end - start))
                    boxes.add(run, own, blockAt);
                const double left = blockAt.x() + line.cursorToX(start);
                const double right =
                    blockAt.x() + std::min(line.cursorToX(end), line.naturalTextRect().right());
                const QColor color =
                    format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
                const QFontMetricsF metrics(format.font());
                auto add = [&](LineDecorations::Kind kind) {
                    decorations.add(kind, left, right, color, metrics.ascent(), metrics.underlinePos(),
                                    metrics.lineWidth());
                };
                if (format.fontUnderline())
                    add(LineDecorations::Underline);
                if (format.fontStrikeOut())
                    add(LineDecorations::StrikeOut);
                if (format.fontOverline())
                    add(LineDecorations::Overline);
            }
            decorations.finish(blockAt.y() + line.y() + line.ascent(), &m_bars);
            for (const QRectF& box : boxes.boxes()) {
                if (m_documentClips.empty() || m_documentClips.back() != box)
                    m_documentClips.push_back(box);
            }
        }
    }
    QTextCursor all(m_document.get());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    plain.setFontOverline(false);
    all.mergeCharFormat(plain);
    if (m_style == Normal)
        return;
    // Qt Quick draws every glyph's copies in the style's colour, coloured words and links too.
    m_styleDocument.reset(m_document->clone());
    m_styleDocument->setTextWidth(m_document->textWidth());
    std::vector<std::pair<QTextFragment, QTextCharFormat>> coloured;
    for (QTextBlock block = m_styleDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                coloured.emplace_back(it.fragment(), it.fragment().charFormat());
        }
    }
    // Formats are changed after the walk, which they would disturb.
    for (auto& [fragment, format] : coloured) {
        format.clearForeground();
        QTextCursor cursor(m_styleDocument.get());
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

cocos2d::CCSize QuickTextLayout::pixelSize() const {
    return cocos2d::CCSize(float(std::ceil(m_bounds.width() * m_scale - 1e-6)),
                           float(std::ceil(m_bounds.height() * m_scale - 1e-6)));
}

QRect QuickTextLayout::devicePixels(const QPainter& painter, const QRectF& rect) {
    return painter.transform().mapRect(rect).toAlignedRect();
}

// One pass over everything drawn, moved by `offset`: in `only` (a style pass, each group of glyphs cut
// to its box) or in each part's own colour.
void QuickTextLayout::paintPass(QPainter& painter, const QColor* only, const QPointF& offset) const {
    auto colorFor = [&](const QColor& own) { return only ? *only : own.isValid() ? own : m_color; };
    // Clips are set in device pixels, unmoved by the offset.
    const QTransform transform = painter.transform();
    auto clipTo = [&](const QRegion& pixels) {
        painter.resetTransform();
        painter.setClipRegion(pixels);
        painter.setTransform(transform);
    };
    for (const Span& span : m_spans) {
        painter.setPen(colorFor(span.color));
        for (qsizetype i = 0; i < span.glyphs.size(); ++i) {
            if (only)
                clipTo(devicePixels(painter, span.clips.value(i)));
            painter.drawGlyphRun(m_linesAt + offset, span.glyphs[i]);
        }
    }
    if (only)
        painter.setClipping(false);
    if (m_document) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, only ? *only : m_color);
        context.palette.setColor(QPalette::Link, m_linkColor);
        painter.save();
        if (only) {
            QRegion pixels;
            for (const QRectF& box : m_documentClips)
                pixels += devicePixels(painter, box);
            clipTo(pixels);
        }
        painter.translate(m_documentAt + offset);
        // Qt Quick draws a rich text's inline images as image nodes that cover whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QTextDocument& document = only && m_styleDocument ? *m_styleDocument : *m_document;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    // Qt Quick draws no decoration in the style's colour.
    if (only)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A bar covers every pixel it touches along the line, as Qt Quick draws it.
    for (const Bar& bar : m_bars) {
        const QRectF& r = bar.rect;
        const double left = std::floor(r.left() * m_scale + 1e-6) / m_scale;
        const double right = std::ceil(r.right() * m_scale - 1e-6) / m_scale;
        painter.fillRect(QRectF(left, r.top(), right - left, r.height()), colorFor(bar.color));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void QuickTextLayout::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_bounds.topLeft());
    for (const QPointF& offset : styleOffsets(m_style))
        paintPass(painter, &m_styleColor, offset);
    for (int i = 0; i < ownPasses(m_style); ++i)
        paintPass(painter, nullptr, QPointF());
    for (const auto& [rect, image] : m_images)
        painter.drawImage(rect, image);
}
