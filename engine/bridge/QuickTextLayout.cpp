#include "QuickTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QQuickItem>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Values of the Text item's enumerations (they follow Qt's own where Qt has one).
enum TextFormat { PlainText = 0, RichText = 1, AutoText = 2, MarkdownText = 3, StyledText = 4 };
enum TextStyle { Normal = 0, Outline = 1, Raised = 2, Sunken = 3 };
enum LineHeightMode { ProportionalHeight = 0, FixedHeight = 1 };
const int kElideNone = 3;
const int kNativeRendering = 1;

double number(const QQuickItem* item, const char* name, double fallback = 0) {
    bool ok = false;
    const double value = item->property(name).toDouble(&ok);
    return ok ? value : fallback;
}

int integer(const QQuickItem* item, const char* name, int fallback = 0) {
    bool ok = false;
    const int value = item->property(name).toInt(&ok);
    return ok ? value : fallback;
}

// Where a glyph run is drawn in the given style, before it is drawn in its own colour on top.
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

} // namespace

QuickTextLayout::QuickTextLayout(QQuickItem* item, double scale) : m_scale(scale > 0 ? scale : 1) {
    m_font = item->property("font").value<QFont>();
    m_color = item->property("color").value<QColor>();
    m_styleColor = item->property("styleColor").value<QColor>();
    m_style = integer(item, "style", Normal);
    const QString text = item->property("text").toString();
    int format = integer(item, "textFormat", AutoText);
    if (format == AutoText)
        format = Qt::mightBeRichText(text) ? StyledText : PlainText;
    if (format == PlainText)
        layOutPlain(item);
    else
        layOutDocument(item, format);

    // The painted area: the item's box and the laid-out text, with room for glyphs reaching beyond
    // their advance (italics, outlines), on whole pixels of the final scale.
    const double margin = 2 + QFontMetricsF(m_font).height() / 4;
    QRectF area(0, 0, item->width(), item->height());
    area |= QRectF(m_offset, m_contentSize).adjusted(-margin, -margin, margin, margin);
    if (m_layout) {
        for (int i = 0; i < m_shownLines; ++i)
            area |= m_layout->lineAt(i).naturalTextRect().translated(m_offset).adjusted(-margin, -margin,
                                                                                        margin, margin);
    }
    const double left = std::floor(area.left() * m_scale) / m_scale;
    const double top = std::floor(area.top() * m_scale) / m_scale;
    m_bounds = QRectF(left, top, std::ceil((area.right() - left) * m_scale) / m_scale,
                      std::ceil((area.bottom() - top) * m_scale) / m_scale);
}

QuickTextLayout::~QuickTextLayout() = default;

void QuickTextLayout::layOutPlain(QQuickItem* item) {
    const double leftPadding = number(item, "leftPadding"), topPadding = number(item, "topPadding");
    const double availableWidth = item->width() - leftPadding - number(item, "rightPadding");
    const double availableHeight = item->height() - topPadding - number(item, "bottomPadding");
    const int wrapMode = integer(item, "wrapMode", QTextOption::NoWrap);
    const bool wraps = wrapMode != QTextOption::NoWrap;
    const int elide = integer(item, "elide", kElideNone);
    const bool elides = elide != kElideNone && availableWidth > 0;
    const int maximumLines = integer(item, "maximumLineCount", INT_MAX);
    const double lineHeight = number(item, "lineHeight", 1);
    const bool fixedHeight = integer(item, "lineHeightMode", ProportionalHeight) == FixedHeight;

    QString text = item->property("text").toString();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option;
    option.setAlignment(Qt::Alignment(integer(item, "effectiveHorizontalAlignment", Qt::AlignLeft)));
    option.setWrapMode(QTextOption::WrapMode(wrapMode));
    option.setUseDesignMetrics(integer(item, "renderType") != kNativeRendering);
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    // Without a width the lines keep their natural length.
    const double lineWidth = availableWidth > 0 ? availableWidth : double(INT_MAX / 256);
    double y = 0, lastBottom = 0;
    int truncatedAt = -1; // first character no shown line holds
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        const double height = fixedHeight ? lineHeight : line.height() * lineHeight;
        // A line beyond maximumLineCount, or, when the text elides, beyond the item's height, is not
        // shown; the last shown line then ends in the ellipsis.
        const bool overLineCount = m_shownLines >= maximumLines;
        const bool overHeight =
            elides && wraps && availableHeight > 0 && m_shownLines > 0 && y + height > availableHeight;
        if (overLineCount || overHeight) {
            truncatedAt = line.textStart();
            break;
        }
        line.setPosition(QPointF(0, y));
        ++m_shownLines;
        y += height;
        lastBottom = y;
    }
    m_layout->endLayout();
    m_lineCount = m_shownLines;

    // Elision: the last shown line when text was cut off, or a single unwrapped line too long.
    if (elides && m_shownLines > 0) {
        const QTextLine last = m_layout->lineAt(m_shownLines - 1);
        const bool cut = truncatedAt >= 0;
        const bool tooLong = !wraps && last.naturalTextWidth() > availableWidth;
        if (cut || tooLong) {
            QString rest = text.mid(last.textStart(), cut ? -1 : last.textLength());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            // Text cut by lines always ends in the ellipsis.
            const Qt::TextElideMode mode = cut ? Qt::ElideRight : Qt::TextElideMode(elide);
            QString elided = QFontMetricsF(m_font).elidedText(rest, mode, availableWidth);
            if (cut && !elided.endsWith(QChar(0x2026)))
                elided = QFontMetricsF(m_font).elidedText(rest + QChar(0x2026), mode, availableWidth);
            m_elided = std::make_unique<QTextLayout>(elided, m_font);
            QTextOption single = option;
            single.setWrapMode(QTextOption::NoWrap);
            m_elided->setTextOption(single);
            m_elided->beginLayout();
            QTextLine line = m_elided->createLine();
            line.setLineWidth(lineWidth);
            line.setPosition(last.position());
            m_elided->endLayout();
            --m_shownLines;
        }
    }

    double width = 0;
    for (int i = 0; i < m_shownLines; ++i)
        width = std::max(width, m_layout->lineAt(i).naturalTextWidth());
    if (m_elided)
        width = std::max(width, m_elided->lineAt(0).naturalTextWidth());
    m_contentSize = QSizeF(width, lastBottom);

    double dy = topPadding;
    const int vertical = integer(item, "verticalAlignment", Qt::AlignTop);
    if (vertical & Qt::AlignBottom)
        dy += availableHeight - lastBottom;
    else if (vertical & Qt::AlignVCenter)
        dy += (availableHeight - lastBottom) / 2;
    m_offset = QPointF(leftPadding, dy);
}

void QuickTextLayout::layOutDocument(QQuickItem* item, int format) {
    const double leftPadding = number(item, "leftPadding"), topPadding = number(item, "topPadding");
    const double availableWidth = item->width() - leftPadding - number(item, "rightPadding");
    const double availableHeight = item->height() - topPadding - number(item, "bottomPadding");
    m_document = std::make_unique<QTextDocument>();
    m_document->setDefaultFont(m_font);
    m_document->setDocumentMargin(0);
    QTextOption option;
    option.setAlignment(Qt::Alignment(integer(item, "effectiveHorizontalAlignment", Qt::AlignLeft)));
    option.setWrapMode(QTextOption::WrapMode(integer(item, "wrapMode", QTextOption::NoWrap)));
    option.setUseDesignMetrics(integer(item, "renderType") != kNativeRendering);
    m_document->setDefaultTextOption(option);
    // Styled text is the subset of rich text that the document reads alike.
    if (format == MarkdownText)
        m_document->setMarkdown(item->property("text").toString());
    else
        m_document->setHtml(item->property("text").toString());
    if (availableWidth > 0)
        m_document->setTextWidth(availableWidth);
    m_contentSize = QSizeF(m_document->idealWidth(), m_document->size().height());
    m_lineCount = m_document->lineCount();
    double dy = topPadding;
    const int vertical = integer(item, "verticalAlignment", Qt::AlignTop);
    if (vertical & Qt::AlignBottom)
        dy += availableHeight - m_contentSize.height();
    else if (vertical & Qt::AlignVCenter)
        dy += (availableHeight - m_contentSize.height()) / 2;
    m_offset = QPointF(leftPadding, dy);
    m_linkColor = item->property("linkColor").value<QColor>();
}

cocos2d::CCSize QuickTextLayout::pixelSize() const {
    return cocos2d::CCSize(float(std::ceil(m_bounds.width() * m_scale - 1e-6)),
                           float(std::ceil(m_bounds.height() * m_scale - 1e-6)));
}

void QuickTextLayout::paintStyled(QPainter& painter, const QPointF& at) const {
    // Underline and strike-out are drawn as whole-pixel bars below and through each line, not by the
    // glyph runs, as Qt Quick does.
    const QFontMetricsF metrics(m_font);
    const double thickness = std::max(1.0, std::ceil(metrics.lineWidth()));
    std::vector<double> decorations;
    if (m_font.underline())
        decorations.push_back(metrics.underlinePos());
    if (m_font.strikeOut())
        decorations.push_back(-metrics.strikeOutPos());
    if (m_font.overline())
        decorations.push_back(-metrics.ascent());
    auto drawLine = [&](const QTextLine& line, const QPointF& position) {
        for (QGlyphRun run : line.glyphRuns()) {
            run.setUnderline(false);
            run.setStrikeOut(false);
            run.setOverline(false);
            painter.drawGlyphRun(position, run);
        }
        if (decorations.empty() || line.naturalTextWidth() <= 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRectF rect = line.naturalTextRect().translated(position);
        for (double offset : decorations) {
            const double y = rect.top() + std::round(line.ascent() + offset);
            painter.fillRect(QRectF(rect.left(), y, rect.width(), thickness), painter.pen().color());
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
    };
    auto drawAll = [&](const QPointF& position) {
        for (int i = 0; i < m_shownLines; ++i)
            drawLine(m_layout->lineAt(i), position);
        if (m_elided)
            drawLine(m_elided->lineAt(0), position);
    };
    for (const QPointF& offset : styleOffsets(m_style)) {
        painter.setPen(m_styleColor);
        drawAll(at + offset);
    }
    painter.setPen(m_color);
    for (int i = 0; i < ownPasses(m_style); ++i)
        drawAll(at);
}

void QuickTextLayout::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_bounds.topLeft());
    if (m_layout) {
        paintStyled(painter, m_offset);
        return;
    }
    if (!m_document)
        return;
    painter.translate(m_offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Link, m_linkColor);
    for (const QPointF& offset : styleOffsets(m_style)) {
        context.palette.setColor(QPalette::Text, m_styleColor);
        painter.translate(offset);
        m_document->documentLayout()->draw(&painter, context);
        painter.translate(-offset);
    }
    context.palette.setColor(QPalette::Text, m_color);
    for (int i = 0; i < ownPasses(m_style); ++i)
        m_document->documentLayout()->draw(&painter, context);
}
