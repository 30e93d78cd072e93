/*
 * Draws text, or content supplied by the caller, into a texture that the sprite base class shows.
 * Changes to text, font, box or content go through relayout, which measures at once, so the
 * label's size is right immediately, but only marks the picture as outdated. The picture is
 * painted at the next visit or draw, so several changes between two frames cost one rendering.
 * Measuring and painting share fontFor, m_wrap and the wrap slack and must stay in step, or text
 * would be cut off or break differently from its measured box.
 */
#include "CCLabelTTF.h"

#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCTexture2D.h"

#include <QtCore/QDebug>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <cctype>
#include <cmath>
#include <map>

namespace cocos2d {

namespace {
// Text wider than the box by at most this much (points) stays on one line: Qt's fractional metrics
// would otherwise wrap a last word onto an invisible second line of a box whose width was truncated.
const qreal kWrapSlack = 1.0;

bool endsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        // The casts matter: std::tolower is undefined for negative char values, which bytes of
        // UTF-8 names can be.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i]))) {
            return false;
        }
    }
    return true;
}

QString familyForFontFile(const std::string& path) {
    static std::map<std::string, QString> loaded;
    const std::string full = CCFileUtils::fullPathFromRelativePath(path.c_str());
    // Keyed by full path, so one file reached through different spellings is registered with Qt
    // once.
    auto it = loaded.find(full);
    if (it != loaded.end()) {
        return it->second;
    }
    QString family;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(full));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        qWarning("CCLabelTTF: WARNING: cannot load font file \"%s\", using the default font", full.c_str());
    } else {
        family = families.first();
    }
    // Failures are stored as well, with an empty family, so a missing font is tried and reported
    // only once per path.
    loaded.emplace(full, family);
    return family;
}

bool haveGui() {
    if (qGuiApp) {
        return true;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        qWarning("CCLabelTTF: WARNING: text needs a QGuiApplication; labels stay empty");
    }
    return false;
}

int qtAlignment(CCTextAlignment a) {
    switch (a) {
    case CCTextAlignmentLeft:
        return Qt::AlignLeft;
    case CCTextAlignmentRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}
} // namespace

bool CCLabelTTF::isBoldWeight(int qtWeight) {
    return qtWeight > QFont::Normal;
}

// The name selects one of three routes: a ".ttf" name is loaded as a file, "Arial-Bold" becomes
// the family "Arial" in bold, and other non-empty names are taken as a family. An empty name, or a
// file that fails to load, leaves Qt's default family.
QFont CCLabelTTF::fontFor(const std::string& fontName, float pixels) {
    QFont font;
    if (endsWithNoCase(fontName, ".ttf")) {
        const QString family = familyForFontFile(fontName);
        if (!family.isEmpty()) {
            font.setFamily(family);
        }
    } else if (endsWithNoCase(fontName, "-Bold")) {
        font.setFamily(QString::fromStdString(fontName.substr(0, fontName.size() - 5)));
        font.setBold(true);
    } else if (!fontName.empty()) {
        font.setFamily(QString::fromStdString(fontName));
    }
    // Qt needs a pixel size above zero: 12.5 is rounded to 13, and 0.3 would round to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return font;
}

CCLabelTTF* CCLabelTTF::labelWithString(const char* utf8Text, const CCSize& dimensions,
                                        CCTextAlignment alignment, const char* fontName,
                                        float fontSizePixels) {
    CCLabelTTF* label = new CCLabelTTF();
    // On failure the label is deleted here and the caller gets null; on success it is handed over
    // autoreleased.
    if (!label->initWithString(utf8Text, dimensions, alignment, fontName, fontSizePixels)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCLabelTTF* CCLabelTTF::labelWithString(const char* utf8Text, const char* fontName, float fontSizePixels) {
    return labelWithString(utf8Text, CCSizeZero, CCTextAlignmentCenter, fontName, fontSizePixels);
}

bool CCLabelTTF::initWithString(const char* utf8Text, const CCSize& dimensions, CCTextAlignment alignment,
                                const char* fontName, float fontSizePixels) {
    if (!CCSprite::init()) {
        return false;
    }
    // The fields are set directly, not through the setters, so that the text is laid out once
    // instead of once per property.
    m_dimensions = dimensions;
    m_alignment = alignment;
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSizePixels;
    m_string = utf8Text ? utf8Text : "";
    relayout();
    return true;
}

CCLabelTTF::~CCLabelTTF() = default;

void CCLabelTTF::setString(const char* utf8Text) {
    const std::string text = utf8Text ? utf8Text : "";
    // Setting the same text again costs no layout or rendering; null counts as the empty string.
    if (text == m_string) {
        return;
    }
    m_string = text;
    relayout();
}

void CCLabelTTF::setFontSize(float pixels) {
    if (pixels != m_fontSize) {
        m_fontSize = pixels;
        relayout();
    }
}

void CCLabelTTF::setDimensions(const CCSize& dimensions) {
    if (!dimensions.equals(m_dimensions)) {
        m_dimensions = dimensions;
        relayout();
    }
}

void CCLabelTTF::setFontName(const char* fontName) {
    const std::string name = fontName ? fontName : "";
    if (name != m_fontName) {
        m_fontName = name;
        relayout();
    }
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        // Alignment moves lines only inside the box, so a repaint is enough and nothing is
        // measured.
        m_dirty = true;
        appearanceChanged(); // the box it drew; the new picture is drawn in the same box
    }
}

// While content is set, it replaces the string in both measuring and painting; passing null brings
// the string back.
void CCLabelTTF::setContent(std::shared_ptr<const CCLabelContent> content) {
    m_content = std::move(content);
    relayout();
}

void CCLabelTTF::relayout() {
    // The texture is rendered before the next drawn frame; the box drawn last is damaged now, the
    // next visit damages the box the new text is drawn in.
    m_dirty = true;
    appearanceChanged();
    if (m_content) {
        const CCSize size = m_content->pixelSize();
        setTextureRect(CCRect(0, 0, std::ceil(size.width), std::ceil(size.height)));
        return;
    }
    if (!haveGui()) {
        // Font metrics need a running QGuiApplication, so the box is empty without one.
        setContentSize(CCSizeZero);
        return;
    }
    const QFontMetricsF metrics(fontFor(m_fontName, m_fontSize));
    const QString text = QString::fromStdString(m_string);
    // Without flags the text is not wrapped, but line breaks in it still count, so this is the
    // size of all its lines.
    const QSizeF natural = metrics.size(0, text);
    float w = static_cast<float>(std::ceil(natural.width()));
    float h = static_cast<float>(std::ceil(natural.height()));
    m_wrap = false;
    if (m_dimensions.width > 0) {
        w = m_dimensions.width;
        // For a box 100 wide, text of 100.6 stays on one line, since it is within the slack of 1;
        // text of 101.5 is wrapped.
        if (natural.width() > m_dimensions.width + kWrapSlack) {
            m_wrap = true;
            // The very tall rectangle leaves the height open, so that all wrapped lines are
            // measured.
            const QRectF box = metrics.boundingRect(QRectF(0, 0, m_dimensions.width, 1e6),
                                                    Qt::TextWordWrap | qtAlignment(m_alignment), text);
            h = static_cast<float>(std::ceil(box.height()));
        }
    }
    // A given height wins over the measured one; a box dimension of zero or less means that the
    // text decides.
    if (m_dimensions.height > 0) {
        h = m_dimensions.height;
    }
    // The texture is made at draw time; until then the old one stays sized to the new box.
    setTextureRect(CCRect(0, 0, w, h));
}

void CCLabelTTF::renderTexture() {
    // Cleared first, so a label that ends up without a texture is not tried again every frame,
    // only after the next change.
    m_dirty = false;
    // Textures need whole texels, so a box of 100.5 x 20 gets a 101 x 20 image.
    const int w = static_cast<int>(std::ceil(m_contentSize.width));
    const int h = static_cast<int>(std::ceil(m_contentSize.height));
    if (w <= 0 || h <= 0 || !haveGui()) {
        setTexture(nullptr);
        return;
    }
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    if (m_content) {
        QPainter painter(&image);
        m_content->paint(painter);
    } else {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(fontFor(m_fontName, m_fontSize));
        // White leaves the final colour to the sprite, whose tint multiplies the texture.
        painter.setPen(Qt::white);
        int flags = qtAlignment(m_alignment) | Qt::AlignVCenter;
        if (m_wrap) {
            flags |= Qt::TextWordWrap;
        }
        // Unwrapped text may exceed the box by the slack; give it that room instead of clipping it.
        const qreal extra = m_wrap ? 0 : kWrapSlack;
        painter.drawText(QRectF(0, 0, w + extra, h), flags, QString::fromStdString(m_string));
    }
    CCImage decoded;
    CCTexture2D* texture = new CCTexture2D();
    if (decoded.initWithQImage(image) && texture->initWithImage(decoded, kCCTexture2DPixelFormat_RGBA8888)) {
        setTexture(texture);
        // The rectangle covers the rounded texture, while the unrounded content size is passed
        // along so that the label's own size does not grow with each rendering.
        setTextureRect(CCRect(0, 0, static_cast<float>(w), static_cast<float>(h)), false, m_contentSize);
    } else {
        setTexture(nullptr);
    }
    // Gives up the reference from new, on the failure path as well, where it is the last one.
    texture->release();
}

void CCLabelTTF::visit() {
    // A hidden label keeps its mark and is rendered only once it is visible, however often it
    // changes before that. Rendering comes before the base visit so that the visit works with the
    // new texture and rectangle.
    if (m_dirty && m_visible) {
        renderTextureForThisFrame();
    }
    CCSprite::visit();
}

void CCLabelTTF::draw() {
    // Covers a draw that is reached with the mark still set; after a normal visit it is already
    // cleared.
    if (m_dirty) {
        renderTextureForThisFrame();
    }
    CCSprite::draw();
}

void CCLabelTTF::renderTextureForThisFrame() {
    // The change that asked for the texture already damaged the box drawn last and marked the
    // label to be drawn anew; the new texture and quad are drawn now and ask for nothing more.
    const CCFrameDamage::Saved saved = CCFrameDamage::save();
    // setTexture and setTextureRect can record damage of their own; restoring the saved state
    // afterwards drops what was recorded in between, so rendering does not cause another redraw.
    renderTexture();
    CCFrameDamage::restore(saved);
}

} // namespace cocos2d
