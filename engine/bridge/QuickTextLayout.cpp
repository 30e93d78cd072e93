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

// Underline, strike-out and overline of a line, below the baseline (negative: above), and the bars'
// thickness, for glyphs of the given font metrics.
struct Decorations {
    double underline, strikeOut, overline, thickness;
};

Decorations decorationsOf(double ascent, double underlinePosition, double lineThickness) {
    return {underlinePosition, -ascent / 3, -ascent, std::max(1.0, std::ceil(lineThickness))};
}

QColor colorOf(const QTextCharFormat& format, const QColor& linkColor) {
    if (format.isAnchor())
        return linkColor;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return format.foreground().color();
    return QColor();
}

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

void QuickTextLayout::addBar(double left, double right, double y, double thickness, const QColor& color) {
    if (right > left)
        m_bars.push_back({QRectF(left, std::round(y), right - left, thickness), color});
}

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
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            QColor color;
            for (const QTextLayout::FormatRange& range : formats) {
                if (range.start <= cuts[c] && cuts[c] < range.start + range.length) {
                    const QColor own = colorOf(range.format, m_linkColor);
                    if (own.isValid())
                        color = own;
                }
            }
            Span span{line.glyphRuns(cuts[c], cuts[c + 1] - cuts[c]), color};
            // Decorations are whole-pixel bars below, through and over the line, as Qt Quick draws
            // them, not the glyph runs' own.
            const double left = at.x() + line.cursorToX(cuts[c]);
            const double barRight = at.x() + std::min(line.cursorToX(cuts[c + 1]), right);
            for (QGlyphRun& run : span.glyphs) {
                const QRawFont font = run.rawFont();
                const Decorations bars =
                    decorationsOf(font.ascent(), font.underlinePosition(), font.lineThickness());
                const double baseline = at.y() + line.y() + line.ascent();
                if (run.underline())
                    addBar(left, barRight, baseline + bars.underline, bars.thickness, color);
                if (run.strikeOut())
                    addBar(left, barRight, baseline + bars.strikeOut, bars.thickness, color);
                if (run.overline())
                    addBar(left, barRight, baseline + bars.overline, bars.thickness, color);
                run.setUnderline(false);
                run.setStrikeOut(false);
                run.setOverline(false);
            }
            m_spans.push_back(std::move(span));
        }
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
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Images come from the item's document, which resolves them against the item's baseUrl.
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                m_document->addResource(QTextDocument::ImageResource, name,
                                        document.resource(QTextDocument::ImageResource, name));
            }
            const bool under = format.fontUnderline(), strike = format.fontStrikeOut(),
                       over = format.fontOverline();
            if (!under && !strike && !over)
                continue;
            const QFontMetricsF metrics(format.font());
            const Decorations bars =
                decorationsOf(metrics.ascent(), metrics.underlinePos(), metrics.lineWidth());
            const QColor color =
                format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
            const int from = fragment.position() - block.position(), to = from + fragment.length();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int start = std::max(from, line.textStart());
                const int end = std::min(to, line.textStart() + line.textLength());
                if (start >= end)
                    continue;
                const double left = blockAt.x() + line.cursorToX(start);
                const double right =
                    blockAt.x() + std::min(line.cursorToX(end), line.naturalTextRect().right());
                const double baseline = blockAt.y() + line.y() + line.ascent();
                if (under)
                    addBar(left, right, baseline + bars.underline, bars.thickness, color);
                if (strike)
                    addBar(left, right, baseline + bars.strikeOut, bars.thickness, color);
                if (over)
                    addBar(left, right, baseline + bars.overline, bars.thickness, color);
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
}

cocos2d::CCSize QuickTextLayout::pixelSize() const {
    return cocos2d::CCSize(float(std::ceil(m_bounds.width() * m_scale - 1e-6)),
                           float(std::ceil(m_bounds.height() * m_scale - 1e-6)));
}

// One pass over everything drawn: in `only` (a style pass) or in each part's own colour.
void QuickTextLayout::paintPass(QPainter& painter, const QColor* only) const {
    auto colorFor = [&](const QColor& own) { return only ? *only : own.isValid() ? own : m_color; };
    for (const Span& span : m_spans) {
        painter.setPen(colorFor(span.color));
        for (const QGlyphRun& run : span.glyphs)
            painter.drawGlyphRun(m_linesAt, run);
    }
    if (m_document) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, only ? *only : m_color);
        context.palette.setColor(QPalette::Link, m_linkColor);
        painter.save();
        painter.translate(m_documentAt);
        m_document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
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
    for (const QPointF& offset : styleOffsets(m_style)) {
        painter.translate(offset);
        paintPass(painter, &m_styleColor);
        painter.translate(-offset);
    }
    for (int i = 0; i < ownPasses(m_style); ++i)
        paintPass(painter, nullptr);
    for (const auto& [rect, image] : m_images)
        painter.drawImage(rect, image);
}
